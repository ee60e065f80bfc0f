#include "core/inventory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/slot.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/pointer.h"
#include "engine/text.h"
#include "tests/support/world.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Something the player picks up and drops; it stays where it is while dragged. One that
// vanishes when picked up leaves the drop without a dragged item.
class Pickable : public engine::Component, public engine::IBeginDragHandler {
 public:
  bool vanishes = false;
  void OnBeginDrag(const engine::PointerEventData&) override {
    if (vanishes) engine::Destroy(&gameObject());
  }
};

// An inventory over three slots in a row; its text is on the same object. Items lie below
// the row; every drop goes through a real pointer drag.
class InventoryTest : public test::WorldTest {
 protected:
  void SetUp() override {
    engine::GameObject* root = Square("inventory", nullptr, Vector2{0.0f, 2.5f});
    root->AddComponent<Pickable>();
    text = root->AddComponent<engine::Text>();
    engine::GameObject* row = world.Create("slots", root);
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* slot = Square("slot", row, Vector2{-2.0f + 2.0f * i, 0.0f});
      slots.push_back(slot->AddComponent<Slot>());
    }
    inventory = root->AddComponent<Inventory>();
    inventory->slots = &row->transform();
    inventory->inventoryText = text;
    world.StepFrames(1);  // Start
  }

  engine::GameObject* Square(const char* name, engine::GameObject* parent, Vector2 at) {
    engine::GameObject* go = world.Create(name, parent);
    go->transform().SetPosition(Vector3{at.x, at.y, 0.0f});
    go->SetRectSize(Vector2{1.0f, 1.0f});
    go->AddComponent<engine::Image>();
    return go;
  }

  engine::GameObject* Item(const char* name, float x) {
    engine::GameObject* item = Square(name, nullptr, Vector2{x, -2.5f});
    item->AddComponent<Pickable>();
    return item;
  }

  void Drop(engine::GameObject* item, Slot* on) { world.Drag(item, &on->gameObject()); }

  engine::Text* text = nullptr;
  Inventory* inventory = nullptr;
  std::vector<Slot*> slots;
};

TEST_F(InventoryTest, EmptySlotsShowOnlyTheSeparator) { EXPECT_EQ(text->text, " - "); }

TEST_F(InventoryTest, DropsFillEmptySlotsAndTheTextListsThemInSlotOrder) {
  engine::GameObject* apple = Item("apple", -2.0f);
  engine::GameObject* pear = Item("pear", 0.0f);
  engine::GameObject* plum = Item("plum", 2.0f);

  Drop(apple, slots[2]);
  EXPECT_EQ(slots[2]->item(), apple);
  EXPECT_EQ(text->text, " - apple - ");
  Drop(pear, slots[0]);
  EXPECT_EQ(text->text, " - pear - apple - ");
  // A taken slot keeps what it has.
  Drop(plum, slots[0]);
  EXPECT_EQ(slots[0]->item(), pear);
  EXPECT_EQ(plum->transform().parent(), nullptr);
  EXPECT_EQ(text->text, " - pear - apple - ");
}

TEST_F(InventoryTest, ADropWithoutADraggedItemOrOfAnAncestorChangesNothing) {
  engine::GameObject* ghost = Item("ghost", 0.0f);
  ghost->GetComponent<Pickable>()->vanishes = true;
  Drop(ghost, slots[1]);
  Drop(&inventory->gameObject(), slots[1]);
  EXPECT_EQ(slots[1]->item(), nullptr);
  EXPECT_EQ(inventory->transform().parent(), nullptr);
  EXPECT_EQ(text->text, " - ");
}

}  // namespace
