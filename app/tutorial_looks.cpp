/*
 * Draws the tutorial hand's motion from its animator's state: each LateUpdate works out a scale
 * for the hand and a scale and alpha for the ring, then writes all three. In a state not handled
 * here, the hand is full size and the ring has no size or opacity.
 */
#include "app/tutorial_looks.h"

#include <algorithm>
#include <cmath>

#include "app/look_writes.h"
#include "engine/ease.h"
#include "engine/image.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace app {

namespace {

void ScaleTo(engine::GameObject* go, float k) {
  if (go != nullptr) SetLocalScaleIfChanged(go->transform(), engine::Vector3{k, k, 1.0f});
}

void Fade(engine::GameObject* go, float alpha) {
  if (go == nullptr) return;
  if (auto* image = go->GetComponent<engine::Image>()) image->color.a = alpha;
}

}  // namespace

void HandLook::LateUpdate() {
  const engine::Animator* anim = _anim.Get();
  if (anim == nullptr) return;
  // Runs in every state, so a tap cycle may begin partway through.
  _time += engine::Time::deltaTime();
  float hand = 1.0f;
  float ring = 0.0f;
  float ringAlpha = 0.0f;
  if (anim->IsInState("Tap")) {
    // Press, hold, lift: a second a tap.
    const float t = std::fmod(_time, 1.0f);
    // Rises until 0.25, holds until 0.45 and is back to 0 at 0.75. At t = 0.6 press is 0.5, so the
    // hand scales to 0.925.
    const float press =
        t < 0.25f ? t / 0.25f : (t < 0.45f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.45f) / 0.3f));
    hand = 1.0f - 0.15f * press;
    ring = 0.4f + 0.9f * t;
    ringAlpha = std::max(0.0f, 0.8f * (1.0f - t));
  } else if (anim->IsInState("Drag")) {
    const float t = std::clamp(anim->stateTime() / 0.25f, 0.0f, 1.0f);
    hand = 1.0f - 0.15f * engine::Evaluate(engine::Ease::OutQuad, t);
    ring = 0.6f;
    ringAlpha = 0.5f;
  } else if (anim->IsInState("EndDrag")) {
    const float t = std::clamp(anim->stateTime() / 0.3f, 0.0f, 1.0f);
    // Starts from 0.85, where a finished drag left the hand, so the scale does not jump.
    hand = 0.85f + 0.15f * engine::Evaluate(engine::Ease::OutBack, t);
    ring = 0.6f + 0.8f * t;
    ringAlpha = 0.5f * (1.0f - t);
  }
  ScaleTo(_hand.Get(), hand);
  ScaleTo(_ring.Get(), ring);
  Fade(_ring.Get(), ringAlpha);
}

// Done once, so siblings added later come after this one.
void DrawOnTop::Start() { transform().SetAsLastSibling(); }

}  // namespace app
