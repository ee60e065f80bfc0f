// The monthly events on a scripted clock: the months' stored state, the current month, points
// landing up to and past the goal, the countdown, the medal menu's rows and the month list
// as shipped and as broken files give it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/event_manager.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "engine/text.h"
#include "platform/data_folder.h"
#include "platform/local_clock.h"
#include "platform/preference_store.h"
#include "platform/signal_bus.h"
#include "screens/monthly_event_controller.h"
#include "screens/monthly_event_item.h"
#include "screens/monthly_event_list.h"
#include "screens/monthly_event_menu.h"
#include "screens/monthly_quest.h"
#include "screens/monthly_quest_in_game_ui.h"
#include "stage/customer_slot.h"
#include "tests/support/game_statics.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world.h"

namespace {

using platform::LocalDateTime;

// Fetched anew at each use because FreshStores closes the instance; a reference kept across that
// call would dangle.
platform::PreferenceStore& Prefs() { return platform::PreferenceStore::Instance(); }

// One entry of a month list. With complete set, EventWorld stores the month as won before the
// controller starts, so it is loaded like an earlier win.
struct Month {
  int year;
  Enum_Month month;
  bool complete = false;
};

// Gives "March 2027", the same form that RowNames and RowOf build from a row's Month and Year, so
// lists of months and rows compare as plain strings.
std::string Name(int year, Enum_Month month) {
  return std::string(MonthlyEventController::MonthName(month)) + " " + std::to_string(year);
}
std::string Name(const MonthlyEventData& d) { return Name(d.Year, d.Month); }

// A fresh memory-only preference store, script-free random source and real clock.
void FreshStores() {
  // Memory-only mode is set before the old store is closed, so the store opened at the next use
  // touches no file. Tests that loop over cases call this again for each case, since keys written
  // by one case would otherwise count as stored in the next.
  test::ResetGameStatics();
  platform::DataFolder::SetMemoryOnly();
  platform::PreferenceStore::CloseInstance();
  platform::SignalBus::Instance().Clear();
  engine::Random::ClearScript();
}

// The controller's object (controller, quest panel, medal menu) over some months on a
// scripted clock, with a quest panel and rows of plain texts and images.
class EventWorld {
 public:
  // The clock is scripted before any component exists, so nothing here can see the real date.
  // Building only wires the objects and seeds the won months; loading and picking the current
  // month wait for Start, which leaves a test time to add objects of its own.
  EventWorld(const LocalDateTime& now, const std::vector<Month>& months) {
    EXPECT_TRUE(platform::LocalClock::Script(now));
    // Stands in for the row prefab: the menu gets a pointer to this template, and the builder
    // makes a row with its own texts, medal, frame, content and tick.
    rowTemplate.SetBuilder([](engine::Scene& s) {
      engine::GameObject* go = s.CreateObject("Row");
      auto* row = go->AddComponent<MonthlyEventItem>();
      row->tTextEvent = s.CreateObject("Month", go)->AddComponent<engine::Text>();
      row->tTextDesc = s.CreateObject("Name", go)->AddComponent<engine::Text>();
      row->medalImage = s.CreateObject("Medal", go)->AddComponent<engine::Image>();
      row->FrameCanvas = s.CreateObject("Frame", go)->AddComponent<engine::CanvasGroup>();
      row->contentCanvas = s.CreateObject("Content", go)->AddComponent<engine::CanvasGroup>();
      row->completeIcon = s.CreateObject("Tick", go);
      return row;
    });
    engine::BuildScope scope(world.scene());
    engine::GameObject* go = world.Create("MonthlyEvents");
    events = go->AddComponent<MonthlyEventController>();
    quest = go->AddComponent<MonthlyQuest>();
    menu = go->AddComponent<MonthlyEventMenu>();
    for (const Month& m : months) {
      auto data = std::make_shared<MonthlyEventData>();
      data->Year = m.year;
      data->Month = m.month;
      data->EventName = "Event_Name_" + std::string(MonthlyEventController::MonthName(m.month));
      // Enum_Month counts from 0, so March gives "event/medal_2". Different months get different
      // icons, which lets a test tell whose medal the panel shows.
      data->eventIcon = "event/medal_" + std::to_string(static_cast<int>(m.month));
      events->listMonthlyEventData.push_back(data);
      if (m.complete) {
        // Both keys are written, as a real win leaves them: 300 points, the goal, and the
        // completion flag. Points alone would load as a month still open.
        Prefs().SetInt(MonthlyEventController::PointKey(*data), 300);
        Prefs().SetInt(MonthlyEventController::GoalKey(*data), 1);
      }
    }
    quest->tProgress = world.Create("Progress", go)->AddComponent<engine::Text>();
    quest->fillGoalProgress = world.Create("Fill", go)->AddComponent<engine::Image>();
    quest->eventIcon = world.Create("Icon", go)->AddComponent<engine::Image>();
    quest->_tEventCountdown = world.Create("Countdown", go)->AddComponent<engine::Text>();
    quest->minPos = &world.Create("Min", go)->transform();
    quest->maxPos = &world.Create("Max", go)->transform();
    // With the far end at x = 3, an arrow at 3 means a full bar.
    quest->maxPos->SetPosition(engine::Vector3{3.0f, 0.0f, 0.0f});
    quest->CursorArrow = &world.Create("Arrow", go)->transform();
    quest->_eventShown = world.Create("Event", go);
    quest->_noEventShown = world.Create("NoEvent", go);
    menu->MonthlyEventItemContainer = world.Create("Rows", go);
    menu->MonthlyEventItemPrefab = &rowTemplate;
  }
  // Members go in reverse order, so rowTemplate would be destroyed before world while the menu
  // still points at it. Shutting the world down here ends the scene while the template is alive,
  // and the scripted clock stays in force until that is done.
  ~EventWorld() {
    world.Shutdown();
    platform::LocalClock::UseRealClock();
  }

  // The first frame: the controller starts.
  void Start() { world.StepFrames(1); }
  // Sends points the way the controller receives them in play, over the signal bus. The controller
  // adds them to the current month, stores the total and announces it with
  // SignalUpdateMonthlyQuestPoint.
  void Land(int points) {
    platform::SignalBus::Instance().Broadcast(SignalRecieveMonthlyQuestPoint{points});
  }
  // Keeps the order of the menu's list, which is what the sorting tests compare. A reference whose
  // row is gone is skipped, so it shows up as a missing name.
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (const auto& ref : menu->listMonthlyEventItem) {
      if (const MonthlyEventItem* row = ref.Get()) names.push_back(row->Month + " " + row->Year);
    }
    return names;
  }
  // Returns the first row with that name, or null. For a month listed twice the second row can't
  // be reached this way.
  const MonthlyEventItem* RowOf(const std::string& name) const {
    for (const auto& ref : menu->listMonthlyEventItem) {
      const MonthlyEventItem* row = ref.Get();
      if (row != nullptr && row->Month + " " + row->Year == name) return row;
    }
    return nullptr;
  }
  const std::string& Progress() const { return quest->tProgress->text; }

  test::World world;
  engine::Template<MonthlyEventItem> rowTemplate;
  MonthlyEventController* events = nullptr;
  MonthlyQuest* quest = nullptr;
  MonthlyEventMenu* menu = nullptr;
};

// Cleans up after each test as well as before it, so scripted random numbers, signal subscriptions
// and game statics don't leak into other tests of the program.
class MonthlyEvents : public ::testing::Test {
 protected:
  void SetUp() override { FreshStores(); }
  void TearDown() override { FreshStores(); }
};

TEST_F(MonthlyEvents, StartLoadsEveryMonthAndPicksTheFirstOfTheClocksMonth) {
  struct Case {
    const char* what;
    LocalDateTime now;
    std::vector<std::pair<std::string, int>> stored;
    int current;  // index into the months; -1: none
    int points;
    bool complete;
  };
  // March is listed twice: the first one is the month.
  const std::vector<Month> months = {{2027, Enum_Month::February},
                                     {2027, Enum_Month::March},
                                     {2027, Enum_Month::March},
                                     {2027, Enum_Month::April}};
  // The clock times include both edges of a month: 28 February 23:59 still picks February, and 1
  // April 0:00 already picks April. The year counts too, so January 2040 finds nothing.
  const std::vector<Case> cases = {
      {"first start: every month written as 0", {2027, 3, 10, 10, 0, 0}, {}, 1, 0, false},
      {"stored keys load, by the English month name",
       {2027, 3, 10, 10, 0, 0},
       {{"2027_March_PointCollected", 120}, {"2027_March_IsGoalComplete", 0}},
       1,
       120,
       false},
      {"a stored completion, on the month's last minute",
       {2027, 2, 28, 23, 59, 0},
       {{"2027_February_PointCollected", 310}, {"2027_February_IsGoalComplete", 1}},
       0,
       310,
       true},
      {"points without a completion key are not complete",
       {2027, 4, 1, 0, 0, 0},
       {{"2027_April_PointCollected", 40}},
       3,
       40,
       false},
      {"a negative stored count reads 0",
       {2027, 3, 10, 10, 0, 0},
       {{"2027_March_PointCollected", -5}},
       1,
       0,
       false},
      {"no month for the clock: no event", {2040, 1, 1, 0, 0, 0}, {}, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshStores();
    // Seeded before the world is built, so the controller's start finds the keys as if an earlier
    // run had left them.
    for (const auto& [key, value] : c.stored) Prefs().SetInt(key, value);
    EventWorld w(c.now, months);
    // Looked up before Start, because the medal menu sorts this very list when it starts and the
    // index would then name another month. The list shares ownership of its entries, so the plain
    // pointer outlasts the sorting.
    const MonthlyEventData* expected =
        c.current >= 0 ? w.events->listMonthlyEventData[static_cast<std::size_t>(c.current)].get()
                       : nullptr;
    w.Start();
    EXPECT_EQ(MonthlyEventController::Instance.Get(), w.events);
    // A month seen for the first time gets both keys; a stored month is only read.
    for (const auto& data : w.events->listMonthlyEventData) {
      const std::string points = MonthlyEventController::PointKey(*data);
      bool stored = false;
      // A month counts as stored by its points key alone. In the April case only that key is
      // seeded, so April is left out of the check for newly written keys while the other months
      // must have both.
      for (const auto& kv : c.stored) stored = stored || kv.first == points;
      EXPECT_TRUE(Prefs().HasKey(points)) << Name(*data);
      if (!stored) {
        // Reads with -1 as the default, so a missing key can't pass for a written 0.
        EXPECT_EQ(Prefs().GetInt(points, -1), 0) << Name(*data);
        EXPECT_TRUE(Prefs().HasKey(MonthlyEventController::GoalKey(*data))) << Name(*data);
      }
    }
    // The zeros of a first start must be saved at once and not just set, or they would wait for
    // some later save.
    EXPECT_FALSE(Prefs().hasUnsavedChanges());
    // The medal menu has sorted the list: the current month is still that asset.
    EXPECT_EQ(w.events->currentMonthlyEventData, expected);
    EXPECT_EQ(w.quest->_eventShown->activeSelf(), expected != nullptr);
    EXPECT_EQ(w.quest->_noEventShown->activeSelf(), expected == nullptr);
    if (expected == nullptr) continue;
    EXPECT_EQ(expected->pointCollected, c.points);
    EXPECT_EQ(expected->isGoalComplete, c.complete);
    EXPECT_EQ(w.quest->eventIcon->sprite, expected->eventIcon);
  }
}

TEST_F(MonthlyEvents, TheThreeHundredthPointWinsTheMonthAndLaterPointsStillCount) {
  // One point short of the goal and with no completion key, so the month loads as open and the
  // next point decides it.
  Prefs().SetInt("2027_March_PointCollected", 299);
  EventWorld w({2027, 3, 10, 10, 0, 0}, {{2027, Enum_Month::February}, {2027, Enum_Month::March}});
  w.Start();
  std::vector<int> told;
  struct Listener {
    std::vector<int>* told;
    void On(const SignalUpdateMonthlyQuestPoint& s) { told->push_back(s.point); }
  } listener{&told};
  // Subscribed after Start, so the recorded totals come from the two landings alone.
  platform::SignalBus::Instance().Subscribe<&Listener::On>(&listener);
  // The same row is read again after the win, so the menu has to update it in place; an equal row
  // built anew would not satisfy the later checks.
  const MonthlyEventItem* row = w.RowOf("March 2027");
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->completeIcon->activeSelf());
  EXPECT_FLOAT_EQ(row->contentCanvas->alpha, 0.5f);
  EXPECT_FLOAT_EQ(row->FrameCanvas->alpha, 1.0f);  // this month
  EXPECT_EQ(w.Progress(), "299/300");

  // 299 + 1 reaches 300 exactly, which shows that meeting the goal is enough and that it need not
  // be passed.
  w.Land(1);
  const MonthlyEventData& march = *w.events->currentMonthlyEventData;
  EXPECT_EQ(march.pointCollected, 300);
  EXPECT_TRUE(march.isGoalComplete);
  EXPECT_EQ(Prefs().GetInt("2027_March_PointCollected"), 300);
  EXPECT_EQ(Prefs().GetInt("2027_March_IsGoalComplete"), 1);
  // The win must be saved by the time the landing returns, so that ending the game right after it
  // loses nothing.
  EXPECT_FALSE(Prefs().hasUnsavedChanges());
  EXPECT_TRUE(row->completeIcon->activeSelf());
  EXPECT_FLOAT_EQ(row->contentCanvas->alpha, 1.0f);
  EXPECT_EQ(w.Progress(), "300/300");
  EXPECT_FLOAT_EQ(w.quest->CursorArrow->position().x, 3.0f);

  // The coins of later customers carry no point.
  engine::GameObject* slotGo = w.world.Create("CounterSlot");
  auto* slot = slotGo->AddComponent<CustomerSlot>();
  // A scripted draw keeps the slot's choice the same on every run; FreshStores clears the script
  // after the test.
  engine::Random::Script({99.0});
  slot->RandomSetCoinEvent();
  EXPECT_FALSE(slot->_isEventPoint);

  // A point already on its way when the month was won still counts; the panel says 300.
  w.Land(1);
  // The stored count has no upper limit, while the panel's text, fill and arrow stop at the goal:
  // 301 points still read "300/300" with a fill of 1 and the arrow at x = 3.
  EXPECT_EQ(march.pointCollected, 301);
  EXPECT_EQ(Prefs().GetInt("2027_March_PointCollected"), 301);
  EXPECT_EQ(w.Progress(), "300/300");
  EXPECT_FLOAT_EQ(w.quest->fillGoalProgress->fillAmount, 1.0f);
  EXPECT_FLOAT_EQ(w.quest->CursorArrow->position().x, 3.0f);
  // Listeners are told the month's running total and not the points just landed, and the total
  // isn't capped at the goal.
  EXPECT_EQ(told, (std::vector<int>{300, 301}));
  // The other month's row was not touched.
  EXPECT_FLOAT_EQ(w.RowOf("February 2027")->contentCanvas->alpha, 0.5f);
  // The bus outlives this function and holds a pointer to the local listener, so the subscription
  // has to end here.
  platform::SignalBus::Instance().Unsubscribe<&Listener::On>(&listener);
}

TEST_F(MonthlyEvents, InPlayBarShowsTheMonthsTotalAtEachStageStartAndFillsAsPointsLand) {
  Prefs().SetInt("2027_March_PointCollected", 150);
  EventWorld w({2027, 3, 10, 10, 0, 0}, {{2027, Enum_Month::March}});
  engine::GameObject* hud = w.world.Create("Hud");
  auto* bar = hud->AddComponent<MonthlyQuestInGameUI>();
  bar->tProgress = w.world.Create("Progress", hud)->AddComponent<engine::Text>();
  bar->fillGoalProgress = w.world.Create("Fill", hud)->AddComponent<engine::Image>();
  bar->eventIconCursor = w.world.Create("Cursor", hud)->AddComponent<engine::Image>();
  hud->SetActive(false);  // the HUD is off until play
  w.Start();
  hud->SetActive(true);
  // Comes after the HUD is switched on, as at a real stage start. No point has landed yet, so the
  // bar has to take the 150 from the month itself; 150 of 300 fills half of it.
  EventManager::GameStartMethod();
  EXPECT_EQ(bar->tProgress->text, "150/300");
  EXPECT_FLOAT_EQ(bar->fillGoalProgress->fillAmount, 0.5f);
  EXPECT_EQ(bar->eventIconCursor->sprite, w.events->currentMonthlyEventData->eventIcon);
  w.Land(1);
  EXPECT_EQ(bar->tProgress->text, "151/300");
}

TEST_F(MonthlyEvents, CountdownToTheNextMonthIgnoresTheLanguage) {
  struct Case {
    LocalDateTime now;
    const char* text;
  };
  // The time left runs to midnight on the first of the next month: from 31 January 22:05 that is
  // 1:55, and from 30 December 12:00 it is one day and 12 hours. Seconds are dropped, so the last
  // 30 seconds read 0:00. Minutes have two digits, hours are not padded.
  const Case cases[] = {
      {{2027, 1, 31, 22, 5, 0}, "Event akan berakhir dalam 0 hari 1:55"},
      {{2027, 1, 31, 23, 55, 0}, "Event akan berakhir dalam 0 hari 0:05"},
      {{2027, 1, 31, 23, 59, 30}, "Event akan berakhir dalam 0 hari 0:00"},
      {{2027, 12, 30, 12, 0, 0}, "Event akan berakhir dalam 1 hari 12:00"},  // into January
      {{2028, 2, 28, 0, 0, 0}, "Event akan berakhir dalam 2 hari 0:00"},     // 29 February
      {{2027, 2, 28, 0, 0, 0}, "Event akan berakhir dalam 1 hari 0:00"},
      {{2027, 3, 1, 0, 0, 0}, "Event akan berakhir dalam 31 hari 0:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The time is passed in, so these cases need neither a world nor a scripted clock.
    EXPECT_EQ(MonthlyQuest::CountdownText(c.now), c.text);
  }
}

TEST_F(MonthlyEvents, MedalMenuListsOpenMonthsFirstThenWonOnesAndAtMostTwoMonthsAhead) {
  struct Case {
    const char* what;
    LocalDateTime now;
    std::vector<Month> months;
    std::vector<std::string> rows;
  };
  using M = Enum_Month;
  // In the second case the clock says March 2027, so last month is February. The open January and
  // the two open Marches come first, then the won November and December from oldest to newest,
  // then the wins from February on in reverse, April before February. The limit ahead counts
  // calendar months and not days: on 31 March, May is listed and June is not.
  const std::vector<Case> cases = {
      {"this and last month won, a month of last year open",
       {2027, 3, 10, 10, 0, 0},
       {{2027, M::February, true}, {2027, M::March, true}, {2026, M::June}},
       {"June 2026", "March 2027", "February 2027"}},
      {"open months oldest first; won months before last month oldest first, then newest first",
       {2027, 3, 10, 10, 0, 0},
       {{2027, M::March},
        {2026, M::December, true},
        {2027, M::February, true},
        {2026, M::November, true},
        {2027, M::January},
        {2027, M::March, false},
        {2027, M::April, true}},
       {"January 2027", "March 2027", "March 2027", "November 2026", "December 2026", "April 2027",
        "February 2027"}},
      {"two months ahead listed, three not",
       {2027, 3, 31, 23, 59, 0},
       {{2027, M::June}, {2027, M::May}, {2027, M::April}, {2027, M::March}},
       {"March 2027", "April 2027", "May 2027"}},
      {"across the turn of the year",
       {2027, 11, 1, 0, 0, 0},
       {{2028, M::February}, {2028, M::January}, {2027, M::December}},
       {"December 2027", "January 2028"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshStores();
    EventWorld w(c.now, c.months);
    w.Start();
    EXPECT_EQ(w.RowNames(), c.rows);
    // The menu points at the controller's own list instead of a copy. The next check then shows
    // that this list holds the same entries in the menu's sorted order, which is why other code
    // must not rely on positions in it after the start.
    ASSERT_EQ(w.menu->eventDataList, &w.events->listMonthlyEventData);
    EXPECT_EQ(w.menu->sortedEventDataList, w.events->listMonthlyEventData);
    for (const auto& ref : w.menu->listMonthlyEventItem) {
      const MonthlyEventItem* row = ref.Get();
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->completeIcon->activeSelf(), row->isComplete);
      EXPECT_FLOAT_EQ(row->contentCanvas->alpha, row->isComplete ? 1.0f : 0.5f);
      // The two dimmings are independent: the content is bright for a won month, the frame for the
      // clock's month. Comparing the year as well keeps the same month of another year dim.
      const bool now = row->eventDate.year == c.now.year && row->eventDate.month == c.now.month;
      EXPECT_FLOAT_EQ(row->FrameCanvas->alpha, now ? 1.0f : 0.5f);
      EXPECT_EQ(row->tTextEvent->text, row->Month + " " + row->Year);
      EXPECT_EQ(&row->transform().parent()->gameObject(), w.menu->MonthlyEventItemContainer.Get());
    }
  }
}

TEST_F(MonthlyEvents, MonthListFromItsFileSkipsWhatItCantUse) {
  struct Case {
    const char* what;
    std::string text;  // "" : no file at all
    std::vector<std::string> months;
    const char* warning;  // nullptr: none
  };
  // Trouble with the file as a whole gives an empty list, while a bad entry costs just itself and
  // the rest are still read. The name and icon are optional, as April shows. The year 2100 is
  // still accepted, while 2101, a fraction and a number in quotes are refused. Month names are the
  // English ones, so "Maret" is unknown.
  const std::vector<Case> cases = {
      {"no file", "", {}, "no monthly events"},
      {"not JSON", R"({"months": [)", {}, "no monthly events"},
      {"no list", R"({"month": []})", {}, "no \"months\" list"},
      {"good entries",
       R"({"months": [{"Month": "March", "Year": 2027, "EventName": "Event_Name_March",
                       "eventIcon": "event/medal_march"},
                      {"Month": "April", "Year": 2027}]})",
       {"March 2027", "April 2027"},
       nullptr},
      {"an unknown month",
       R"({"months": [{"Month": "Maret", "Year": 2027}, {"Month": "May", "Year": 2027}]})",
       {"May 2027"},
       "no month \"Maret\""},
      {"a year out of range or not whole",
       R"({"months": [{"Month": "May", "Year": 1999}, {"Month": "May", "Year": 2101},
                      {"Month": "May", "Year": 2027.5}, {"Month": "May", "Year": "2027"},
                      {"Month": "May", "Year": 2100}]})",
       {"May 2100"},
       "\"Year\" must be a whole number from 2000 to 2100"},
      {"a month listed twice",
       R"({"months": [{"Month": "May", "Year": 2027}, {"Month": "May", "Year": 2027}]})",
       {"May 2027"},
       "listed already"},
      {"an entry that is not an object",
       R"({"months": [7, {"Month": "May", "Year": 2027}]})",
       {"May 2027"},
       "is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto file = folder / "monthly_events.json";
    // An empty text writes nothing, so that case tests a missing file and not an empty one.
    if (!c.text.empty()) WriteBytes(file, c.text);
    engine::LogCapture log;
    std::vector<std::string> names;
    for (const auto& m : MonthlyEventList::Read(file)) names.push_back(Name(*m));
    EXPECT_EQ(names, c.months);
    // A good file must log no warning at all. For the others it is enough that some warning
    // contains the given words, so the rest of a message can change without breaking the test.
    if (c.warning == nullptr) {
      EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    } else {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
    }
  }
}

// The shipped months reach from December 2026 to December 2031, one a month, each with its
// medal and its name in both languages.
TEST_F(MonthlyEvents, ShippedMonthsCoverEveryMonthTheGameRunsIn) {
  engine::LogCapture log;
  const auto months = MonthlyEventList::Read(MonthlyEventList::DefaultFile());
  // Since skipped entries are warned about, no warnings means the months counted next are the
  // whole file.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  // December 2026 plus the twelve months of each of the five years 2027 to 2031 makes 61.
  // Extending the shipped list means changing this number.
  ASSERT_EQ(months.size(), 61u);
  platform::YearMonth expected{2026, 12};
  for (const auto& m : months) {
    // YearMonth counts months from 1 and Enum_Month from 0, hence the minus one: 12 becomes
    // December. Walking both in step makes a gap, a repeat or a swapped pair fail at the first
    // month that is off.
    EXPECT_EQ(Name(*m), Name(expected.year, static_cast<Enum_Month>(expected.month - 1)));
    EXPECT_FALSE(m->eventIcon.empty());
    EXPECT_FALSE(m->EventName.empty());
    // Carries over the end of a year, so December 2026 is followed by January 2027.
    expected = platform::Calendar::AddMonths(expected, 1);
  }
}

}  // namespace
