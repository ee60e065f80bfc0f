/*
 * Dresses the drink token that a station hands to the player's drag. SetUp records which drink it
 * is, puts the episode's base picture on the image, then lets CheckUpgradeImage replace it
 * according to the drink's upgrade level. Awake has to cache the image first: without it SetUp
 * still records the types but changes no picture.
 */
#include "stage/drink_item.h"

#include "core/game_controller.h"
#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "stage/upgrade_picture.h"

void DrinkItem::Awake() {
  _image = GetComponent<engine::Image>();
  // A token under the pointer would otherwise catch the drop itself and hide the slot beneath it.
  if (engine::Image* image = _image.Get()) image->raycastTarget = false;
}

void DrinkItem::Start() { transform().SetLocalScale(engine::Vector3::one()); }

void DrinkItem::SetUp(FOOD_TYPE itemType, DRINK_ITEM drinkItemType) {
  _itemType = itemType;
  _drinkItemType = drinkItemType;
  engine::Image* image = _image.Get();
  const ItemManager* catalog = ItemManager::Instance;
  if (!image || !catalog) return;
  const int e = GameController::EpisodeSelectId;
  const std::string& picture = ItemManager::PictureAt(
      catalog->_drinkSprites, ItemIndexRules::DrinkPicture(static_cast<int>(drinkItemType), e));
  if (!picture.empty()) {
    image->sprite = picture;
    image->SetNativeSize();
  }
  CheckUpgradeImage();
}

void DrinkItem::CheckUpgradeImage() {
  engine::Image* image = _image.Get();
  const ItemManager* catalog = ItemManager::Instance;
  const std::vector<int>* levels = UpgradePicture::DrinkLevels();
  if (!image || !catalog || !levels) return;
  const int e = GameController::EpisodeSelectId;
  const int d = static_cast<int>(_drinkItemType);
  // Levels and pictures are indexed differently: drink 2 in episode 1 reads level row 2 + 3 = 5
  // but picture set 2 + 10 = 12.
  const int level = UpgradePicture::LevelAt(*levels, ItemIndexRules::DrinkRow(d, e));
  if (UpgradePicture::Apply(*image, catalog->_serveDrinkItemsUpgrades,
                            ItemIndexRules::DrinkPicture(d, e), level)) {
    image->SetNativeSize();
  }
}

void DrinkItem::OnBeginDrag(const engine::PointerEventData&) {
  engine::Log::Info("Drink Item Dragged");
}
