/*
 * Gathers the drag references of five kitchen sources behind one question and one way to end a
 * drag, along with the shared container and pointer conversion.
 */
#include "stage/kitchen_drag.h"

#include "core/item_manager.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "stage/drag_handeler.h"
#include "stage/drink_slot.h"
#include "stage/food_slot.h"
#include "stage/serve_item.h"
#include "stage/topping_slot.h"

engine::Transform* KitchenDrag::DragContainer() {
  ItemManager* catalog = ItemManager::Instance;
  engine::Transform* container = catalog ? catalog->_dragContainer.Get() : nullptr;
  if (!container) engine::Log::Warning("KitchenDrag: the catalog has no drag container");
  return container;
}

engine::Vector3 KitchenDrag::PointerWorld(const engine::PointerEventData& eventData, float depth) {
  return engine::Camera::main().ScreenToWorldPoint(
      engine::Vector3{eventData.position.x, eventData.position.y, depth});
}

bool KitchenDrag::AnyDragUnderWay() {
  return FoodSlot::_foodBeingDragged || DrinkSlot::_drinkBeingDragged ||
         ToppingSlot::_toppingBeingDragged || ServeItem::itemBeingDragged ||
         DragHandeler::itemBeingDragged;
}

// Both tests are needed: a set reference alone does not prove that a pointer drag is live, and a
// live drag may belong to something outside the kitchen. FoodSlot calls this before resetting its
// own state.
void KitchenDrag::EndDragUnderWay() {
  if (AnyDragUnderWay() && engine::Input::dragging()) engine::Input::CancelDrag();
}
