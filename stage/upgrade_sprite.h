#pragma once

#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/item_manager.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "stage/upgrade_picture.h"

// A station's picture: at every stage start it shows the upgrade picture of the saved level
// of station `_id`. `Kind::SourceOf(catalog, id, e)` says where that picture comes from.
template <class Kind>
class UpgradeSprite : public engine::Component {
 public:
  int _id = 0;
  int _levelId = 0;
  int _curLevel = 0;
  engine::Ref<engine::Image> _image;

 protected:
  void OnEnable() override {
    EventManager::onGameStartEvent.Add<&UpgradeSprite::OnGameStart>(this);
  }
  void OnDisable() override {
    EventManager::onGameStartEvent.Remove<&UpgradeSprite::OnGameStart>(this);
  }

 private:
  void OnGameStart() {
    const int e = GameController::EpisodeSelectId;
    const ItemManager* catalog = ItemManager::Instance;
    const UpgradePicture::Source source = Kind::SourceOf(catalog, _id, e);
    _levelId = source.levelIndex;
    _curLevel = UpgradePicture::LevelOf(source);
    engine::Image* image = _image.Get();
    if (!catalog || !image) return;
    UpgradePicture::Apply(*image, source);
  }
};
