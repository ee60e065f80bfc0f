/*
 * Dresses the base-food token with the episode's spoon picture. SetUpBase relies on the image
 * cached in Awake.
 */
#include "stage/food_item.h"

#include <string>

#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "engine/log.h"
#include "engine/transform.h"

void FoodItem::Awake() {
  _image = GetComponent<engine::Image>();
  if (engine::Image* image = _image.Get()) image->raycastTarget = false;
}

void FoodItem::Start() { transform().SetLocalScale(engine::Vector3::one()); }

void FoodItem::SetUpBase(int id) {
  // Set before the early returns, so the portion counts as MORQUEL even when no picture can be
  // shown.
  _itemType = FOOD_TYPE::MORQUEL;
  engine::Log::Info([&] { return "Base Spoons ID " + std::to_string(id); });
  engine::Image* image = _image.Get();
  const ItemManager* catalog = ItemManager::Instance;
  if (!image || !catalog) return;
  const std::string& picture =
      ItemManager::PictureAt(catalog->_baseSpoons, ItemIndexRules::BaseSpoonPicture(id));
  // The image keeps its former picture here, and the warning names the episode that lacks one.
  if (picture.empty()) {
    engine::Log::Warning("FoodItem: no base spoon picture for episode " + std::to_string(id));
    return;
  }
  image->sprite = picture;
  image->SetNativeSize();
}

void FoodItem::OnBeginDrag(const engine::PointerEventData&) {
  engine::Log::Info("Topping Item Dragged");
}
