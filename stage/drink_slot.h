#pragma once

#include "core/item_enums.h"
#include "core/item_manager.h"
#include "engine/ref.h"
#include "stage/drink_item.h"
#include "stage/station_slot.h"

// A drink or snack station: a drag on it takes a drink token from the pool; a counter
// slot whose order holds the drink takes it, anything else sends it back.
class DrinkSlot : public StationSlot<DrinkSlot, DrinkItem> {
 public:
  // The drink being dragged from any drink station; the counter slot that takes it clears it.
  static inline engine::Ref<DrinkItem> _drinkBeingDragged;

  // _foodType: drink index + 16.
  DRINK_ITEM _drinkItemType = DRINK_ITEM::TEMPE_MENDOAN;

 private:
  friend StationSlot;
  static constexpr const char* kGrabSound = "sfxIngameGlassGrab";
  static constexpr const char* kReturnSound = "sfxIngameGlassReturn";
  static engine::Ref<DrinkItem>& Dragged() { return _drinkBeingDragged; }
  static const engine::Template<DrinkItem>* TokenTemplate(const ItemManager& catalog) {
    return catalog._drinkItem;
  }
  DRINK_ITEM ItemType() const { return _drinkItemType; }
};
