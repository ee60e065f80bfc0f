#pragma once

#include <vector>

#include "engine/action.h"
#include "engine/component.h"
#include "engine/pointer.h"

namespace engine {

// Listeners of a button press, called in the order added.
class ActionList {
 public:
  void AddListener(Action listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  // Listeners added while it runs are called from the next Invoke.
  void Invoke();

 private:
  std::vector<Action> listeners_;
};

// Clicks come from the pointer system; it needs a raycast target (an Image) on its object
// or its children. A button that is not interactable (itself, or through a canvas group
// above it) still takes the click but does nothing.
class Button final : public Component, public IPointerClickHandler {
 public:
  ActionList onClick;
  bool interactable = true;

  bool IsInteractable() const;  // own flag and every enclosing canvas group
  void OnPointerClick(const PointerEventData& eventData) override;
  // Same as a click from the pointer (tests, keyboard shortcuts).
  void Press();
};

}  // namespace engine
