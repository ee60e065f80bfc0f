#pragma once

#include <string>

#include "engine/drawable.h"
#include "engine/graphic.h"

namespace engine {

class Image final : public Graphic {
 public:
  std::string sprite;                        // sprite name, mapped to a picture by the renderer
  FillMethod fillMethod = FillMethod::None;  // None draws whole, whatever fillAmount says
  float fillAmount = 1.0f;                   // 0..1
  bool preserveAspect = false;

  // Rect of the object from the sprite's native size (SpriteSizes); unknown sprite: warning.
  void SetNativeSize();
};

}  // namespace engine
