#include "stage/drag_handeler.h"

#include "engine/log.h"
#include "stage/kitchen_drag.h"

void DragHandeler::OnBeginDrag(const engine::PointerEventData&) {
  engine::Log::Info("Drag");
  itemBeingDragged = &gameObject();
  _homeParent = transform().parent();
  transform().SetParent(KitchenDrag::DragContainer(), true);
  _startPosition = transform().position();
  _startParent = transform().parent();
  if (engine::Image* image = GetComponent<engine::Image>()) image->raycastTarget = false;
}

void DragHandeler::OnDrag(const engine::PointerEventData& eventData) {
  engine::Log::Info("~OnDrag");
  transform().SetPosition(KitchenDrag::PointerWorld(eventData, transform().position().z));
}

void DragHandeler::OnEndDrag(const engine::PointerEventData&) {
  engine::Log::Info("Droped");
  itemBeingDragged = nullptr;
  if (engine::Image* image = GetComponent<engine::Image>()) image->raycastTarget = true;
  // Still under the drag container: no slot took it. It goes home too, so the container is
  // left empty (a stage start clears whatever stays there).
  if (transform().parent() == _startParent.Get()) {
    transform().SetPosition(_startPosition);
    transform().SetParent(_homeParent.Get(), true);
  }
}
