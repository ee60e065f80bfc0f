#pragma once

#include <cstdint>

namespace engine {

namespace detail {
// The current engine's clock, read inline: game code asks for it many times a frame.
struct Clock {
  double time = 0.0;
  double unscaledTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  std::int64_t frame = 0;
  bool inFixedStep = false;
};
extern const Clock* g_clock;  // null while there is no engine
}  // namespace detail

// Clock of the current Engine. Game time is scaled by timeScale; unscaled time is not.
class Time {
 public:
  static float deltaTime();  // inside FixedUpdate: fixedDeltaTime()
  static float unscaledDeltaTime();
  static float time();  // game seconds since the engine started
  static float unscaledTime();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();  // 0.02
  static std::int64_t frameCount();

  // Headless frames are exactly this long (binary exact: 0.25, 1, 2.5 s land on frames).
  static constexpr double kHeadlessFrame = 1.0 / 64.0;
  static constexpr double kFixedStep = 0.02;
};

inline float Time::deltaTime() {
  const detail::Clock* c = detail::g_clock;
  if (!c) return 0.0f;
  if (c->inFixedStep) return static_cast<float>(kFixedStep);
  return c->deltaTime;
}

inline float Time::unscaledDeltaTime() {
  const detail::Clock* c = detail::g_clock;
  return c ? c->unscaledDeltaTime : 0.0f;
}

inline double Time::timeAsDouble() {
  const detail::Clock* c = detail::g_clock;
  return c ? c->time : 0.0;
}

inline double Time::unscaledTimeAsDouble() {
  const detail::Clock* c = detail::g_clock;
  return c ? c->unscaledTime : 0.0;
}

inline float Time::time() { return static_cast<float>(timeAsDouble()); }
inline float Time::unscaledTime() { return static_cast<float>(unscaledTimeAsDouble()); }

inline float Time::timeScale() {
  const detail::Clock* c = detail::g_clock;
  return c ? c->timeScale : 1.0f;
}

inline float Time::fixedDeltaTime() { return static_cast<float>(kFixedStep); }

inline std::int64_t Time::frameCount() {
  const detail::Clock* c = detail::g_clock;
  return c ? c->frame : 0;
}

}  // namespace engine
