/*
 * Opens achievements through the games-service controller, which tries to sign in first if needed;
 * with no controller, a press only logs a warning.
 */
#include "services/button_gpg_achievements.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "services/google_play_service_controller.h"

void Button_GPGAchievements::Start() { gameObject().SetActive(true); }

void Button_GPGAchievements::ShowAchievement() {
  if (GooglePlayServiceController* controller = GooglePlayServiceController::Instance) {
    controller->ShowGPGSAchievement();
  } else {
    engine::Log::Warning("Button_GPGAchievements: no games-service controller");
  }
}
