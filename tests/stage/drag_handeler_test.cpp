// The plain draggable object and the drop slot that holds one item.
#include "stage/drag_handeler.h"

#include <string>

#include "core/slot.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "tests/stage/kitchen_scene.h"

namespace {

// Only EmptySlot leads to adoption; both other targets must send the item back to its shelf.
enum class DropOn { EmptySlot, TakenSlot, Nothing };

struct DropCase {
  const char* name;
  DropOn target;
  bool adopted;
};

// Adds its own small set of objects to the running kitchen: an item on a shelf, a free slot and a
// slot that already holds a child.
class DragHandelerTest : public test::KitchenSceneTest,
                         public testing::WithParamInterface<DropCase> {
 protected:
  void SetUp() override {
    StartStage();
    shelf = world.Create("Shelf");
    item = Square("Item", shelf, -5.8f, 1.8f);
    item->AddComponent<DragHandeler>();
    emptySlot = Square("EmptySlot", nullptr, -4.0f, 1.8f);
    emptySlot->AddComponent<::Slot>();
    takenSlot = Square("TakenSlot", nullptr, -2.5f, 1.8f);
    takenSlot->AddComponent<::Slot>();
    // The occupant lies exactly over its slot, so its picture stops catching hits; otherwise the
    // pointer would meet the occupant instead of the slot under test.
    Square("Occupant", takenSlot, -2.5f, 1.8f)->GetComponent<engine::Image>()->raycastTarget =
        false;
    world.StepFrames(1);
  }

  engine::GameObject* Square(const char* name, engine::GameObject* parent, float x, float y) {
    engine::GameObject* go = world.Create(name, parent);
    go->transform().SetPosition(engine::Vector3{x, y, 0.0f});
    go->SetRectSize(engine::Vector2{0.8f, 0.8f});
    go->AddComponent<engine::Image>();
    return go;
  }

  engine::GameObject* shelf = nullptr;
  engine::GameObject* item = nullptr;
  engine::GameObject* emptySlot = nullptr;
  engine::GameObject* takenSlot = nullptr;
};

TEST_P(DragHandelerTest, AnEmptySlotAdoptsTheItemAndAnythingElseSendsItHome) {
  const DropCase& c = GetParam();
  // Taken before the drag, since a refused drop must bring the item back to exactly this point.
  const engine::Vector3 home = item->transform().position();
  switch (c.target) {
    case DropOn::EmptySlot:
      Drag(item, emptySlot);
      break;
    case DropOn::TakenSlot:
      Drag(item, takenSlot);
      break;
    case DropOn::Nothing:
      DragToPoint(item, -5.8f, 0.5f);
      break;
  }
  // Whatever the outcome, a finished drag has to release the shared reference and let the item
  // catch hits again, or it could not be picked up a second time.
  EXPECT_FALSE(DragHandeler::itemBeingDragged);
  EXPECT_TRUE(item->GetComponent<engine::Image>()->raycastTarget);
  if (c.adopted) {
    EXPECT_EQ(item->transform().parent(), &emptySlot->transform());
  } else {
    // Parent and position are checked separately, because an item put back under the shelf could
    // still lie where it was dropped.
    EXPECT_EQ(item->transform().parent(), &shelf->transform());
    EXPECT_EQ(item->transform().position(), home);
  }
  // The next stage start clears the drag container; the item is not in it.
  const engine::Ref<engine::GameObject> kept = item;
  StartStage();
  // The Ref turns false if its object is destroyed, which the raw item pointer could not show.
  EXPECT_TRUE(kept) << "the stage start removed it";
}

INSTANTIATE_TEST_SUITE_P(Drops, DragHandelerTest,
                         testing::Values(DropCase{"EmptySlot", DropOn::EmptySlot, true},
                                         DropCase{"TakenSlot", DropOn::TakenSlot, false},
                                         DropCase{"Nothing", DropOn::Nothing, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
