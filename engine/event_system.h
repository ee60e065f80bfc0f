#pragma once

#include <cstdint>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/pointer.h"

namespace engine {

class GameObject;
class Scene;

// Turns injected pointer and key events into handler calls, at the input phase.
class EventSystem {
 public:
  enum class Type : std::uint8_t { Down, Move, Up, Key };
  struct Queued {
    Type type;
    int pointerId;
    Vector2 position;
    KeyCode key;
  };

  EventSystem() {
    queue_.reserve(64);
    work_.reserve(64);
  }

  void Enqueue(const Queued& e) { queue_.push_back(e); }
  // Inline: most frames bring no input, and then only the keys of the last one are let go.
  void Process(Scene& scene) {
    keysDown_ = 0;
    if (!queue_.empty()) ProcessQueue(scene);
  }
  void CancelDrag(Scene& scene);
  bool GetKeyDown(KeyCode key) const;

  bool pointerDown() const { return down_; }
  bool dragging() const { return dragging_; }
  Vector2 position() const { return position_; }

 private:
  void ProcessQueue(Scene& scene);
  void Down(Scene& scene, int id, Vector2 pos);
  void Move(Scene& scene, int id, Vector2 pos);
  void Up(Scene& scene, int id, Vector2 pos);
  void Fill(PointerEventData& data, const Scene& scene) const;
  void Reset();

  std::vector<Queued> queue_;
  std::vector<Queued> work_;
  std::uint32_t keysDown_ = 0;
  bool down_ = false;
  bool dragging_ = false;
  bool clickEligible_ = false;
  int pointerId_ = 0;
  Vector2 position_{};
  Vector2 pressPosition_{};
  Vector2 delta_{};
  ObjectId pressTarget_{};   // raycast hit at press
  ObjectId downHandler_{};   // took OnPointerDown
  ObjectId clickHandler_{};  // would take the click
  ObjectId dragHandler_{};   // drag source
  ObjectId currentRaycast_{};
  bool raycastOwed_ = false;  // moved since the last look: currentRaycast_ is out of date
};

}  // namespace engine
