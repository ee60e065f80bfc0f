/*
 * Rebuilds a label from the names of held items, at start and on each HasChanged call; children
 * without a Slot, or with an empty one, are skipped.
 */
#include "core/inventory.h"

#include <string>

#include "core/slot.h"
#include "engine/game_object.h"

void Inventory::Start() { HasChanged(); }

void Inventory::HasChanged() {
  std::string text = " - ";
  if (engine::Transform* root = slots.Get()) {
    for (int i = 0; i < root->childCount(); ++i) {
      Slot* slot = root->GetChild(i)->gameObject().GetComponent<Slot>();
      engine::GameObject* held = slot ? slot->item() : nullptr;
      if (held) text += held->name() + " - ";
    }
  }
  if (engine::Text* label = inventoryText.Get()) label->text = std::move(text);
}
