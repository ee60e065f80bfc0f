#pragma once

#include <string>

#include "engine/drawable.h"
#include "engine/graphic.h"

namespace engine {

// A text label. Catches no pointer hits unless raycastTarget is set.
class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;        // UTF-8
  float fontSize = 32.0f;  // reference pixels
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine
