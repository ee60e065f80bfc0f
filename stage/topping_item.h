#pragma once

#include <optional>
#include <string>

#include "core/item_enums.h"
#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "stage/station_token.h"
#include "stage/upgrade_picture.h"

// A topping piece while the player drags it from its station to a dish. Only the one
// upgradable topping changes its picture with its upgrades; the others keep their base.
class ToppingItem : public StationToken<ToppingItem, TOPPING_FOOD_ITEM> {
 public:
  TOPPING_FOOD_ITEM _toppingItemType = TOPPING_FOOD_ITEM::CEKER_AYAM;  // the dish's place

 private:
  friend StationToken;
  static constexpr const char* kDraggedLine = "Topping Item Dragged";
  void SetItem(TOPPING_FOOD_ITEM item) { _toppingItemType = item; }
  const std::string& BasePicture(const ItemManager& catalog, TOPPING_FOOD_ITEM, int e) const {
    return ItemManager::PictureAt(catalog._foodSprites,
                                  ItemIndexRules::FoodPicture(static_cast<int>(_itemType), e));
  }
  std::optional<UpgradePicture::Source> Upgrade(const ItemManager& catalog, int e) const {
    if (_itemType != ItemIndexRules::UPGRADED_TOPPING_TOKEN) return std::nullopt;
    return UpgradePicture::UpgradedToppingToken(&catalog, e);
  }
};
