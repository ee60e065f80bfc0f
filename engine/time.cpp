#include "engine/time.h"

#include "engine/engine_impl.h"

namespace engine {

float Time::deltaTime() {
  const Engine::Impl* im = CurrentImpl();
  if (!im) return 0.0f;
  if (im->inFixedStep) return static_cast<float>(kFixedStep);
  return im->deltaTime;
}

float Time::unscaledDeltaTime() {
  const Engine::Impl* im = CurrentImpl();
  return im ? im->unscaledDeltaTime : 0.0f;
}

float Time::time() { return static_cast<float>(timeAsDouble()); }
float Time::unscaledTime() { return static_cast<float>(unscaledTimeAsDouble()); }

double Time::timeAsDouble() {
  const Engine::Impl* im = CurrentImpl();
  return im ? im->time : 0.0;
}

double Time::unscaledTimeAsDouble() {
  const Engine::Impl* im = CurrentImpl();
  return im ? im->unscaledTime : 0.0;
}

float Time::timeScale() {
  const Engine::Impl* im = CurrentImpl();
  return im ? im->timeScale : 1.0f;
}

void Time::SetTimeScale(float scale) {
  if (Engine::Impl* im = CurrentImpl()) im->timeScale = scale < 0.0f ? 0.0f : scale;
}

float Time::fixedDeltaTime() { return static_cast<float>(kFixedStep); }

std::int64_t Time::frameCount() {
  const Engine::Impl* im = CurrentImpl();
  return im ? im->frame : 0;
}

}  // namespace engine
