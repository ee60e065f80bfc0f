#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {

// Native sizes of sprites in world units, registered by whoever reads the sprite tables
// (the renderer, the app, or tests), so SetNativeSize works headless too.
class SpriteSizes {
 public:
  static void Register(std::string_view sprite, Vector2 worldSize);
  static std::optional<Vector2> Find(std::string_view sprite);
  static void Clear();
  static std::size_t count();
};

}  // namespace engine
