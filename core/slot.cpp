#include "core/slot.h"

#include "core/i_has_changed.h"
#include "engine/transform.h"

engine::GameObject* Slot::item() const {
  engine::Transform& t = transform();
  return t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr;
}

void Slot::OnDrop(const engine::PointerEventData& eventData) {
  if (item()) return;  // taken: the dragged item goes back where it started
  // The draggable item drags itself, so the drag's object is the item being dragged.
  engine::GameObject* dragged = eventData.pointerDrag;
  if (!dragged || dragged == &gameObject()) return;
  // Never adopt an ancestor: that would make a loop in the tree.
  if (transform().IsChildOf(dragged->transform())) return;
  dragged->transform().SetParent(&transform());
  if (auto* listener = gameObject().GetComponentInParent<IHasChanged>()) listener->HasChanged();
}
