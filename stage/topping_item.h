#pragma once

#include "core/item_enums.h"
#include "engine/component.h"
#include "engine/pointer.h"
#include "engine/ref.h"
#include "engine/ui.h"

// A topping piece while the player drags it from its station to a dish. The station
// moves it; the token never catches pointer hits.
class ToppingItem : public engine::Component, public engine::IBeginDragHandler {
 public:
  FOOD_TYPE _itemType = FOOD_TYPE::CEKER_AYAM;
  TOPPING_FOOD_ITEM _toppingItemType = TOPPING_FOOD_ITEM::CEKER_AYAM;  // the dish's place
  engine::Ref<engine::Image> _image;

  void SetUp(FOOD_TYPE itemType, TOPPING_FOOD_ITEM toppingItemType);
  void CheckUpgradeImage();

  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  using engine::IBeginDragHandler::OnBeginDrag;

 protected:
  void Awake() override;
  void Start() override;
};
