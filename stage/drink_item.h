#pragma once

#include <optional>
#include <string>

#include "core/item_enums.h"
#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "stage/station_token.h"
#include "stage/upgrade_picture.h"

// A drink or snack while the player drags it from its station to a customer. Its picture
// follows the drink's upgrades.
class DrinkItem : public StationToken<DrinkItem, DRINK_ITEM> {
 public:
  DRINK_ITEM _drinkItemType = DRINK_ITEM::TEMPE_MENDOAN;

 private:
  friend StationToken;
  static constexpr const char* kDraggedLine = "Drink Item Dragged";
  void SetItem(DRINK_ITEM item) { _drinkItemType = item; }
  const std::string& BasePicture(const ItemManager& catalog, DRINK_ITEM item, int e) const {
    return ItemManager::PictureAt(catalog._drinkSprites,
                                  ItemIndexRules::DrinkPicture(static_cast<int>(item), e));
  }
  std::optional<UpgradePicture::Source> Upgrade(const ItemManager& catalog, int e) const {
    return UpgradePicture::Drink(&catalog, static_cast<int>(_drinkItemType), e);
  }
};
