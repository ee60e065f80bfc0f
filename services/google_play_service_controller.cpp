#include "services/google_play_service_controller.h"

void GooglePlayServiceController::Awake() { Instance.Register(this); }

void GooglePlayServiceController::CheckAchievement() {}
