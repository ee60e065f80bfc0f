#include "screens/monthly_event_controller.h"

void MonthlyEventController::Start() { Instance.Register(this); }
