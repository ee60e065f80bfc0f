#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"

// Keeps its object at the height of another one, after every frame's updates.
class UpdatePivot : public engine::Component {
 public:
  engine::Ref<engine::Transform> _pivot;

 protected:
  void LateUpdate() override;
};
