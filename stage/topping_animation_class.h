#pragma once

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

// A short topping animation: shows the upgradable topping's picture as its cursor and
// removes itself 3 s after it is enabled. The catalog keeps its template.
class ToppingAnimationClass : public engine::Component {
 public:
  static constexpr float kLifetimeSeconds = 3.0f;

  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::Image> _cursorImage;

  void RemoveOnComplete();

 protected:
  void Awake() override;
  void OnEnable() override;
};
