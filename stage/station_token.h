#pragma once

#include <optional>
#include <string>

#include "core/game_controller.h"
#include "core/item_enums.h"
#include "core/item_manager.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/pointer.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "stage/upgrade_picture.h"

// A drink or topping while the player drags it from its station. The station moves it;
// the token never catches pointer hits. Set up as an item, it shows the item's picture from
// the catalog and then, where the kind has one, the upgrade picture of the saved level.
// The kinds differ only in what `Kind` names:
//   SetItem(item)                        keeps the item in the kind's own field
//   BasePicture(catalog, item, e)        the item's picture
//   Upgrade(catalog, e)                  where the upgrade picture comes from, if any
//   kDraggedLine                         the log line of a drag on the token itself
template <class Kind, class Item>
class StationToken : public engine::Component, public engine::IBeginDragHandler {
 public:
  FOOD_TYPE _itemType = FOOD_TYPE::CEKER_AYAM;
  engine::Ref<engine::Image> _image;

  void SetUp(FOOD_TYPE itemType, Item item) {
    _itemType = itemType;
    Kind& self = static_cast<Kind&>(*this);
    self.SetItem(item);
    engine::Image* image = _image.Get();
    const ItemManager* catalog = ItemManager::Instance;
    if (!image || !catalog) return;
    const std::string& picture = self.BasePicture(*catalog, item, GameController::EpisodeSelectId);
    if (!picture.empty()) {
      image->sprite = picture;
      image->SetNativeSize();
    }
    CheckUpgradeImage();
  }

  void CheckUpgradeImage() {
    engine::Image* image = _image.Get();
    const ItemManager* catalog = ItemManager::Instance;
    if (!image || !catalog) return;
    const std::optional<UpgradePicture::Source> source =
        static_cast<const Kind&>(*this).Upgrade(*catalog, GameController::EpisodeSelectId);
    if (!source || !source->levels) return;
    if (UpgradePicture::Apply(*image, *source)) image->SetNativeSize();
  }

  void OnBeginDrag(const engine::PointerEventData&) override {
    engine::Log::Info(Kind::kDraggedLine);
  }

 protected:
  void Awake() override {
    _image = GetComponent<engine::Image>();
    if (engine::Image* image = _image.Get()) image->raycastTarget = false;
  }
  void Start() override { transform().SetLocalScale(engine::Vector3::one()); }
};
