#pragma once

#include "engine/math.h"

namespace engine {

// The main camera: 1280x720 reference screen (y down) over world x ∈ [-6.4, 6.4],
// y ∈ [-3.6, 3.6] (y up); 1 unit = 100 px. Depth (z) passes through unchanged.
class Camera {
 public:
  // Reads as a reference or a pointer: Camera::main().X() and Camera::main()->X() both work.
  static Camera& main();
  Camera* operator->() { return this; }

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector2 ScreenToWorld(Vector2 screen) const { return ScreenToWorldPoint(Vector3(screen)).xy(); }
  Vector2 WorldToScreen(Vector2 world) const { return WorldToScreenPoint(Vector3(world)).xy(); }

  static constexpr float kScreenWidth = 1280.0f;
  static constexpr float kScreenHeight = 720.0f;
  static constexpr float kPixelsPerUnit = 100.0f;

  Vector2 position() const { return position_; }
  void SetPosition(Vector2 p) { position_ = p; }

 private:
  Vector2 position_{};
};

}  // namespace engine
