/*
 * Works out the card's height and scale afresh in LateUpdate, so the card is back at rest once the
 * animator leaves the state.
 */
#include "app/savings_looks.h"

#include <algorithm>
#include <cmath>

#include "app/look_writes.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/transform.h"

namespace app {

// LateUpdate adds the lift to this height, so hops never accumulate.
void BounceLook::Start() { _restY = transform().localPosition().y; }

void BounceLook::LateUpdate() {
  const engine::Animator* anim = _anim.Get();
  float lift = 0.0f;
  float scale = 1.0f;
  if (anim != nullptr && anim->IsInState(_state)) {
    // Held at 1, where both sines are about zero. With _height 0.18, t = 0.25 lifts about 0.158
    // and t = 0.75 about 0.113.
    const float t = std::min(anim->normalizedTime(), 1.0f);
    // Two hops, the second smaller.
    lift = _height * std::fabs(std::sin(t * 6.2831853f)) * (1.0f - 0.5f * t);
    scale = 1.0f + 0.06f * std::sin(t * 3.1415927f);
  }
  engine::Transform& t = transform();
  engine::Vector3 p = t.localPosition();
  p.y = _restY + lift;
  SetLocalPositionIfChanged(t, p);
  SetLocalScaleIfChanged(t, engine::Vector3{scale, scale, 1.0f});
}

}  // namespace app
