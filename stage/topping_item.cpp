/*
 * Sets up a dragged topping in two layers: the base picture for its food type and the selected
 * episode, then the upgrade picture over it where one applies. SetUp needs the image that Awake
 * fetches, and it runs CheckUpgradeImage last so the upgrade is not overwritten by the base.
 */
#include "stage/topping_item.h"

#include "core/game_controller.h"
#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "stage/upgrade_picture.h"

void ToppingItem::Awake() {
  _image = GetComponent<engine::Image>();
  if (engine::Image* image = _image.Get()) image->raycastTarget = false;
}

void ToppingItem::Start() { transform().SetLocalScale(engine::Vector3::one()); }

void ToppingItem::SetUp(FOOD_TYPE itemType, TOPPING_FOOD_ITEM toppingItemType) {
  _itemType = itemType;
  _toppingItemType = toppingItemType;
  engine::Image* image = _image.Get();
  const ItemManager* catalog = ItemManager::Instance;
  // The item fields are already stored by now, so a missing image or catalog costs only the
  // picture.
  if (!image || !catalog) return;
  const int e = GameController::EpisodeSelectId;
  const std::string& picture = ItemManager::PictureAt(
      catalog->_foodSprites, ItemIndexRules::FoodPicture(static_cast<int>(itemType), e));
  // With no base picture the current sprite stays, and the upgrade check still runs.
  if (!picture.empty()) {
    image->sprite = picture;
    image->SetNativeSize();
  }
  CheckUpgradeImage();
}

void ToppingItem::CheckUpgradeImage() {
  // Only the one upgradable topping changes its token picture; the others keep their base.
  if (_itemType != ItemIndexRules::UPGRADED_TOPPING_TOKEN) return;
  engine::Image* image = _image.Get();
  const ItemManager* catalog = ItemManager::Instance;
  const std::vector<int>* levels = UpgradePicture::IngredientLevels();
  if (!image || !catalog || !levels) return;
  const int e = GameController::EpisodeSelectId;
  const int level = UpgradePicture::LevelAt(*levels, ItemIndexRules::UpgradedToppingTokenLevel(e));
  // The size is reset only when Apply reports success; otherwise the base picture keeps its size.
  if (UpgradePicture::Apply(*image, catalog->_serveItemsUpgrades,
                            ItemIndexRules::UpgradedToppingTokenSet(e), level)) {
    image->SetNativeSize();
  }
}

void ToppingItem::OnBeginDrag(const engine::PointerEventData&) {
  engine::Log::Info("Topping Item Dragged");
}
