#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/game_data_manager.h"
#include "core/item_manager.h"
#include "engine/ui.h"

// The upgrade picture rule shared by the stations and their tokens: the set's picture for
// the saved level, when the set exists and is available; otherwise the picture stays.
struct UpgradePicture {
  UpgradePicture() = delete;

  // The saved level at `index` of `levels`, or 0 when there is no such entry.
  static int LevelAt(const std::vector<int>& levels, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size()) return 0;
    return levels[static_cast<std::size_t>(index)];
  }

  // True when the picture changed.
  static bool Apply(engine::Image& image, const std::vector<UpgradeAbleServeItem>& sets,
                    int setIndex, int level) {
    std::string picture = ItemManager::UpgradePictureOf(sets, setIndex, level, image.sprite);
    if (picture == image.sprite) return false;
    image.sprite = std::move(picture);
    return true;
  }

  static const std::vector<int>* DrinkLevels() {
    GameDataManager* data = GameDataManager::Instance.Get();
    return data ? &data->_drinkUpgradeLevel : nullptr;
  }
  static const std::vector<int>* IngredientLevels() {
    GameDataManager* data = GameDataManager::Instance.Get();
    return data ? &data->_ingrediendtUpgradeLevel : nullptr;
  }
};
