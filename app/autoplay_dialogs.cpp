// The autoplay player in a story dialog and under the tutorial's hand: what a person new to
// the game does, reading and watching before tapping.
#include "app/autoplay_player.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "screens/tutorial_hand.h"
#include "screens/ui_dialog_manager.h"
#include "screens/ui_tutorial.h"

namespace app {

bool AutoplayPlayer::PlanDialog(Gesture& out, bool& waiting) {
  waiting = false;
  const UIDialogManager* dialogs = _screens.dialogs.Get();
  const engine::GameObject* dialog = dialogs != nullptr ? dialogs->UIDialog.Get() : nullptr;
  if (dialog == nullptr || !dialog->activeInHierarchy()) return false;
  // Reading: the line types, or the dialog fades out, or "Next" has not shown yet.
  if (!UIDialogManager::DialogActive || !dialogs->enableNextText) {
    waiting = true;
    return false;
  }
  engine::GameObject* dim = _screens.dialogDim.Get();
  if (dim == nullptr || !dim->activeInHierarchy()) return false;
  // A tap on the middle of the screen, where nothing but the dim is.
  const engine::Vector2 p = engine::Camera::main().WorldToScreen(engine::Vector2{0.0f, 0.6f});
  out = Gesture{p, p, 0};
  ++_dialogTaps;
  return true;
}

bool AutoplayPlayer::WatchTutorial() {
  const UITutorial* tutorial = _tutorial.Get();
  const TutorialHand* hand = tutorial != nullptr ? tutorial->_tutorialHand.Get() : nullptr;
  const char* step =
      hand != nullptr && hand->gameObject().activeInHierarchy() ? tutorial->currentStep() : nullptr;
  if (step == _handStepSeen) return false;
  _handStepSeen = step;
  if (step == nullptr) return false;
  _wait = _watchHandSeconds;  // once round the hand's loop
  return true;
}

}  // namespace app
