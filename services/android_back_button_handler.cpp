/*
 * Presses the registered button when the back key goes down. The reference is static, so all
 * handlers share one target and a later registration replaces the earlier.
 */
#include "services/android_back_button_handler.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/input.h"

namespace Strovane {

void AndroidBackButtonHandler::RegisterActionButton(engine::Button* button) {
  ActionButton = button;
}

void AndroidBackButtonHandler::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  engine::Button* button = ActionButton.Get();
  if (button == nullptr || !button->gameObject().activeInHierarchy() || !button->enabled()) return;
  button->onClick.Invoke();
}

}  // namespace Strovane
