/*
 * Drives scales, positions and triggers in LateUpdate from the states the result's animators are
 * in. The card and the stars have scale zero while hidden, ease in with an overshoot, and stand at
 * one otherwise. The stars' sequencer only sets a trigger; the star's own look then follows that
 * animator's state. The confetti runs on a clock of its own.
 */
#include "app/result_looks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/look_writes.h"
#include "engine/ease.h"
#include "engine/time.h"
#include "screens/ui_game_result.h"

namespace app {

namespace {

void ScaleTo(engine::GameObject& go, float k) {
  SetLocalScaleIfChanged(go.transform(), engine::Vector3{k, k, 1.0f});
}

}  // namespace

void ResultCardLook::LateUpdate() {
  const engine::Animator* anim = _anim.Get();
  engine::GameObject* card = _card.Get();
  if (anim == nullptr || card == nullptr) return;
  float k = 1.0f;
  if (anim->IsInState("UIResultAnimIdle")) {
    k = 0.0f;
  } else if (anim->IsInState("Show")) {
    // The factor 1.6 ends the pop at 0.625 of the state; halfway through, the ease gets 0.8. The
    // cap keeps later frames at the ease's end.
    k = engine::Evaluate(engine::Ease::OutBack, std::min(anim->normalizedTime() * 1.6f, 1.0f));
  }
  ScaleTo(*card, k);
}

void ResultStarsLook::LateUpdate() {
  const UIGameResult* result = _result.Get();
  const engine::Animator* anim = _anim.Get();
  if (result == nullptr || anim == nullptr || !anim->IsInState("Win")) return;
  for (std::size_t i = 0; i < _stars.size(); ++i) {
    engine::Animator* star = _stars[i].Get();
    if (star == nullptr || static_cast<int>(i) >= result->starsEarned()) continue;
    const float due = _firstAfter + _between * static_cast<float>(i);
    // With the default fields the stars are due 0.2, 0.55 and 0.9 seconds into Win. The trigger
    // check keeps a pop already asked for from being set again while the star is still in Off.
    if (anim->stateTime() >= due && star->IsInState("Off") && !star->IsTriggerSet("Pop")) {
      star->SetTrigger("Pop");
    }
  }
}

void StarPopLook::LateUpdate() {
  const engine::Animator* anim = _anim.Get();
  if (anim == nullptr) return;
  float k = 1.0f;
  if (anim->IsInState("Off")) {
    k = 0.0f;
  } else if (anim->IsInState("Pop")) {
    k = engine::Evaluate(engine::Ease::OutBack, std::min(anim->normalizedTime(), 1.0f));
  }
  ScaleTo(gameObject(), k);
}

void ConfettiLook::OnEnable() { _time = 0.0f; }

namespace {
constexpr float kConfettiTop = 4.0f;
constexpr float kConfettiFall = 8.0f;  // world units from top to bottom
}  // namespace

void ConfettiLook::Prepare() {
  _falls.resize(_pieces.size());
  for (std::size_t i = 0; i < _falls.size(); ++i) {
    // A fixed pattern per piece: its column, speed, sway and start.
    const float f = static_cast<float>(i);
    // Piece 6 has 14.22, wrapped to 2.22, so its column is -3.78; columns lie in [-6, 6).
    _falls[i].x = -6.0f + std::fmod(f * 2.37f, 12.0f);
    _falls[i].speed = 1.4f + std::fmod(f * 0.61f, 1.1f);
    _falls[i].start = std::fmod(f * 0.37f, 1.0f) * kConfettiFall;
  }
}

void ConfettiLook::LateUpdate() {
  // Unscaled time keeps the pieces falling while the game's time scale is zero.
  _time += engine::Time::unscaledDeltaTime();
  if (_falls.size() != _pieces.size()) Prepare();
  for (std::size_t i = 0; i < _pieces.size(); ++i) {
    engine::GameObject* piece = _pieces[i].Get();
    if (piece == nullptr) continue;
    const float f = static_cast<float>(i);
    const float x = _falls[i].x;
    // The remainder sends a piece past the bottom back to the top: start 7, speed 2 and one second
    // give 9, so 1 unit below the top.
    const float fallen = std::fmod(_falls[i].start + _time * _falls[i].speed, kConfettiFall);
    const float sway = 0.25f * std::sin(_time * (1.5f + 0.2f * f) + f);
    piece->transform().SetLocalPosition(engine::Vector3{x + sway, kConfettiTop - fallen, 0.0f});
    piece->transform().SetLocalRotation(
        engine::Quaternion::Euler(0.0f, 0.0f, 180.0f * std::sin(_time * 2.0f + f)));
  }
}

}  // namespace app
