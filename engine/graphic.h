#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// Base of what draws: colour and whether it catches pointer hits.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
};

}  // namespace engine
