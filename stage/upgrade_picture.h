#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_data_manager.h"
#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "engine/ui.h"

// The upgrade picture rule shared by the stations and their tokens: the set's picture for
// the saved level, when the set exists and is available; otherwise the picture stays.
struct UpgradePicture {
  UpgradePicture() = delete;

  // Where a picture's upgrade comes from: the saved level at `levelIndex` of `levels`
  // (null without saved progress) and the set at `setIndex` of `sets` (null without a
  // catalog).
  struct Source {
    const std::vector<int>* levels;
    int levelIndex;
    const std::vector<UpgradeAbleServeItem>* sets;
    int setIndex;
  };

  // Drink d's station and token: level row d + 3e, set d + 10e.
  static Source Drink(const ItemManager* catalog, int d, int e) {
    return {DrinkLevels(), ItemIndexRules::DrinkRow(d, e),
            catalog ? &catalog->_serveDrinkItemsUpgrades : nullptr,
            ItemIndexRules::DrinkPicture(d, e)};
  }
  // Topping station k: level row k + 11e, set k + 20e.
  static Source ToppingStation(const ItemManager* catalog, int k, int e) {
    return {IngredientLevels(), ItemIndexRules::ToppingStationLevel(k, e),
            catalog ? &catalog->_serveItemsUpgrades : nullptr,
            ItemIndexRules::ToppingUpgradeSet(k, e)};
  }
  // The one topping whose token changes with its upgrades.
  static Source UpgradedToppingToken(const ItemManager* catalog, int e) {
    return {IngredientLevels(), ItemIndexRules::UpgradedToppingTokenLevel(e),
            catalog ? &catalog->_serveItemsUpgrades : nullptr,
            ItemIndexRules::UpgradedToppingTokenSet(e)};
  }

  // The saved level at `index` of `levels`, or 0 when there is no such entry.
  static int LevelAt(const std::vector<int>& levels, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size()) return 0;
    return levels[static_cast<std::size_t>(index)];
  }
  static int LevelOf(const Source& source) {
    return source.levels ? LevelAt(*source.levels, source.levelIndex) : 0;
  }

  // True when the picture changed.
  static bool Apply(engine::Image& image, const std::vector<UpgradeAbleServeItem>& sets,
                    int setIndex, int level) {
    // Asked at every drag and stage start: compared in place, copied only when it changes.
    const std::string_view picture =
        ItemManager::UpgradePictureView(sets, setIndex, level, image.sprite);
    if (picture == image.sprite) return false;
    image.sprite.assign(picture);
    return true;
  }
  static bool Apply(engine::Image& image, const Source& source) {
    return source.sets && Apply(image, *source.sets, source.setIndex, LevelOf(source));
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
