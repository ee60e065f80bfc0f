#include "stage/customer_slot.h"

#include "engine/game_object.h"
#include "stage/food_item_request.h"

void CustomerSlot::Awake() {
  if (!_food)
    _food =
        engine::Ref<FoodItemRequest>(gameObject().GetComponentInChildren<FoodItemRequest>(true));
}
