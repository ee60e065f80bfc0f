// The monthly events, the story dialog and the tutorial's hand in the assembled scene, played
// through the clock and the pointer as a player would, told by the event lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay_player.h"
#include "app/event_printer.h"
#include "app/scene_assembly.h"
#include "app/tutorial_demo.h"
#include "core/game_controller.h"
#include "engine/button.h"
#include "engine/paged_scroll_view.h"
#include "platform/data_folder.h"
#include "platform/local_clock.h"
#include "platform/preference_store.h"
#include "screens/monthly_event_controller.h"
#include "screens/monthly_event_menu.h"
#include "screens/monthly_quest_in_game_ui.h"
#include "screens/tutorial_hand.h"
#include "screens/ui_dialog_manager.h"
#include "screens/ui_menu.h"
#include "screens/ui_tutorial.h"
#include "stage/stage_manager.h"
#include "tests/play/stall_world.h"

namespace {

// The event lines the scene's printer writes, read back as JSON.
class EventLog {
 public:
  EventLog() : _file(std::tmpfile()) {}
  ~EventLog() {
    if (_file != nullptr) std::fclose(_file);
  }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  void Attach(app::StallScene& scene) { scene.eventPrinter->_out = _file; }
  std::vector<nlohmann::json> Lines(const std::string& event = {}) const {
    std::vector<nlohmann::json> lines;
    std::fflush(_file);
    std::rewind(_file);
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, _file) != nullptr) {
      auto line = nlohmann::json::parse(buffer, nullptr, false);
      EXPECT_FALSE(line.is_discarded()) << buffer;
      if (!line.is_discarded() && (event.empty() || line["event"] == event)) {
        lines.push_back(std::move(line));
      }
    }
    std::fseek(_file, 0, SEEK_END);
    return lines;
  }

 private:
  std::FILE* _file;
};

bool Shown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

class MonthlyPlay : public ::testing::Test {
 protected:
  void TearDown() override {
    stall.reset();
    platform::LocalClock::UseRealClock();
  }
  // A run of the game on a scripted clock; the clock starts with this run's game time.
  void Start(const char* now, bool autoplay, bool tutorial = false) {
    stall.reset();
    stall = std::make_unique<play::StallWorld>(7, folder.path());
    ASSERT_TRUE(platform::LocalClock::ScriptFromText(now));
    log.Attach(scene());
    if (autoplay) app::BuildAutoplayPlayer(stall->world().engine(), scene(), 7);
    if (tutorial) app::BuildTutorialDemo(stall->world().engine(), scene());
  }
  app::StallScene& scene() { return stall->scene(); }
  test::World& world() { return stall->world(); }
  // Steps until `done` holds (at most `seconds`).
  template <class Done>
  bool StepUntil(double seconds, Done done) {
    for (int frame = 0; frame < static_cast<int>(seconds * 64.0); ++frame) {
      if (done()) return true;
      world().StepFrames(1);
    }
    return done();
  }

  TempFolder folder;
  std::unique_ptr<play::StallWorld> stall;
  EventLog log;
};

TEST_F(MonthlyPlay, PointsThatLandInPlayAreTheMonthsStoredCount) {
  Start("2027-03-10T10:00", true);
  world().Step(240.0);
  const auto month = log.Lines("monthly_event");
  ASSERT_EQ(month.size(), 1u);
  EXPECT_EQ(month[0]["month"], "March");
  EXPECT_EQ(month[0]["year"], 2027);
  EXPECT_EQ(month[0]["points"], 0);
  const auto points = log.Lines("event_point");
  ASSERT_FALSE(points.empty()) << "no event point landed in four minutes of play";
  int total = 0;
  for (const auto& p : points) {
    total += p["point"].get<int>();
    EXPECT_EQ(p["total"], total);
  }
  EXPECT_EQ(platform::PreferenceStore::Instance().GetInt("2027_March_PointCollected", -1), total);
  // The HUD's bar says the same.
  EXPECT_EQ(scene().monthlyEvents->currentMonthlyEventData->pointCollected, total);
  stall->Shutdown();
  // The next start reads the month back from the stored keys.
  Start("2027-03-20T08:00", false);
  world().StepFrames(2);
  ASSERT_NE(MonthlyEventController::Instance.Get(), nullptr);
  EXPECT_EQ(MonthlyEventController::Instance->currentMonthlyEventData->pointCollected, total);
}

TEST_F(MonthlyPlay, TheMonthWonInPlayStopsThePointsButOnesAlreadyOnTheirWay) {
  {
    platform::DataFolder::SetCurrent(folder.path());
    platform::PreferenceStore::Instance().SetInt("2027_March_PointCollected", 298);
    platform::PreferenceStore::Instance().SetInt("2027_March_IsGoalComplete", 0);
    platform::PreferenceStore::CloseInstance();
  }
  Start("2027-03-31T20:00", true);
  const MonthlyEventData* march = nullptr;
  ASSERT_TRUE(StepUntil(400.0, [&] {
    const MonthlyEventController* events = scene().monthlyEvents.Get();
    march = events != nullptr ? events->currentMonthlyEventData : nullptr;
    return march != nullptr && march->isGoalComplete;
  }));
  ASSERT_EQ(log.Lines("month_complete").size(), 1u);
  const auto lines = log.Lines();
  world().Step(120.0);
  const auto after = log.Lines("event_point");
  std::size_t before = 0;
  for (const auto& l : lines) before += l["event"] == "event_point" ? 1 : 0;
  // At most the coins already waiting at the three counter slots still carry a point.
  EXPECT_LE(after.size() - before, 3u);
  EXPECT_GE(after.back()["total"].get<int>(), 300);
  EXPECT_EQ(march->pointCollected, after.back()["total"].get<int>());
  EXPECT_EQ(platform::PreferenceStore::Instance().GetInt("2027_March_IsGoalComplete"), 1);
}

TEST_F(MonthlyPlay, AMonthWithoutAnEventPlaysWithoutPoints) {
  engine::LogCapture problems;
  Start("2040-01-01T00:00", true);
  world().Step(120.0);
  const auto month = log.Lines("monthly_event");
  ASSERT_EQ(month.size(), 1u);
  EXPECT_TRUE(month[0]["month"].is_null());
  EXPECT_EQ(month[0]["year"], 2040);
  EXPECT_FALSE(log.Lines("stage_start").empty());
  EXPECT_TRUE(log.Lines("event_point").empty());
  EXPECT_EQ(problems.Count(engine::LogLevel::Error), 0u);
  EXPECT_FALSE(problems.Contains(engine::LogLevel::Warning, "onthly"));
  EXPECT_FALSE(scene().inGameQuestBar->_eventShown->activeSelf());
  EXPECT_TRUE(scene().inGameQuestBar->_noEventShown->activeSelf());
}

TEST_F(MonthlyPlay, TheMedalMenuOpensFromItsButtonsAndTurnsItsPages) {
  // June 2031: every month from December 2026 on is listed, on several pages.
  Start("2031-06-15T12:00", false);
  world().StepFrames(2);
  UIMenu::Instance->GotoMedalMenu();
  world().Step(0.5);
  ASSERT_TRUE(Shown(scene().medalPanel));
  EXPECT_EQ(scene().medalMenu->listMonthlyEventItem.size(), 57u);  // to August 2031
  engine::PagedScrollView* pages = scene().medalPages.Get();
  EXPECT_EQ(pages->pageCount(), 10);
  EXPECT_EQ(pages->currentPage(), 9);  // where this month's row is
  world().StepFrames(1);
  EXPECT_FALSE(Shown(scene().medalNextButton));  // the last page
  pages->SetPage(0, true);
  world().StepFrames(1);
  ASSERT_TRUE(Shown(scene().medalNextButton));
  world().Tap(scene().medalNextButton.Get());
  EXPECT_EQ(pages->currentPage(), 1);
  world().Tap(scene().medalBackButton.Get());
  world().StepFrames(2);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);
}

TEST_F(MonthlyPlay, TheStoryTapsThroughAndEndsOnTheStageSelection) {
  Start("2027-03-10T10:00", false);
  world().StepFrames(2);
  UIMenu::Instance->GotoStoryMenu();
  ASSERT_TRUE(StepUntil(5.0, [&] { return UIDialogManager::DialogActive; }));
  const UIDialogManager* dialogs = scene().dialogs.Get();
  int taps = 0;
  while (UIDialogManager::DialogActive && taps < 60) {
    ASSERT_TRUE(StepUntil(20.0, [&] { return dialogs->enableNextText; }));
    world().Tap(scene().dialogDim.Get());
    ++taps;
  }
  const auto lines = log.Lines("dialog_line");
  EXPECT_EQ(lines.size(), 17u);  // every line of the first episode's story, one a tap
  // The first line shows as the story opens; each tap shows the next, the last one ends it.
  EXPECT_EQ(static_cast<int>(lines.size()), taps);
  ASSERT_EQ(log.Lines("dialog_end").size(), 1u);
  EXPECT_EQ(log.Lines("dialog_start")[0]["name"], "StoryDialog_0001");
  // The story panel's end comes once the dialog has faded out.
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STORY_MENU);
  ASSERT_TRUE(StepUntil(3.0, [&] { return !Shown(scene().dialogPanel); }));
  world().StepFrames(2);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);
  EXPECT_FALSE(Shown(scene().introPanel));
}

TEST_F(MonthlyPlay, SkippingTheStoryLeavesAtOnceAndTheSecondEpisodeTellsItsOwn) {
  Start("2027-03-10T10:00", false);
  world().StepFrames(2);
  GameController::EpisodeSelectId = 1;
  UIMenu::Instance->GotoStoryMenu();
  world().Step(1.0);
  ASSERT_TRUE(Shown(scene().storySkipButton));
  EXPECT_EQ(log.Lines("dialog_start").back()["name"], "StoryDialog_0002");
  world().Tap(scene().storySkipButton.Get());
  world().StepFrames(2);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);
  EXPECT_FALSE(UIDialogManager::DialogActive);
  EXPECT_EQ(log.Lines("dialog_end").size(), 1u);
  EXPECT_FALSE(Shown(scene().storySkipButton));
  // While the dialog fades out it takes no taps: the quest widget below does.
  ASSERT_TRUE(Shown(scene().dialogPanel));
  world().Tap(scene().questWidget.Get());
  world().StepFrames(2);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::MEDAL_MENU);
}

TEST_F(MonthlyPlay, TheTutorialHandWalksItsStepsForTheFirstCustomer) {
  Start("2027-03-10T10:00", true, true);
  ASSERT_TRUE(stall->PlayFromTitle());
  const UITutorial* tutorial = scene().tutorial.Get();
  bool begun = false;
  ASSERT_TRUE(StepUntil(120.0, [&] {
    begun = begun || tutorial->currentStep() != nullptr;
    return begun && tutorial->currentStep() == nullptr;
  }));
  std::vector<std::string> steps;
  for (const auto& l : log.Lines("tutorial_step")) steps.push_back(l["step"]);
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ(steps.front(), "SetTutoria_DragPulzen");
  EXPECT_EQ(steps[steps.size() - 3], "SetTutoria_DragToCustomer");
  EXPECT_EQ(steps[steps.size() - 2], "SetTutoria_CollectCoin");
  EXPECT_FALSE(GameController::_isTutorialMode);
  EXPECT_FALSE(scene().tutorialHand->gameObject().activeSelf());
  // The lesson's customer was served and paid before the hand went away.
  EXPECT_FALSE(log.Lines("coin_tap").empty());
}

}  // namespace
