#include "engine/tween_runner.h"

namespace engine {

TweenRunner::TweenRunner() {
  slots_.reserve(256);
  free_.reserve(256);
}

Tween TweenRunner::Create(Kind, const Object*, ObjectId, const float*, float) { return {}; }
TweenRunner::Data* TweenRunner::Get(Tween) { return nullptr; }
const TweenRunner::Data* TweenRunner::Get(Tween) const { return nullptr; }
void TweenRunner::Advance(double g, double r) {
  gameTime = g;
  realTime = r;
}
void TweenRunner::Kill(Tween, bool) {}
int TweenRunner::KillTarget(ObjectId, bool) { return 0; }
void TweenRunner::Clear() {}
void TweenRunner::Apply(Data&, float, bool) {}
void TweenRunner::ReadStart(Data&) {}
bool TweenRunner::Step(std::uint32_t) { return false; }
void TweenRunner::Release(std::uint32_t) {}

}  // namespace engine
