#pragma once

#include <string>
#include <vector>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/single_instance.h"

// One calendar month's event (an authored asset).
struct MonthlyEventData {
  std::string EventName;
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

// Owns the month assets and the current month. So far only what play reads:
// the registered instance and the current month's data.
class MonthlyEventController : public engine::Component {
 public:
  // Registered when it starts (not when it wakes), like the month it picks then.
  static inline engine::SingleInstance<MonthlyEventController> Instance;

  std::vector<MonthlyEventData> listMonthlyEventData;
  // The current month's asset; before the search, the scene's choice (may be null).
  MonthlyEventData* currentMonthlyEventData = nullptr;

 protected:
  void Start() override;
};
