#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/pointer.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "engine/ui.h"

// Makes any scene object with an image draggable: it follows the pointer under the drag
// container and goes back where it was, under its own parent, unless a drop slot adopted it.
class DragHandeler : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  static inline engine::Ref<engine::GameObject> itemBeingDragged;

  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnEndDrag(const engine::PointerEventData& eventData) override;

 private:
  engine::Vector3 _startPosition{};
  engine::Ref<engine::Transform> _startParent;
  engine::Ref<engine::Transform> _homeParent;
};
