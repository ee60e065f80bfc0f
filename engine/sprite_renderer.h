#pragma once

#include <string>

#include "engine/graphic.h"

namespace engine {

// A world sprite: drawn at the object's rect, or its native size × world scale.
// Catches no pointer hits unless raycastTarget is set.
class SpriteRenderer : public Graphic {
 public:
  SpriteRenderer() { raycastTarget = false; }
  std::string sprite;
  bool flipX = false;
  bool flipY = false;
};

}  // namespace engine
