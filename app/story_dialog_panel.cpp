/*
 * Ties a panel's visibility to the telling of a dialog. Enabling it picks a dialogue and hands it
 * to the dialog manager; Update then waits for the dialog object to go inactive and runs the end
 * handler, a member function pointer called on the intro. _telling marks a dialog that has started
 * and not yet been seen to end.
 */
#include "app/story_dialog_panel.h"

#include "core/game_controller.h"
#include "engine/log.h"
#include "screens/ui_dialog_manager.h"
#include "screens/ui_intro.h"

namespace app {

void StoryDialogPanel::OnEnable() {
  if (engine::GameObject* skip = _skipButton.Get()) skip->SetActive(true);
  UIDialogManager* dialogs = _dialogs.Get();
  if (dialogs == nullptr || _dialogueByEpisode.empty()) {
    engine::Log::Warning("story panel \"" + gameObject().name() + "\": no dialog to tell");
    return;
  }
  const int episode = GameController::EpisodeSelectId;
  const std::size_t last = _dialogueByEpisode.size() - 1;
  // With three dialogues, episode 5 gives min(5, 2) = 2, the last one; a negative episode gives
  // the first.
  const std::size_t pick = episode < 0 ? 0 : std::min(static_cast<std::size_t>(episode), last);
  _telling = true;
  dialogs->AssignDialog(_dialogueByEpisode[pick]);
}

void StoryDialogPanel::OnDisable() {
  if (engine::GameObject* skip = _skipButton.Get()) skip->SetActive(false);
  if (!_telling) return;
  _telling = false;
  if (UIDialogManager* dialogs = _dialogs.Get()) dialogs->CloseDialog();
}

void StoryDialogPanel::Update() {
  // Told to the end: the dialog has faded out and hidden itself.
  if (!_telling) return;
  const UIDialogManager* dialogs = _dialogs.Get();
  const engine::GameObject* dialog = dialogs != nullptr ? dialogs->UIDialog.Get() : nullptr;
  if (dialog != nullptr && dialog->activeSelf()) return;
  // Cleared before End, so that if the handler hides this panel, OnDisable does not close a dialog
  // that is already over.
  _telling = false;
  End();
}

void StoryDialogPanel::Skip() {
  // _telling stays set on a skip, so OnDisable closes the running dialog when the panel is hidden.
  if (!gameObject().activeInHierarchy()) return;
  End();
}

void StoryDialogPanel::End() {
  UIIntro* intro = _intro.Get();
  if (intro == nullptr || _end == nullptr) {
    engine::Log::Warning("story panel \"" + gameObject().name() + "\": no end to run");
    return;
  }
  (intro->*_end)();
}

}  // namespace app
