#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/single_instance.h"

class MonthlyEventMenu;
class MonthlyQuest;

// One calendar month's event (an authored asset).
struct MonthlyEventData {
  std::string EventName;  // a term: the event's title
  std::string EventDescription;
  Enum_Month Month = Enum_Month::January;
  int Year = 2024;
  int pointCollected = 0;
  bool isGoalComplete = false;
  bool isNewEventNotification = false;
  bool isCompleteNotification = false;
  std::string eventIcon;  // sprite name
};

// Signals of the monthly quest, each carrying one amount of points.
struct SignalRecieveMonthlyQuestPoint {
  int point = 0;
};
struct SignalUpdateMonthlyQuestPoint {
  int point = 0;
};

// Owns the month assets and the current month, and counts the points that land in play.
// A month's points and completion are kept in the preference store under the month's
// English name and year ("2027_March_PointCollected", "2027_March_IsGoalComplete").
class MonthlyEventController : public engine::Component {
 public:
  // Registered when it starts (not when it wakes), like the month it picks then.
  static inline engine::SingleInstance<MonthlyEventController> Instance;
  static constexpr int kGoalPoint = 300;

  // The month assets, shared with the medal rows. The medal menu sorts this list in place;
  // an entry is a handle, so the current month stays the month it is.
  std::vector<std::shared_ptr<MonthlyEventData>> listMonthlyEventData;
  // The current month's asset; before the search, the scene's choice (may be null). No
  // asset for the clock's month leaves it so: no event this month.
  MonthlyEventData* currentMonthlyEventData = nullptr;

  engine::Ref<MonthlyQuest> MonthlyQuestUI;
  engine::Ref<MonthlyEventMenu> MonthlyQuestMedalMenu;

  // Adds to the current month, saves it and tests its goal (also once it is complete).
  void AddPoints(int points);
  // Writes the month's two keys and saves the store.
  void SaveMonthlyEventData(const MonthlyEventData& data);
  // A month seen for the first time: 0 points, not complete, both keys written.
  void SaveMonthlyEventDataNewSaveData(MonthlyEventData& data);

  static std::string PointKey(const MonthlyEventData& data);
  static std::string GoalKey(const MonthlyEventData& data);
  static const char* MonthName(Enum_Month month);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
#if PULZEN_DEV_BUILD
  void Update() override;
#endif

 private:
  bool OnRecieveMonthlyQuestPoint(const SignalRecieveMonthlyQuestPoint& signal);
  void OnChangeGameScene(GAME_SCENE scene);
  void LoadMonthlyEventData(MonthlyEventData& data);
  void UpdateQuestPanel();
};
