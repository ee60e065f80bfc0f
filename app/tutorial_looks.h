#pragma once

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace app {

// How the tutorial's hand moves: scene content reading the game's state, never changing it.

// The hand presses down while it drags, lifts at the drop, and taps on the spot for a tap;
// the ring under the finger shows each press.
class HandLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::GameObject> _hand;
  engine::Ref<engine::GameObject> _ring;

 protected:
  void LateUpdate() override;

 private:
  float _time = 0.0f;
};

// Puts its object last among its siblings once the scene has woken, so it draws above
// every area of the view built before or beside it.
class DrawOnTop : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace app
