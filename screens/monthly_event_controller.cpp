#include "screens/monthly_event_controller.h"

MonthlyEventController* MonthlyEventController::Instance = nullptr;

void MonthlyEventController::Start() { Instance = this; }

void MonthlyEventController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}
