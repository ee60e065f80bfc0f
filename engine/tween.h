#pragma once

#include <cstdint>

#include "engine/action.h"
#include "engine/ease.h"
#include "engine/math.h"

namespace engine {

class CanvasGroup;
class GameObject;
class Image;
class SpriteRenderer;
class Text;
class Transform;

enum class LoopType { Restart, Yoyo, Incremental };

// Handle to a tween: a pure function of normalised time t ∈ [0, 1] applied to its target.
// Generational: safe to use after the tween ended (then IsActive() is false and setters do
// nothing). Tweens advance at the tween phase on game time (or real time with SetUpdate(true)),
// keep running on inactive objects, and die quietly when their target is destroyed.
// The start value is read when the tween starts (after its delay).
class Tween {
 public:
  constexpr Tween() = default;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // loops: total plays (-1 = forever); Yoyo plays back and forth.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& OnComplete(Action onComplete);
  Tween& SetUpdate(bool unscaledTime);
  // Makes the end value relative to the start value.
  Tween& SetRelative(bool relative = true);
  // Changes the object DOKill finds this tween by.
  Tween& SetTarget(GameObject* target);

  // Removes the tween; with complete, jumps to the end value and runs OnComplete first.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  bool IsActive() const;
  bool IsPlaying() const;  // active and past its delay
  float Duration() const;  // of one loop
  float Elapsed() const;   // seconds since start, delay excluded

  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }
  constexpr Tween(std::uint32_t index, std::uint32_t generation)
      : index_(index), generation_(generation) {}

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0 = no tween
};

Tween DOMove(Transform& target, Vector3 to, float seconds);
Tween DOMoveX(Transform& target, float to, float seconds);
Tween DOMoveY(Transform& target, float to, float seconds);
Tween DOLocalMove(Transform& target, Vector3 to, float seconds);
Tween DOLocalMoveX(Transform& target, float to, float seconds);
Tween DOLocalMoveY(Transform& target, float to, float seconds);
Tween DOScale(Transform& target, Vector3 to, float seconds);
Tween DOScale(Transform& target, float to, float seconds);
Tween DOLocalRotate(Transform& target, float toDegrees, float seconds);
Tween DOPunchScale(Transform& target, Vector3 punch, float seconds, int vibrato = 10,
                   float elasticity = 1.0f);
Tween DOPunchPosition(Transform& target, Vector3 punch, float seconds, int vibrato = 10,
                      float elasticity = 1.0f);
Tween DOFade(Image& target, float toAlpha, float seconds);
Tween DOFade(Text& target, float toAlpha, float seconds);
Tween DOFade(SpriteRenderer& target, float toAlpha, float seconds);
Tween DOFade(CanvasGroup& target, float toAlpha, float seconds);
Tween DOColor(Image& target, Color to, float seconds);
Tween DOColor(Text& target, Color to, float seconds);
Tween DOFillAmount(Image& target, float to, float seconds);
// setter receives the value each frame; target (may be null) is what DOKill finds it by.
Tween DOValue(float from, float to, float seconds, Action1<float> setter,
              GameObject* target = nullptr);
// A pure timer: nothing but its delay/duration and OnComplete.
Tween DOVirtualDelay(float seconds, Action onComplete, GameObject* target = nullptr);

// Kills every tween whose target is exactly this object (optionally completing them).
// Returns how many.
int DOKill(GameObject& target, bool complete = false);
int DOKill(Transform& target, bool complete = false);
// Every tween on the object and its whole subtree.
int DOKillSubtree(GameObject& root, bool complete = false);
int ActiveTweenCount();

}  // namespace engine
