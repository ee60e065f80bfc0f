#pragma once

#include "core/item_manager.h"
#include "stage/upgrade_picture.h"
#include "stage/upgrade_sprite.h"

// A topping station's picture: station k = _id (level row k + 11e, set k + 20e).
class ToppingUpgradeSprite : public UpgradeSprite<ToppingUpgradeSprite> {
 public:
  static UpgradePicture::Source SourceOf(const ItemManager* catalog, int id, int e) {
    return UpgradePicture::ToppingStation(catalog, id, e);
  }
};
