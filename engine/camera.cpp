/*
 * Converts points between screen pixels and world units around the camera's position, flipping y.
 */
#include "engine/camera.h"

namespace engine {

Camera& Camera::main() {
  static Camera camera;
  return camera;
}

// With the camera at the origin, screen (1280, 0) gives world (6.4, 3.6).
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return {(screen.x - kScreenWidth * 0.5f) / kPixelsPerUnit + position_.x,
          (kScreenHeight * 0.5f - screen.y) / kPixelsPerUnit + position_.y, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return {(world.x - position_.x) * kPixelsPerUnit + kScreenWidth * 0.5f,
          kScreenHeight * 0.5f - (world.y - position_.y) * kPixelsPerUnit, world.z};
}

}  // namespace engine
