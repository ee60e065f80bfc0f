#pragma once

#include "core/item_enums.h"
#include "core/item_manager.h"
#include "engine/ref.h"
#include "stage/station_slot.h"
#include "stage/topping_item.h"

// A topping station: a drag on it takes a topping token from the pool; any dish on a
// serving desk takes it, anything else sends it back.
class ToppingSlot : public StationSlot<ToppingSlot, ToppingItem> {
 public:
  // The topping being dragged from any topping station; the dish that takes it clears it.
  static inline engine::Ref<ToppingItem> _toppingBeingDragged;

  // _foodType: topping slot + 6.
  TOPPING_FOOD_ITEM _toppingItemType = TOPPING_FOOD_ITEM::CEKER_AYAM;

 private:
  friend StationSlot;
  static constexpr const char* kGrabSound = "sfxIngameGrabFood";
  static constexpr const char* kReturnSound = "sfxIngameReturnItem";
  static engine::Ref<ToppingItem>& Dragged() { return _toppingBeingDragged; }
  static const engine::Template<ToppingItem>* TokenTemplate(const ItemManager& catalog) {
    return catalog._toppingItem;
  }
  TOPPING_FOOD_ITEM ItemType() const { return _toppingItemType; }
};
