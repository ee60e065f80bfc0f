#pragma once

#include "engine/component.h"

namespace engine {

// Alpha, interactivity and raycast blocking for a whole subtree.
class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;  // false: nothing in the subtree catches pointer hits
};

}  // namespace engine
