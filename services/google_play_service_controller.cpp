#include "services/google_play_service_controller.h"

GooglePlayServiceController::GooglePlayServiceController() { Instance = this; }

GooglePlayServiceController::~GooglePlayServiceController() {
  if (Instance == this) Instance = nullptr;
}

void GooglePlayServiceController::CheckAchievement() {}
