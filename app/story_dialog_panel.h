#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class UIDialogManager;
class UIIntro;

namespace app {

// A story panel told as a dialog: shown, it starts its dialogue (by the selected episode);
// once the dialog has faded out, or on skip, the panel's end handler runs; leaving the
// panel closes its dialog.
class StoryDialogPanel : public engine::Component {
 public:
  engine::Ref<UIDialogManager> _dialogs;
  engine::Ref<UIIntro> _intro;
  void (UIIntro::*_end)() = nullptr;
  // The dialogue of each episode; the last one serves every later episode.
  std::vector<std::string> _dialogueByEpisode;
  engine::Ref<engine::GameObject> _skipButton;

  // The skip button's press: the story ends now.
  void Skip();
  bool telling() const { return _telling; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void End();
  bool _telling = false;
};

}  // namespace app
