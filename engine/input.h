#pragma once

#include "engine/math.h"

namespace engine {

enum class KeyCode { None, Escape, X, C, L, H, B, Space, Return, F2 };

// Injection (the test harness and the window front end) and per-frame queries.
// Injected events are processed at the input phase of the next frame, even at time scale 0.
// One pointer at a time: while one is down, events of other pointer ids are ignored.
class Input {
 public:
  static void PointerDown(Vector2 screen, int pointerId = 0);
  static void PointerMove(Vector2 screen, int pointerId = 0);
  static void PointerUp(Vector2 screen, int pointerId = 0);
  static void KeyDown(KeyCode key);

  // True during the frame whose input phase processed that key press.
  static bool GetKeyDown(KeyCode key);

  // Ends a drag under way now: the source's OnEndDrag runs, the pointer is released
  // (its later move/up events are ignored) and no click or drop follows.
  static void CancelDrag();

  static bool pointerDown();
  static bool dragging();
  static Vector2 pointerPosition();  // last known, screen pixels
  // Movement (screen pixels) after which a press becomes a drag.
  static constexpr float kDragThreshold = 10.0f;
};

}  // namespace engine
