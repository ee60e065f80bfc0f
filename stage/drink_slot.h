#pragma once

#include "core/item_enums.h"
#include "engine/component.h"
#include "engine/pointer.h"
#include "engine/ref.h"
#include "stage/drink_item.h"
#include "stage/station_drag.h"

// A drink or snack station: a drag on it takes a drink token from the pool; a counter
// slot whose order holds the drink takes it, anything else sends it back.
class DrinkSlot : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
 public:
  // The drink being dragged from any drink station; the counter slot that takes it clears it.
  static inline engine::Ref<DrinkItem> _drinkBeingDragged;

  FOOD_TYPE _foodType = FOOD_TYPE::MORQUEL_MANGKOK;  // drink index + 16
  DRINK_ITEM _drinkItemType = DRINK_ITEM::TEMPE_MENDOAN;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  using engine::IBeginDragHandler::OnBeginDrag;
  using engine::IDragHandler::OnDrag;
  using engine::IEndDragHandler::OnEndDrag;

 protected:
  void Awake() override;

 private:
  StationDrag<DrinkItem> _drag;
};
