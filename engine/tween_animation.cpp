#include "engine/tween_animation.h"

namespace engine {

void TweenAnimation::DORestart() {}
void TweenAnimation::DOPlay() {}
void TweenAnimation::DOKill() { tween_.Kill(); }
void TweenAnimation::Start() {}
void TweenAnimation::OnDestroy() {}
void TweenAnimation::CaptureOriginal() {}
void TweenAnimation::RestoreOriginal() {}
void TweenAnimation::Create() {}

}  // namespace engine
