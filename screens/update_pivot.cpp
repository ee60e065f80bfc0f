/*
 * Overwrites only y with the pivot's; without a pivot the object stays put.
 */
#include "screens/update_pivot.h"

void UpdatePivot::LateUpdate() {
  const engine::Transform* pivot = _pivot.Get();
  if (pivot == nullptr) return;
  engine::Vector3 at = transform().position();
  at.y = pivot->position().y;
  transform().SetPosition(at);
}
