#include "engine/tween.h"

#include "engine/engine_impl.h"

namespace engine {

Tween& Tween::SetEase(Ease) { return *this; }
Tween& Tween::SetDelay(float) { return *this; }
Tween& Tween::SetLoops(int, LoopType) { return *this; }
Tween& Tween::OnComplete(Action) { return *this; }
Tween& Tween::SetUpdate(bool) { return *this; }
Tween& Tween::SetRelative(bool) { return *this; }
Tween& Tween::SetTarget(GameObject*) { return *this; }
void Tween::Kill(bool) {}
bool Tween::IsActive() const { return false; }
bool Tween::IsPlaying() const { return false; }
float Tween::Duration() const { return 0.0f; }
float Tween::Elapsed() const { return 0.0f; }

Tween DOMove(Transform&, Vector3, float) { return {}; }
Tween DOMoveX(Transform&, float, float) { return {}; }
Tween DOMoveY(Transform&, float, float) { return {}; }
Tween DOLocalMove(Transform&, Vector3, float) { return {}; }
Tween DOLocalMoveX(Transform&, float, float) { return {}; }
Tween DOLocalMoveY(Transform&, float, float) { return {}; }
Tween DOScale(Transform&, Vector3, float) { return {}; }
Tween DOScale(Transform&, float, float) { return {}; }
Tween DOLocalRotate(Transform&, float, float) { return {}; }
Tween DOPunchScale(Transform&, Vector3, float, int, float) { return {}; }
Tween DOPunchPosition(Transform&, Vector3, float, int, float) { return {}; }
Tween DOFade(Image&, float, float) { return {}; }
Tween DOFade(Text&, float, float) { return {}; }
Tween DOFade(SpriteRenderer&, float, float) { return {}; }
Tween DOFade(CanvasGroup&, float, float) { return {}; }
Tween DOColor(Image&, Color, float) { return {}; }
Tween DOColor(Text&, Color, float) { return {}; }
Tween DOFillAmount(Image&, float, float) { return {}; }
Tween DOValue(float, float, float, Action1<float>, GameObject*) { return {}; }
Tween DOVirtualDelay(float, Action, GameObject*) { return {}; }
int DOKill(GameObject&, bool) { return 0; }
int DOKill(Transform&, bool) { return 0; }
int DOKillSubtree(GameObject&, bool) { return 0; }
int ActiveTweenCount() { return 0; }

}  // namespace engine
