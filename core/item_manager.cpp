/*
 * Registers the item catalog, makes the pools for its dragged tokens and looks up pictures by
 * index or upgrade level. The list lookups check their index and fall back on an empty name or on
 * the picture the caller passed in.
 */
#include "core/item_manager.h"

#include <cstddef>

#include "core/object_pool.h"

namespace {

// Kept for the whole run because PictureAt returns a reference to it.
const std::string kNoPicture;

}  // namespace

void ItemManager::Awake() {
  Instance.Register(this);
  CreateTokenPools();
}

// The scene may wire the token templates after the catalog woke; making a pool twice keeps
// the first one, so doing it again here is harmless.
void ItemManager::Start() { CreateTokenPools(); }

void ItemManager::CreateTokenPools() {
  if (_toppingItem) ObjectPool::CreatePool(*_toppingItem);
  if (_drinkItem) ObjectPool::CreatePool(*_drinkItem);
  if (_foodItem) ObjectPool::CreatePool(*_foodItem);
}

const std::string& ItemManager::GetKaldu(int idBase, bool baseExist) const {
  // Needs no range check: DishOverlay gives only 0 to 3, and the array has four entries.
  return _kalduAyam[static_cast<std::size_t>(ItemIndexRules::DishOverlay(idBase, baseExist))];
}

const std::string& ItemManager::GetSayurLabu(int idBase, bool baseExist) const {
  return _sayurLabu[static_cast<std::size_t>(ItemIndexRules::DishOverlay(idBase, baseExist))];
}

const std::string& ItemManager::PictureAt(const std::vector<std::string>& pictures, int index) {
  return ItemIndexRules::InRange(pictures, index) ? pictures[static_cast<std::size_t>(index)]
                                                  : kNoPicture;
}

std::string ItemManager::UpgradePictureOf(const std::vector<UpgradeAbleServeItem>& sets,
                                          int setIndex, int level, std::string_view current) {
  return std::string(UpgradePictureView(sets, setIndex, level, current));
}

std::string_view ItemManager::UpgradePictureView(const std::vector<UpgradeAbleServeItem>& sets,
                                                 int setIndex, int level,
                                                 std::string_view current) {
  // The returned view points into the set or at the caller's text, so it lasts only while that
  // string is unchanged.
  if (!ItemIndexRules::InRange(sets, setIndex)) return current;
  const UpgradeAbleServeItem& set = sets[static_cast<std::size_t>(setIndex)];
  const int picture =
      ItemIndexRules::UpgradePicture(level, static_cast<int>(set._upgradeSprites.size()));
  // Tested before the cast below, where -1 would become a huge index. With three pictures, level 7
  // gives 1 and level 50 is held to 2.
  if (!set._isAvailable || picture < 0) return current;
  return set._upgradeSprites[static_cast<std::size_t>(picture)];
}
