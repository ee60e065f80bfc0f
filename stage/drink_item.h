#pragma once

#include "core/item_enums.h"
#include "engine/component.h"
#include "engine/pointer.h"
#include "engine/ref.h"
#include "engine/ui.h"

// A drink or snack while the player drags it from its station to a customer. The station
// moves it; the token never catches pointer hits.
class DrinkItem : public engine::Component, public engine::IBeginDragHandler {
 public:
  FOOD_TYPE _itemType = FOOD_TYPE::CEKER_AYAM;
  DRINK_ITEM _drinkItemType = DRINK_ITEM::TEMPE_MENDOAN;
  engine::Ref<engine::Image> _image;

  void SetUp(FOOD_TYPE itemType, DRINK_ITEM drinkItemType);
  void CheckUpgradeImage();

  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  using engine::IBeginDragHandler::OnBeginDrag;

 protected:
  void Awake() override;
  void Start() override;
};
