#include "core/inventory.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/slot.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/pointer.h"
#include "engine/scene.h"
#include "engine/text.h"

namespace {

// An inventory over three slots; its text is on the same object.
class InventoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* root = engine.scene().CreateObject("inventory");
    text = root->AddComponent<engine::Text>();
    engine::GameObject* row = engine.scene().CreateObject("slots", root);
    for (int i = 0; i < 3; ++i) {
      slots.push_back(engine.scene().CreateObject("slot", row)->AddComponent<Slot>());
    }
    inventory = root->AddComponent<Inventory>();
    inventory->slots = &row->transform();
    inventory->inventoryText = text;
    engine.StepFrames(1);  // Start
  }

  void Drop(engine::GameObject* item, Slot* on) {
    engine::PointerEventData data;
    data.pointerDrag = item;
    on->OnDrop(data);
  }

  engine::Engine engine;
  engine::Text* text = nullptr;
  Inventory* inventory = nullptr;
  std::vector<Slot*> slots;
};

TEST_F(InventoryTest, EmptySlotsShowOnlyTheSeparator) { EXPECT_EQ(text->text, " - "); }

TEST_F(InventoryTest, DropsFillEmptySlotsAndTheTextListsThemInSlotOrder) {
  engine::GameObject* apple = engine.scene().CreateObject("apple");
  engine::GameObject* pear = engine.scene().CreateObject("pear");
  engine::GameObject* plum = engine.scene().CreateObject("plum");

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
  Drop(nullptr, slots[1]);
  Drop(&inventory->gameObject(), slots[1]);
  EXPECT_EQ(slots[1]->item(), nullptr);
  EXPECT_EQ(text->text, " - ");
}

}  // namespace
