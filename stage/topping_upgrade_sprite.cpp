/*
 * Shows a topping station's upgrade picture when a game starts, listening for that event only
 * between OnEnable and OnDisable.
 */
#include "stage/topping_upgrade_sprite.h"

#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/item_index_rules.h"
#include "stage/upgrade_picture.h"

void ToppingUpgradeSprite::OnEnable() {
  EventManager::onGameStartEvent.Add<&ToppingUpgradeSprite::OnGameStart>(this);
}

void ToppingUpgradeSprite::OnDisable() {
  EventManager::onGameStartEvent.Remove<&ToppingUpgradeSprite::OnGameStart>(this);
}

void ToppingUpgradeSprite::OnGameStart() {
  const int e = GameController::EpisodeSelectId;
  // With _id 2 in episode 1, the level row is 2 + 11 = 13.
  _levelId = ItemIndexRules::ToppingStationLevel(_id, e);
  const std::vector<int>* levels = UpgradePicture::IngredientLevels();
  _curLevel = levels ? UpgradePicture::LevelAt(*levels, _levelId) : 0;
  const ItemManager* catalog = ItemManager::Instance;
  engine::Image* image = _image.Get();
  // The level fields are already updated, so a missing catalog or image only leaves the picture as
  // it was.
  if (!catalog || !image) return;
  UpgradePicture::Apply(*image, catalog->_serveItemsUpgrades,
                        ItemIndexRules::ToppingUpgradeSet(_id, e), _curLevel);
}
