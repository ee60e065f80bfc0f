#pragma once

#include "core/item_manager.h"
#include "stage/upgrade_picture.h"
#include "stage/upgrade_sprite.h"

// A drink station's picture: drink index d = _id (level row d + 3e, set d + 10e).
class DrinkUpgradeSprite : public UpgradeSprite<DrinkUpgradeSprite> {
 public:
  static UpgradePicture::Source SourceOf(const ItemManager* catalog, int id, int e) {
    return UpgradePicture::Drink(catalog, id, e);
  }
};
