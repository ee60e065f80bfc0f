/*
 * Runs the listeners of a button that is clicked or pressed from code, provided it is active,
 * enabled and interactable.
 */
#include "engine/button.h"

#include "engine/canvas_group.h"
#include "engine/game_object.h"

namespace engine {

void ActionList::Invoke() {
  const std::size_t n = listeners_.size();
  // The second bound ends the loop if a listener has emptied the list.
  for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
    Action a = listeners_[i];  // a listener may clear the list
    a();
  }
}

bool Button::IsInteractable() const {
  if (!interactable) return false;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (auto* g = t->gameObject().GetComponent<CanvasGroup>()) {
      // A disabled group doesn't block the button.
      if (g->enabled() && !g->interactable) return false;
    }
  }
  return true;
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
