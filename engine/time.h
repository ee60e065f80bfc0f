#pragma once

#include <cstdint>

namespace engine {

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

}  // namespace engine
