#pragma once

#include <string_view>
#include <vector>

#include "core/item_enums.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/tween_animation.h"
#include "engine/ui.h"

// One entry of an order bubble: a dish with its wanted toppings, or one drink.
class ItemRequest final : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> _itemImageList;
  engine::Ref<engine::TweenAnimation> tween;  // restarted when the entry is served
  engine::Ref<engine::Image> baseImage;
  int idBase = 99999;

  void SetUpEnableToppingImage(const std::vector<int>& requestList);
  void SetUpDrinkItemImage(FOOD_TYPE DrinkType);
  static void PlayAllAnimations(engine::Transform& parent);
  void RecycleThisItem();
  void PlayAudioFoodTopping();
  void PlayAudioFoodTopping(std::string_view audioSfx);

 protected:
  void OnAnimationEvent(std::string_view handlerName) override;

 private:
  void ShowEntry();
};
