#pragma once

#include "engine/component.h"
#include "engine/ease.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace engine {

// A tween set up on an object in the scene, restartable from its original state.
// PunchScale: `punch` vector; Scale/Move: `endValue` (Move is local); Fade: `endAlpha`
// on the object's Image, Text, SpriteRenderer or CanvasGroup.
class TweenAnimation final : public Component {
 public:
  enum class Kind { PunchScale, Scale, Move, Fade };

  Kind kind = Kind::PunchScale;
  Vector3 endValue = Vector3::one();
  Vector3 punch{0.2f, 0.2f, 0.2f};
  float endAlpha = 0.0f;
  float duration = 0.5f;
  float delay = 0.0f;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  int vibrato = 10;
  float elasticity = 1.0f;
  bool autoPlay = false;  // play when first started
  Action onComplete;

  // Back to the state at first play, then play from the beginning.
  void DORestart();
  // Plays if not playing already.
  void DOPlay();
  void DOKill();
  bool isPlaying() const { return tween_.IsActive(); }

  void Start() override;
  void OnDestroy() override;

 private:
  void CaptureOriginal();
  void RestoreOriginal();
  void Create();

  Tween tween_;
  bool captured_ = false;
  Vector3 originalScale_{};
  Vector3 originalPosition_{};
  float originalAlpha_ = 1.0f;
};

}  // namespace engine
