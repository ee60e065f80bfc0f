#pragma once

#include "engine/math.h"

namespace engine {

class EventSystem;
class GameObject;
class Scene;

// What a pointer handler learns. Positions are screen pixels of the 1280x720 reference, y down.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position{};
  Vector2 delta{};
  Vector2 pressPosition{};
  GameObject* pointerPress = nullptr;  // object that took the press (click handler)
  GameObject* pointerDrag = nullptr;   // drag source under way, if any
  bool dragging = false;

  // Topmost raycast target under the pointer. A press and a release have looked already; while
  // a drag moves, it is looked up when a handler first asks (a look tests every target).
  GameObject* pointerCurrentRaycast() const;

 private:
  friend class EventSystem;
  mutable GameObject* currentRaycast_ = nullptr;
  mutable const Scene* raycastOwed_ = nullptr;  // the scene to look in, until looked
};

// Handler interfaces: a component inherits the ones it needs and overrides their one method.
#define ENGINE_POINTER_HANDLER(Interface, Method)                               \
  class Interface {                                                             \
   public:                                                                      \
    virtual ~Interface() = default;                                             \
    virtual void Method(const PointerEventData& eventData) { (void)eventData; } \
  };

ENGINE_POINTER_HANDLER(IPointerDownHandler, OnPointerDown)
ENGINE_POINTER_HANDLER(IPointerUpHandler, OnPointerUp)
ENGINE_POINTER_HANDLER(IPointerClickHandler, OnPointerClick)
ENGINE_POINTER_HANDLER(IBeginDragHandler, OnBeginDrag)
ENGINE_POINTER_HANDLER(IDragHandler, OnDrag)
ENGINE_POINTER_HANDLER(IEndDragHandler, OnEndDrag)
ENGINE_POINTER_HANDLER(IDropHandler, OnDrop)

#undef ENGINE_POINTER_HANDLER

}  // namespace engine
