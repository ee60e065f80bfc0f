/*
 * A drag asks for a token, gives it this slot's food and topping type, and only then holds it.
 * Moving and ending work on the shared _toppingBeingDragged, and a begin that yields no token
 * stops early.
 */
#include "stage/topping_slot.h"

#include "core/item_manager.h"

void ToppingSlot::Awake() { _drag.image = GetComponent<engine::Image>(); }

void ToppingSlot::OnBeginDrag(engine::PointerEventData&) {
  const ItemManager* catalog = ItemManager::Instance;
  ToppingItem* token = _drag.Begin(*this, catalog ? catalog->_toppingItem : nullptr,
                                   _toppingBeingDragged, "sfxIngameGrabFood");
  if (!token) return;
  token->SetUp(_foodType, _toppingItemType);
  _drag.Hold(*this, *token);
}

void ToppingSlot::OnDrag(engine::PointerEventData& eventData) {
  _drag.Move(_toppingBeingDragged, eventData);
}

void ToppingSlot::OnEndDrag(engine::PointerEventData&) {
  _drag.End(_toppingBeingDragged, "sfxIngameReturnItem");
}
