#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One stage button of the stage path (the event-stage list uses it too). Only the current
// stage's button can be pressed; it opens that stage's confirm.
class StageButton : public engine::Component {
 public:
  engine::Ref<engine::Text> _tStage;
  engine::Ref<engine::Image> _buttonImage;  // the face; the button sits on the same object
  engine::Ref<engine::GameObject> ArrowCurrentStage;
  bool _isEventButton = false;  // set in the scene
  int _id = 0;                  // the stage's 0-based index, over both episodes

  // `id` is the stage's index; its label is its number within the episode. `unlocked`,
  // `starCount` and `highscore` change nothing on the button.
  void SetUp(int id, bool unlocked, int starCount, double highscore);
  void OnStageButtonPressed();
  void OnStageButtonPlayPressed();

  // The first index of the selected episode's stages (the second episode's start at 100).
  static int EpisodeFirstIndex();

 protected:
  void Awake() override;
};
