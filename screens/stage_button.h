#pragma once

#include <array>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One stage button of the stage path (the event-stage list uses it too); a press opens that
// stage's confirm.
class StageButton : public engine::Component {
 public:
  engine::Ref<engine::Text> _tStage;
  engine::Ref<engine::Image> _buttonImage;  // the face; the button sits on the same object
  engine::Ref<engine::GameObject> ArrowCurrentStage;
  bool _isEventButton = false;  // set in the scene
  int _id = 0;                  // the stage's 0-based index, over both episodes
  // An event button's stars and padlock (none on the stage path).
  std::array<engine::Ref<engine::GameObject>, 3> _stars;
  engine::Ref<engine::GameObject> _padlock;

  // `id` is the stage's index; its label is its number within the episode. On the stage
  // path only the current stage's button can be pressed; an event button can be pressed
  // when it is shown unlocked, and shows its stars and, while locked, a padlock.
  void SetUp(int id, bool unlocked, int starCount, double highscore);
  void OnStageButtonPressed();
  void OnStageButtonPlayPressed();

  // The first index of the selected episode's stages (the second episode's start at 100).
  static int EpisodeFirstIndex();

 protected:
  void Awake() override;
};
