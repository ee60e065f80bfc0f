#pragma once

#include "core/i_has_changed.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/text.h"
#include "engine/transform.h"

// Lists the items held by the drop slots under `slots`: " - a - b - ".
class Inventory : public engine::Component, public IHasChanged {
 public:
  engine::Ref<engine::Transform> slots;
  engine::Ref<engine::Text> inventoryText;

  void HasChanged() override;

 protected:
  void Start() override;
};
