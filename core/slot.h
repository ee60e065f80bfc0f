#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/pointer.h"

// A drop area holding at most one item: the object of its first child.
class Slot : public engine::Component, public engine::IDropHandler {
 public:
  engine::GameObject* item() const;

  // An item dropped on an empty slot becomes its child; the nearest ancestor that answers
  // the has-changed notification hears of it.
  void OnDrop(const engine::PointerEventData& eventData) override;
};
