#pragma once

#include "engine/math.h"
#include "engine/pointer.h"

namespace engine {
class Transform;
}  // namespace engine

// What every drag in the kitchen shares: the catalog's drag container, the pointer turned
// into a world point, and ending a drag that is still under way when a stage starts.
class KitchenDrag {
 public:
  KitchenDrag() = delete;

  // The catalog's drag container; null (and a warning) without a catalog.
  static engine::Transform* DragContainer();

  // The pointer's screen position as a world point by the main camera, at `depth`.
  static engine::Vector3 PointerWorld(const engine::PointerEventData& eventData, float depth);

  // A token, portion or dish is being dragged from the kitchen.
  static bool AnyDragUnderWay();

  // Ends such a drag now: its source's drag end runs, so the item goes back where it came
  // from and no drag reference outlives the stage that set it.
  static void EndDragUnderWay();
};
