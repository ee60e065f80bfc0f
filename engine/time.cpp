/*
 * Sets the current engine's time scale, taking negative values as zero.
 */
#include "engine/time.h"

#include "engine/engine_impl.h"

namespace engine {

void Time::SetTimeScale(float scale) {
  if (Engine::Impl* im = CurrentImpl()) im->timeScale = scale < 0.0f ? 0.0f : scale;
}

}  // namespace engine
