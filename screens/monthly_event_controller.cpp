/*
 * Keeps the points and completion of the monthly events, in memory and in the preference store. At
 * the start it loads the saved state of the listed months, then picks the one that matches the
 * local clock. Points arrive as a signal, are added to that month and saved, and the new total
 * goes out to the quest panel and as a second signal. Loading has to come before the first panel
 * update and broadcast, which read the total from the month itself.
 */
#include "screens/monthly_event_controller.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "core/event_manager.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "platform/local_clock.h"
#include "platform/preference_store.h"
#include "platform/signal_bus.h"
#include "screens/monthly_event_menu.h"
#include "screens/monthly_quest.h"

namespace {

platform::PreferenceStore& Prefs() { return platform::PreferenceStore::Instance(); }

constexpr std::string_view kPointSuffix = "_PointCollected";
constexpr std::string_view kGoalSuffix = "_IsGoalComplete";

// "<year>_<Month><suffix>", written into `out`: a point that lands in play saves the month
// without making a key string.
std::string_view Key(const MonthlyEventData& data, std::string_view suffix, char (&out)[64]) {
  char* const last = out + sizeof out;
  char* at = std::to_chars(out, last, data.Year).ptr;
  const std::string_view month = MonthlyEventController::MonthName(data.Month);
  for (std::string_view part : {std::string_view("_"), month, suffix}) {
    // Each part is cut to the room left, so a long key is shortened and never runs past the 64
    // chars. No terminator is written; the length is in the view.
    const std::size_t n = std::min(part.size(), static_cast<std::size_t>(last - at));
    std::memcpy(at, part.data(), n);
    at += n;
  }
  return std::string_view(out, static_cast<std::size_t>(at - out));
}

}  // namespace

const char* MonthlyEventController::MonthName(Enum_Month month) {
  static constexpr const char* kNames[12] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
  // The enum counts from 0, so March is 2. A negative value turns into a huge unsigned one and
  // fails the same test as 12 and above, which gives "January".
  const auto i = static_cast<unsigned>(month);
  return i < 12 ? kNames[i] : "January";
}

// Copies the key into a string of its own, because the local buffer ends with the call.
std::string MonthlyEventController::PointKey(const MonthlyEventData& data) {
  char key[64];
  return std::string(Key(data, kPointSuffix, key));
}

std::string MonthlyEventController::GoalKey(const MonthlyEventData& data) {
  char key[64];
  return std::string(Key(data, kGoalSuffix, key));
}

void MonthlyEventController::SaveMonthlyEventData(const MonthlyEventData& data) {
  platform::PreferenceStore& prefs = Prefs();
  char key[64];
  prefs.SetInt(Key(data, kPointSuffix, key), data.pointCollected);
  // The same buffer is filled again here, so the point key's view must not be used after this.
  prefs.SetInt(Key(data, kGoalSuffix, key), data.isGoalComplete ? 1 : 0);
  prefs.Save();
}

// Resets the caller's month as well as the store, so the two agree afterwards.
void MonthlyEventController::SaveMonthlyEventDataNewSaveData(MonthlyEventData& data) {
  data.pointCollected = 0;
  data.isGoalComplete = false;
  SaveMonthlyEventData(data);
}

void MonthlyEventController::LoadMonthlyEventData(MonthlyEventData& data) {
  platform::PreferenceStore& prefs = Prefs();
  char pointKey[64];
  const std::string_view key = Key(data, kPointSuffix, pointKey);
  // The point key alone decides whether a month is new. If it is missing, completion is reset too,
  // even if a goal key exists.
  if (!prefs.HasKey(key)) {
    SaveMonthlyEventDataNewSaveData(data);
    return;
  }
  const int stored = prefs.GetInt(key, 0);
  if (stored < 0) {
    engine::Log::Warning("Monthly events: " + std::string(key) + " holds " +
                         std::to_string(stored) + "; counted as 0");
  }
  // A negative count is corrected in memory only; the stored number stays until the month is next
  // saved.
  data.pointCollected = stored < 0 ? 0 : stored;
  char goalKey[64];
  // Completion comes from its own key and only the value 1 counts. A month with 300 points but no
  // flag stays incomplete until more points land and AddPoints tests the goal again.
  data.isGoalComplete = prefs.GetInt(Key(data, kGoalSuffix, goalKey), 0) == 1;
}

void MonthlyEventController::Start() {
  Instance.Register(this);
  MonthlyQuestUI = GetComponent<MonthlyQuest>();
  MonthlyQuestMedalMenu = GetComponent<MonthlyEventMenu>();

  // Every month's state, written in one go for the months seen for the first time.
  Prefs().BeginGroup();
  for (const auto& data : listMonthlyEventData) {
    if (data) LoadMonthlyEventData(*data);
  }
  Prefs().EndGroup();

  const platform::LocalDateTime now = platform::LocalClock::Now();
  MonthlyEventData* found = nullptr;
  for (const auto& data : listMonthlyEventData) {
    // The clock's months run from 1 and the enum's from 0, hence the + 1: March is 2 + 1 = 3. The
    // year must match too, and the first match is taken.
    if (data && static_cast<int>(data->Month) + 1 == now.month && data->Year == now.year) {
      found = data.get();
      break;
    }
  }
  if (found != nullptr) {
    // A plain pointer to an asset that the list's shared handles own; it stays good only while one
    // of them keeps the asset alive.
    currentMonthlyEventData = found;
    engine::Log::Info([&] {
      return std::string("Monthly event: ") + MonthName(found->Month) + " " +
             std::to_string(found->Year);
    });
  } else {
    engine::Log::Info([&] {
      return "Monthly event: none for " + std::to_string(now.month) + "/" +
             std::to_string(now.year);
    });
  }

  UpdateQuestPanel();
  if (MonthlyEventMenu* menu = MonthlyQuestMedalMenu.Get()) {
    // The menu gets the address of this list, not a copy, so its sorting reorders the list here.
    menu->eventDataList = &listMonthlyEventData;
    menu->shortListEventData();
  }
  UpdateQuestPanel();
  const int points = currentMonthlyEventData ? currentMonthlyEventData->pointCollected : 0;
  // Carries the month's total, not an increase; with no current month it is 0.
  platform::SignalBus::Instance().Broadcast(SignalUpdateMonthlyQuestPoint{points});
}

void MonthlyEventController::OnEnable() {
  platform::SignalBus::Instance().Subscribe<&MonthlyEventController::OnRecieveMonthlyQuestPoint>(
      this);
  EventManager::onChangeGameSceneEvent.Add<&MonthlyEventController::OnChangeGameScene>(this);
}

// Removes both handlers added in OnEnable, so a disabled controller no longer counts incoming
// points.
void MonthlyEventController::OnDisable() {
  platform::SignalBus::Instance().Unsubscribe<&MonthlyEventController::OnRecieveMonthlyQuestPoint>(
      this);
  EventManager::onChangeGameSceneEvent.Remove<&MonthlyEventController::OnChangeGameScene>(this);
}

void MonthlyEventController::UpdateQuestPanel() {
  MonthlyQuest* quest = MonthlyQuestUI.Get();
  if (quest == nullptr) return;
  const int points = currentMonthlyEventData ? currentMonthlyEventData->pointCollected : 0;
  quest->UpdateProgressUI(points, static_cast<float>(kGoalPoint));
}

void MonthlyEventController::AddPoints(int points) {
  MonthlyEventData* month = currentMonthlyEventData;
  // With no current month the points are dropped, not kept for a later one.
  if (month == nullptr) {
    engine::Log::Warning("Monthly events: no event this month for " + std::to_string(points) +
                         " points");
    return;
  }
  month->pointCollected += points;
  SaveMonthlyEventData(*month);
  // The total isn't capped: 295 points plus 10 is stored as 305, which passes 300. Later points
  // pass the test again and repeat the save and the menu update; the flag is never cleared here.
  if (month->pointCollected >= kGoalPoint) {
    month->isGoalComplete = true;
    SaveMonthlyEventData(*month);
    if (MonthlyEventMenu* menu = MonthlyQuestMedalMenu.Get()) menu->UpdateMonthlyEventItem();
  }
}

bool MonthlyEventController::OnRecieveMonthlyQuestPoint(
    const SignalRecieveMonthlyQuestPoint& signal) {
  engine::Log::Info("SignalRecieveMonthlyQuestPoint Coin ++");
  // The points must be added first, since the panel and the broadcast below both read the month's
  // new total.
  AddPoints(signal.point);
  UpdateQuestPanel();
  const int points = currentMonthlyEventData ? currentMonthlyEventData->pointCollected : 0;
  platform::SignalBus::Instance().Broadcast(SignalUpdateMonthlyQuestPoint{points});
  return true;
}

void MonthlyEventController::OnChangeGameScene(GAME_SCENE scene) {
  if (scene == GAME_SCENE::STAGE_SELECTION) UpdateQuestPanel();
}

#if PULZEN_DEV_BUILD
void MonthlyEventController::Update() {
  // One point, saved and goal-tested; the panels catch up at their next update.
  if (engine::Input::GetKeyDown(engine::KeyCode::X) && currentMonthlyEventData != nullptr) {
    // Takes the same path as points from play, but sends no signal and leaves the quest panel
    // alone.
    AddPoints(1);
  }
}
#endif
