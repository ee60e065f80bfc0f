#pragma once

#include <array>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class UIGameResult;

namespace app {

// How the result moves: scene content, the way an animation clip would be. Each reads what
// it shows from the game's own state and never changes that state.

// The card pops in while the result's animator plays "Show".
class ResultCardLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::GameObject> _card;

 protected:
  void LateUpdate() override;
};

// After a win, the stars the stage earned pop one after another (each star's own animator,
// whose event plays its sound).
class ResultStarsLook : public engine::Component {
 public:
  engine::Ref<UIGameResult> _result;
  engine::Ref<engine::Animator> _anim;
  std::array<engine::Ref<engine::Animator>, 3> _stars;
  float _firstAfter = 0.2f;
  float _between = 0.35f;

 protected:
  void LateUpdate() override;
};

// A star: hidden until its animator pops it, then shown at full size.
class StarPopLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> _anim;

 protected:
  void LateUpdate() override;
};

// Confetti falling over the result while it is shown.
class ConfettiLook : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> _pieces;

  // Works out each piece's fixed pattern once the pieces are in (else at the first frame).
  void Prepare();

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  // A piece's column, speed and start: the same every frame.
  struct Fall {
    float x = 0.0f;
    float speed = 0.0f;
    float start = 0.0f;
  };
  std::vector<Fall> _falls;
  float _time = 0.0f;
};

}  // namespace app
