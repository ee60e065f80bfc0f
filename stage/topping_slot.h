#pragma once

#include "core/item_enums.h"
#include "engine/component.h"
#include "engine/pointer.h"
#include "engine/ref.h"
#include "stage/station_drag.h"
#include "stage/topping_item.h"

// A topping station: a drag on it takes a topping token from the pool; any dish on a
// serving desk takes it, anything else sends it back.
class ToppingSlot : public engine::Component,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
 public:
  // The topping being dragged from any topping station; the dish that takes it clears it.
  static inline engine::Ref<ToppingItem> _toppingBeingDragged;

  FOOD_TYPE _foodType = FOOD_TYPE::MORQUEL_MANGKOK;  // topping slot + 6
  TOPPING_FOOD_ITEM _toppingItemType = TOPPING_FOOD_ITEM::CEKER_AYAM;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  using engine::IBeginDragHandler::OnBeginDrag;
  using engine::IDragHandler::OnDrag;
  using engine::IEndDragHandler::OnEndDrag;

 protected:
  void Awake() override;

 private:
  StationDrag<ToppingItem> _drag;
};
