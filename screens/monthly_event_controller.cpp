#include "screens/monthly_event_controller.h"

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

std::string KeyStem(const MonthlyEventData& data) {
  return std::to_string(data.Year) + "_" + MonthlyEventController::MonthName(data.Month);
}

}  // namespace

const char* MonthlyEventController::MonthName(Enum_Month month) {
  static constexpr const char* kNames[12] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
  const auto i = static_cast<unsigned>(month);
  return i < 12 ? kNames[i] : "January";
}

std::string MonthlyEventController::PointKey(const MonthlyEventData& data) {
  return KeyStem(data) + "_PointCollected";
}

std::string MonthlyEventController::GoalKey(const MonthlyEventData& data) {
  return KeyStem(data) + "_IsGoalComplete";
}

void MonthlyEventController::SaveMonthlyEventData(const MonthlyEventData& data) {
  platform::PreferenceStore& prefs = Prefs();
  prefs.SetInt(PointKey(data), data.pointCollected);
  prefs.SetInt(GoalKey(data), data.isGoalComplete ? 1 : 0);
  prefs.Save();
}

void MonthlyEventController::SaveMonthlyEventDataNewSaveData(MonthlyEventData& data) {
  data.pointCollected = 0;
  data.isGoalComplete = false;
  SaveMonthlyEventData(data);
}

void MonthlyEventController::LoadMonthlyEventData(MonthlyEventData& data) {
  platform::PreferenceStore& prefs = Prefs();
  const std::string key = PointKey(data);
  if (!prefs.HasKey(key)) {
    SaveMonthlyEventDataNewSaveData(data);
    return;
  }
  const int stored = prefs.GetInt(key, 0);
  if (stored < 0) {
    engine::Log::Warning("Monthly events: " + key + " holds " + std::to_string(stored) +
                         "; counted as 0");
  }
  data.pointCollected = stored < 0 ? 0 : stored;
  data.isGoalComplete = prefs.GetInt(GoalKey(data), 0) == 1;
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
    if (data && static_cast<int>(data->Month) + 1 == now.month && data->Year == now.year) {
      found = data.get();
      break;
    }
  }
  if (found != nullptr) {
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
    menu->eventDataList = &listMonthlyEventData;
    menu->shortListEventData();
  }
  UpdateQuestPanel();
  const int points = currentMonthlyEventData ? currentMonthlyEventData->pointCollected : 0;
  platform::SignalBus::Instance().Broadcast(SignalUpdateMonthlyQuestPoint{points});
}

void MonthlyEventController::OnEnable() {
  platform::SignalBus::Instance().Subscribe<&MonthlyEventController::OnRecieveMonthlyQuestPoint>(
      this);
  EventManager::onChangeGameSceneEvent.Add<&MonthlyEventController::OnChangeGameScene>(this);
}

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
  if (month == nullptr) {
    engine::Log::Warning("Monthly events: no event this month for " + std::to_string(points) +
                         " points");
    return;
  }
  month->pointCollected += points;
  SaveMonthlyEventData(*month);
  if (month->pointCollected >= kGoalPoint) {
    month->isGoalComplete = true;
    SaveMonthlyEventData(*month);
    if (MonthlyEventMenu* menu = MonthlyQuestMedalMenu.Get()) menu->UpdateMonthlyEventItem();
  }
}

bool MonthlyEventController::OnRecieveMonthlyQuestPoint(
    const SignalRecieveMonthlyQuestPoint& signal) {
  engine::Log::Info("SignalRecieveMonthlyQuestPoint Coin ++");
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
    AddPoints(1);
  }
}
#endif
