/*
 * Plays one configured tween on its own object and can put the object back to how it was before
 * the first play. The first DOPlay or DORestart captures that state, once; Create then builds the
 * tween from the public fields, so edits to them count from the next play.
 */
#include "engine/tween_animation.h"

#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"

namespace engine {

void TweenAnimation::CaptureOriginal() {
  captured_ = true;
  originalScale_ = transform().localScale();
  originalPosition_ = transform().localPosition();
  // Graphic is tried before CanvasGroup, matching the order Create fades them in, so the alpha
  // saved is that of the component faded.
  if (auto* g = GetComponent<Graphic>()) {
    originalAlpha_ = g->color.a;
  } else if (auto* cg = GetComponent<CanvasGroup>()) {
    originalAlpha_ = cg->alpha;
  }
}

void TweenAnimation::RestoreOriginal() {
  // Before the first play the present state is the original, so it is recorded rather than written
  // back.
  if (!captured_) {
    CaptureOriginal();
    return;
  }
  switch (kind) {
    case Kind::PunchScale:
    case Kind::Scale:
      transform().SetLocalScale(originalScale_);
      break;
    case Kind::Move:
      transform().SetLocalPosition(originalPosition_);
      break;
    case Kind::Fade:
      if (auto* g = GetComponent<Graphic>()) {
        g->color.a = originalAlpha_;
      } else if (auto* cg = GetComponent<CanvasGroup>()) {
        cg->alpha = originalAlpha_;
      }
      break;
  }
}

void TweenAnimation::Create() {
  Transform& t = transform();
  switch (kind) {
    case Kind::PunchScale:
      tween_ = DOPunchScale(t, punch, duration, vibrato, elasticity);
      break;
    case Kind::Scale:
      tween_ = DOScale(t, endValue, duration).SetEase(ease);
      break;
    case Kind::Move:
      tween_ = DOLocalMove(t, endValue, duration).SetEase(ease);
      break;
    case Kind::Fade:
      if (auto* img = GetComponent<Image>()) {
        tween_ = DOFade(*img, endAlpha, duration);
      } else if (auto* txt = GetComponent<Text>()) {
        tween_ = DOFade(*txt, endAlpha, duration);
      } else if (auto* sr = GetComponent<SpriteRenderer>()) {
        tween_ = DOFade(*sr, endAlpha, duration);
      } else if (auto* cg = GetComponent<CanvasGroup>()) {
        tween_ = DOFade(*cg, endAlpha, duration);
      } else {
        // Nothing to fade: the empty handle makes isPlaying false, and onComplete is not hooked
        // up.
        tween_ = {};
        return;
      }
      tween_.SetEase(ease);
      break;
  }
  // The callback holds this, which is why OnDestroy kills the tween. It runs once after the last
  // loop, and never by itself when loops is negative.
  tween_.SetDelay(delay).SetLoops(loops, loopType).OnComplete([this] {
    if (onComplete) onComplete();
  });
}

void TweenAnimation::DORestart() {
  tween_.Kill();
  RestoreOriginal();
  Create();
}

void TweenAnimation::DOPlay() {
  // A tween still waiting out its delay counts as active too. Once it has ended, playing again
  // starts from the object's current state, not the captured one.
  if (tween_.IsActive()) return;
  if (!captured_) CaptureOriginal();
  Create();
}

void TweenAnimation::DOKill() { tween_.Kill(); }

void TweenAnimation::Start() {
  if (autoPlay) DOPlay();
}

void TweenAnimation::OnDestroy() { tween_.Kill(); }

}  // namespace engine
