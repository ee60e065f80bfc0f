/*
 * Draws one pooled entry of an order, either a dish whose wanted toppings are switched on or a
 * drink whose picture follows its upgrade level. Both set-up paths make the entry opaque, and the
 * dish path also restarts the tweens below it. Animation events play the pop sound or hand the
 * entry back to the pool.
 */
#include "stage/item_request.h"

#include <cstddef>

#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "core/object_pool.h"
#include "engine/game_object.h"

namespace {

template <class List>
bool InRange(const List& list, int index) {
  return ItemIndexRules::InRange(list, index);
}

}  // namespace

void ItemRequest::ShowEntry() {
  if (auto* group = gameObject().GetComponent<engine::CanvasGroup>()) group->alpha = 1.0f;
}

void ItemRequest::SetUpEnableToppingImage(const std::vector<int>& requestList) {
  const ItemManager* catalog = ItemManager::Instance;
  // The default idBase of 99999 fails this test, so an entry without a base choice keeps the
  // picture it has.
  if (idBase <= 2 && catalog && InRange(catalog->_dishBaseSprites, idBase)) {
    if (engine::Image* base = baseImage.Get()) {
      base->sprite = catalog->_dishBaseSprites[static_cast<std::size_t>(idBase)];
    }
  }
  ShowEntry();
  for (std::size_t i = 0; i < _itemImageList.size(); ++i) {
    engine::Image* picture = _itemImageList[i].Get();
    if (!picture) continue;
    // A list of 1, 0, 1 over four pictures enables the first and third; the fourth lies past the
    // list and is switched off.
    const bool wanted = i < requestList.size() && requestList[i] == 1;
    picture->SetEnabled(wanted);
  }
  PlayAllAnimations(transform());
}

void ItemRequest::SetUpDrinkItemImage(FOOD_TYPE DrinkType) {
  ShowEntry();
  const ItemManager* catalog = ItemManager::Instance;
  if (!catalog) return;
  const int e = GameController::EpisodeSelectId;
  const int f = ItemIndexRules::ToFoodType(DrinkType);
  const int d = f - ItemIndexRules::DRINK_FOOD_TYPE_OFFSET;
  // The plain picture is looked up by food type, the upgrade set and its level by drink number, so
  // f and d must not be swapped.
  const int spriteIndex = ItemIndexRules::FoodPicture(f, e);
  const int setIndex = ItemIndexRules::DrinkPicture(d, e);
  const int levelIndex = ItemIndexRules::DrinkRow(d, e);

  const GameDataManager* data = GameDataManager::Instance;
  const int level = data && InRange(data->_drinkUpgradeLevel, levelIndex)
                        ? data->_drinkUpgradeLevel[static_cast<std::size_t>(levelIndex)]
                        : 0;
  const UpgradeAbleServeItem* set =
      InRange(catalog->_serveDrinkItemsUpgrades, setIndex)
          ? &catalog->_serveDrinkItemsUpgrades[static_cast<std::size_t>(setIndex)]
          : nullptr;
  // -1 stands for no upgrade picture and leaves the plain one showing; a value from 0 up implies
  // that set is not null, which the loop below relies on.
  const int pic =
      set && set->_isAvailable
          ? ItemIndexRules::UpgradePicture(level, static_cast<int>(set->_upgradeSprites.size()))
          : -1;

  for (const auto& ref : _itemImageList) {
    engine::Image* picture = ref.Get();
    if (!picture) continue;
    if (InRange(catalog->_foodSprites, spriteIndex)) {
      picture->sprite = catalog->_foodSprites[static_cast<std::size_t>(spriteIndex)];
    }
    if (pic >= 0) {
      picture->sprite = set->_upgradeSprites[static_cast<std::size_t>(pic)];
      picture->SetNativeSize();
    }
  }
}

// Walks the tree depth first below parent; tweens on parent itself are not restarted. Components
// are scanned one by one because an object can carry several tweens.
void ItemRequest::PlayAllAnimations(engine::Transform& parent) {
  for (int i = 0; i < parent.childCount(); ++i) {
    engine::Transform* child = parent.GetChild(i);
    if (!child) continue;
    engine::GameObject& go = child->gameObject();
    for (std::size_t c = 0; c < go.componentCount(); ++c) {
      if (auto* anim = dynamic_cast<engine::TweenAnimation*>(go.GetComponentAt(c)))
        anim->DORestart();
    }
    PlayAllAnimations(*child);
  }
}

void ItemRequest::RecycleThisItem() { ObjectPool::Recycle(this); }

void ItemRequest::PlayAudioFoodTopping() { AudioManager::Play("sfxPopFoodItemRequest"); }

void ItemRequest::PlayAudioFoodTopping(std::string_view audioSfx) {
  AudioManager::Play(std::string(audioSfx));
}

// Names must match exactly, case included; other events are ignored.
void ItemRequest::OnAnimationEvent(std::string_view handlerName) {
  if (handlerName == "RecycleThisItem") {
    RecycleThisItem();
  } else if (handlerName == "PlayAudioFoodTopping") {
    PlayAudioFoodTopping();
  }
}
