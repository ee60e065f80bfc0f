#include "engine/event_system.h"

#include "engine/scene.h"

namespace engine {

void EventSystem::Process(Scene& scene) {
  keysDown_ = 0;
  std::swap(queue_, work_);
  for (const Queued& e : work_) {
    switch (e.type) {
      case Type::Down: Down(scene, e.pointerId, e.position); break;
      case Type::Move: Move(scene, e.pointerId, e.position); break;
      case Type::Up: Up(scene, e.pointerId, e.position); break;
      case Type::Key: keysDown_ |= 1u << static_cast<unsigned>(e.key); break;
    }
  }
  work_.clear();
}

bool EventSystem::GetKeyDown(KeyCode key) const {
  return (keysDown_ & (1u << static_cast<unsigned>(key))) != 0;
}

void EventSystem::Down(Scene&, int, Vector2) {}
void EventSystem::Move(Scene&, int, Vector2) {}
void EventSystem::Up(Scene&, int, Vector2) {}
void EventSystem::CancelDrag(Scene&) {}
void EventSystem::Fill(PointerEventData&) const {}
void EventSystem::Reset() {}

}  // namespace engine
