/*
 * Passes the press to the games-service controller and hides the button after a successful
 * sign-in.
 */
#include "services/button_gpg.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "services/google_play_service_controller.h"

void Button_GPG::TryLogin() {
#if PULZEN_DEV_BUILD
  engine::Log::Info("Try Login GPGS");
#endif
  GooglePlayServiceController* controller = GooglePlayServiceController::Instance;
  if (controller == nullptr) {
    engine::Log::Warning("Button_GPG: no games-service controller to sign in with");
    return;
  }
  // The answer arrives later, so a weak handle is kept in case the button has gone.
  const engine::Ref<engine::GameObject> button(&gameObject());
  controller->LoginGPGS([button](bool ok) {
    if (engine::GameObject* go = button.Get(); ok && go != nullptr) go->SetActive(false);
  });
}
