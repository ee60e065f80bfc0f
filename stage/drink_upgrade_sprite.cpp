/*
 * Sets a drink station's picture from its upgrade level whenever the game start event arrives
 * while the component is enabled.
 */
#include "stage/drink_upgrade_sprite.h"

#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/item_index_rules.h"
#include "stage/upgrade_picture.h"

void DrinkUpgradeSprite::OnEnable() {
  EventManager::onGameStartEvent.Add<&DrinkUpgradeSprite::OnGameStart>(this);
}

void DrinkUpgradeSprite::OnDisable() {
  EventManager::onGameStartEvent.Remove<&DrinkUpgradeSprite::OnGameStart>(this);
}

void DrinkUpgradeSprite::OnGameStart() {
  const int e = GameController::EpisodeSelectId;
  // Drink 1 in episode 2 reads level row 1 + 6 = 7, while its pictures come from set 1 + 20 = 21.
  _levelId = ItemIndexRules::DrinkRow(_id, e);
  const std::vector<int>* levels = UpgradePicture::DrinkLevels();
  // A missing level list counts as level 0.
  _curLevel = levels ? UpgradePicture::LevelAt(*levels, _levelId) : 0;
  const ItemManager* catalog = ItemManager::Instance;
  engine::Image* image = _image.Get();
  if (!catalog || !image) return;
  UpgradePicture::Apply(*image, catalog->_serveDrinkItemsUpgrades,
                        ItemIndexRules::DrinkPicture(_id, e), _curLevel);
}
