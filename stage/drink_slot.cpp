/*
 * Forwards a drink station's drag to the _drag helper: begin obtains a token and dresses it, move
 * and end act on the same shared _drinkBeingDragged.
 */
#include "stage/drink_slot.h"

#include "core/item_manager.h"

void DrinkSlot::Awake() { _drag.image = GetComponent<engine::Image>(); }

void DrinkSlot::OnBeginDrag(engine::PointerEventData&) {
  const ItemManager* catalog = ItemManager::Instance;
  DrinkItem* token = _drag.Begin(*this, catalog ? catalog->_drinkItem : nullptr, _drinkBeingDragged,
                                 "sfxIngameGlassGrab");
  // Without a token there is nothing to dress or hold.
  if (!token) return;
  token->SetUp(_foodType, _drinkItemType);
  _drag.Hold(*this, *token);
}

void DrinkSlot::OnDrag(engine::PointerEventData& eventData) {
  _drag.Move(_drinkBeingDragged, eventData);
}

void DrinkSlot::OnEndDrag(engine::PointerEventData&) {
  _drag.End(_drinkBeingDragged, "sfxIngameGlassReturn");
}
