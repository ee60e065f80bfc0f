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

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  using engine::IBeginDragHandler::OnBeginDrag;
  using engine::IDragHandler::OnDrag;
  using engine::IEndDragHandler::OnEndDrag;

 private:
  engine::Vector3 _startPosition{};
  engine::Ref<engine::Transform> _startParent;
  engine::Ref<engine::Transform> _homeParent;
};
