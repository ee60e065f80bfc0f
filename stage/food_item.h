#pragma once

#include "core/item_enums.h"
#include "engine/component.h"
#include "engine/pointer.h"
#include "engine/ref.h"
#include "engine/ui.h"

// The base-food token: one portion from the pot while the player drags it to a dish.
// The pot moves it; the token never catches pointer hits, so a drop lands on what lies
// under the pointer.
class FoodItem : public engine::Component, public engine::IBeginDragHandler {
 public:
  FOOD_TYPE _itemType = FOOD_TYPE::CEKER_AYAM;
  engine::Ref<engine::Image> _image;

  // A base-food portion of episode `id`: food type MORQUEL and the episode's spoon picture.
  void SetUpBase(int id);

  void OnBeginDrag(const engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void Start() override;
};
