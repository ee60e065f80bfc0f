#include "screens/update_pivot.h"

void UpdatePivot::LateUpdate() {
  const engine::Transform* pivot = _pivot.Get();
  if (pivot == nullptr) return;
  engine::Transform& self = gameObject().transform();  // every frame: no call for it
  engine::Vector3 at = self.position();
  at.y = pivot->position().y;
  self.SetPosition(at);
}
