#pragma once

#include "engine/component.h"
#include "engine/ref.h"

class CustomerClass;
class FoodItemRequest;

// The counter slot in front of one stand spot. Only what the customer spawner
// needs so far: the slot id, the bubble and the customer placed last.
class CustomerSlot : public engine::Component {
 public:
  int _slotId = 0;
  engine::Ref<FoodItemRequest> _food;
  engine::Ref<CustomerClass> customer;

 protected:
  void Awake() override;
};
