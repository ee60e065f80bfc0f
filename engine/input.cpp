/*
 * Passes static input calls to the event system of the current engine. Injected events are only
 * queued until its next input phase, while queries and CancelDrag act on already processed state
 * at once. With no current engine, injections are dropped and queries return false or a default
 * position.
 */
#include "engine/input.h"

#include "engine/engine_impl.h"

namespace engine {

void Input::PointerDown(Vector2 screen, int pointerId) {
  if (Engine::Impl* im = CurrentImpl()) {
    im->events.Enqueue({EventSystem::Type::Down, pointerId, screen, KeyCode::None});
  }
}

void Input::PointerMove(Vector2 screen, int pointerId) {
  if (Engine::Impl* im = CurrentImpl()) {
    im->events.Enqueue({EventSystem::Type::Move, pointerId, screen, KeyCode::None});
  }
}

void Input::PointerUp(Vector2 screen, int pointerId) {
  if (Engine::Impl* im = CurrentImpl()) {
    im->events.Enqueue({EventSystem::Type::Up, pointerId, screen, KeyCode::None});
  }
}

void Input::KeyDown(KeyCode key) {
  if (Engine::Impl* im = CurrentImpl()) {
    im->events.Enqueue({EventSystem::Type::Key, 0, {}, key});
  }
}

bool Input::GetKeyDown(KeyCode key) {
  const Engine::Impl* im = CurrentImpl();
  return im && im->events.GetKeyDown(key);
}

// A press still waiting in the queue is not cancelled and will start normally.
void Input::CancelDrag() {
  if (Engine::Impl* im = CurrentImpl()) im->events.CancelDrag(im->self->scene());
}

bool Input::pointerDown() {
  const Engine::Impl* im = CurrentImpl();
  return im && im->events.pointerDown();
}

bool Input::dragging() {
  const Engine::Impl* im = CurrentImpl();
  return im && im->events.dragging();
}

// Moves are ignored while no pointer is down, so this keeps the last release point until the next
// press.
Vector2 Input::pointerPosition() {
  const Engine::Impl* im = CurrentImpl();
  return im ? im->events.position() : Vector2{};
}

}  // namespace engine
