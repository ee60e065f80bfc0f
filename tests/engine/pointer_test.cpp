/*
 * Feeds simulated presses, moves, releases and keys into the engine's input and checks which
 * handlers are called, and in what order. Handler components append "name:event" entries to the
 * log owned by the fixture, so an expected list fixes both the receiver and the sequence. Where a
 * test drives the input itself, it queues an event and then steps a frame to have it handled,
 * while Tap and Drag on the world do whole gestures. The log keeps growing through a test, so it
 * is cleared before a gesture whose full list matters.
 */
#include "engine/pointer.h"

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "tests/support/world.h"

namespace {

using engine::GameObject;
using engine::PointerEventData;
using engine::Vector2;
using Log = std::vector<std::string>;

// Takes all seven pointer events in one component, so an event missing from the log was not sent
// to this object. It borrows the log, which must outlive it.
struct Handler : engine::Component,
                 engine::IPointerDownHandler,
                 engine::IPointerUpHandler,
                 engine::IPointerClickHandler,
                 engine::IBeginDragHandler,
                 engine::IDragHandler,
                 engine::IEndDragHandler,
                 engine::IDropHandler {
  Log* out;
  explicit Handler(Log* o) : out(o) {}
  void Rec(const char* what) { out->push_back(gameObject().name() + ":" + what); }
  void OnPointerDown(const PointerEventData&) override { Rec("down"); }
  void OnPointerUp(const PointerEventData&) override { Rec("up"); }
  void OnPointerClick(const PointerEventData&) override { Rec("click"); }
  void OnBeginDrag(const PointerEventData&) override { Rec("begin"); }
  // A run of drag events on one object becomes a single entry, so the expected lists do not depend
  // on how many frames a drag takes.
  void OnDrag(const PointerEventData&) override {
    if (out->empty() || out->back() != gameObject().name() + ":drag") Rec("drag");
  }
  void OnEndDrag(const PointerEventData&) override { Rec("end"); }
  // The source is kept apart from the log, which names only the receiver. It stays null until
  // something is dropped here.
  void OnDrop(const PointerEventData& e) override {
    Rec("drop");
    dropSource = e.pointerDrag;
  }
  GameObject* dropSource = nullptr;
};

class PointerTest : public test::WorldTest {
 protected:
  Log log;
  // A raycast target of the given size at a world point, handling every pointer event.
  GameObject* Target(const char* name, Vector2 at, GameObject* parent = nullptr,
                     Vector2 size = {1.0f, 1.0f}) {
    GameObject* go = world.Create(name, parent);
    go->transform().SetPosition(at);
    go->SetRectSize(size);
    go->AddComponent<engine::Image>();
    go->AddComponent<Handler>(&log);
    return go;
  }
  // The log belongs to this class and is destroyed before the members of the base. Shutting the
  // world down here means that a handler called during the shutdown still has a log to write to.
  void TearDown() override { world.Shutdown(); }
};

TEST_F(PointerTest, TapClicksAndDragGivesNoClick) {
  GameObject* a = Target("a", {-2, 0});
  GameObject* b = Target("b", {2, 0});
  world.Tap(a);
  EXPECT_EQ(log, (Log{"a:down", "a:up", "a:click"}));
  log.clear();
  world.Drag(a, b);
  // The source gets its up first, then the target its drop, and the drag's end comes last, so a
  // drop handler runs while the source has not yet been told that the drag is over.
  EXPECT_EQ(log, (Log{"a:down", "a:begin", "a:drag", "a:up", "b:drop", "a:end"}));
  EXPECT_EQ(b->GetComponent<Handler>()->dropSource, a);
}

TEST_F(PointerTest, MovementUnderTheThresholdStaysATap) {
  GameObject* a = Target("a", {0, 0});
  const Vector2 p = test::World::ScreenPointOf(a);
  engine::Input::PointerDown(p);
  world.StepFrames(1);
  // The distance is taken from the constant, so the move stays at half the threshold whatever its
  // value. The release is at the same offset, so it adds no movement of its own.
  engine::Input::PointerMove(p + Vector2{engine::Input::kDragThreshold * 0.5f, 0});
  world.StepFrames(1);
  engine::Input::PointerUp(p + Vector2{engine::Input::kDragThreshold * 0.5f, 0});
  world.StepFrames(1);
  EXPECT_EQ(log, (Log{"a:down", "a:up", "a:click"}));
}

TEST_F(PointerTest, ReleaseOverNothingGivesOnlyTheDragEnd) {
  GameObject* a = Target("a", {-2, 0});
  world.DragToPoint(a, {3, 3});
  // With no target at the release point, no drop stands between the up and the end.
  EXPECT_EQ(log, (Log{"a:down", "a:begin", "a:drag", "a:up", "a:end"}));
}

// Hit testing picks the topmost target and walks up to the first object handling the event.
TEST_F(PointerTest, TopmostTargetWins) {
  GameObject* under = Target("under", {0, 0}, nullptr, {4, 4});
  GameObject* over = Target("over", {0, 0});  // later sibling: drawn on top
  world.Tap(over);
  EXPECT_EQ(log.back(), "over:click");

  // A child is above its parent; an image without handlers passes the event to its parent.
  log.clear();
  GameObject* plain = world.Create("plain", over);
  plain->SetRectSize({0.5f, 0.5f});
  plain->AddComponent<engine::Image>();
  world.Tap(plain);
  EXPECT_EQ(log.back(), "over:click");

  // Inactive objects and targets switched off never hit.
  log.clear();
  // Hiding over hides its child plain too, which leaves under as the only target at that point.
  over->SetActive(false);
  world.Tap(under);
  EXPECT_EQ(log.back(), "under:click");
  over->SetActive(true);
  over->GetComponent<engine::Image>()->raycastTarget = false;
  // The child has to be switched off as well: its image would still catch the tap and pass it up
  // to over.
  plain->GetComponent<engine::Image>()->raycastTarget = false;
  log.clear();
  world.Tap(under);
  EXPECT_EQ(log.back(), "under:click");
}

TEST_F(PointerTest, CanvasGroupThatBlocksNoRaycastsCoversItsWholeSubtree) {
  Target("under", {0, 0}, nullptr, {4, 4});
  GameObject* panel = world.Create("panel");
  // An object without a group sits between the panel and the button, so the setting has to reach
  // down more than one level.
  GameObject* inner = world.Create("inner", panel);
  GameObject* button = Target("button", {0, 0}, inner);
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts = false;
  // The tap is aimed at the button but lands on under, which is four units wide at the same place.
  // Once the group blocks again, the button is on top.
  world.Tap(button);
  EXPECT_EQ(log.back(), "under:click");
  group->blocksRaycasts = true;
  world.Tap(button);
  EXPECT_EQ(log.back(), "button:click");
}

TEST_F(PointerTest, ASecondPointerIsIgnoredWhileOneIsDown) {
  GameObject* a = Target("a", {-2, 0});
  GameObject* b = Target("b", {2, 0});
  const Vector2 pa = test::World::ScreenPointOf(a);
  const Vector2 pb = test::World::ScreenPointOf(b);
  engine::Input::PointerDown(pa, 0);
  world.StepFrames(1);
  // Pointer 1 presses, moves and lifts within one frame while pointer 0 is held. Nothing is logged
  // for b, and the press on a still ends as a click.
  engine::Input::PointerDown(pb, 1);
  engine::Input::PointerMove(pb + Vector2{40, 0}, 1);
  engine::Input::PointerUp(pb, 1);
  world.StepFrames(1);
  engine::Input::PointerUp(pa, 0);
  world.StepFrames(1);
  EXPECT_EQ(log, (Log{"a:down", "a:up", "a:click"}));
}

TEST_F(PointerTest, InputRunsAtTimeScaleZero) {
  GameObject* a = Target("a", {0, 0});
  engine::Time::SetTimeScale(0.0f);
  world.Tap(a);
  EXPECT_EQ(log.back(), "a:click");
}

TEST_F(PointerTest, CancelDragEndsTheDragAndSwallowsTheRelease) {
  GameObject* a = Target("a", {-2, 0});
  GameObject* b = Target("b", {2, 0});
  const Vector2 pa = test::World::ScreenPointOf(a);
  engine::Input::PointerDown(pa);
  world.StepFrames(1);
  engine::Input::PointerMove(pa + Vector2{50, 0});
  world.StepFrames(1);
  engine::Input::CancelDrag();
  // The drag is over as soon as the call returns, with no frame in between. The release over b
  // then adds no up, click or drop.
  EXPECT_FALSE(engine::Input::dragging());
  engine::Input::PointerUp(test::World::ScreenPointOf(b));
  world.StepFrames(1);
  EXPECT_EQ(log, (Log{"a:down", "a:begin", "a:drag", "a:end"}));
}

// A drag source that notes what lies under the pointer at each of its drag events.
struct UnderPointer : engine::Component, engine::IBeginDragHandler, engine::IDragHandler {
  std::vector<GameObject*> seen;
  void OnBeginDrag(const PointerEventData& e) override {
    seen.push_back(e.pointerCurrentRaycast());
  }
  void OnDrag(const PointerEventData& e) override {
    GameObject* first = e.pointerCurrentRaycast();
    EXPECT_EQ(e.pointerCurrentRaycast(), first);  // asked again: the same answer
    seen.push_back(first);
  }
};

TEST_F(PointerTest, DragHandlersSeeWhatIsUnderThePointerWhereItIsNow) {
  GameObject* src = world.Create("src");
  src->transform().SetPosition({-3, 0});
  src->SetRectSize({1, 1});
  src->AddComponent<engine::Image>();
  auto* watcher = src->AddComponent<UnderPointer>();
  GameObject* b = Target("b", {2, 0});
  const Vector2 ps = test::World::ScreenPointOf(src);
  engine::Input::PointerDown(ps);
  world.StepFrames(1);
  engine::Input::PointerMove(test::World::ScreenPointOf(b));  // begins the drag over b
  world.StepFrames(1);
  // The camera shows 100 pixels to the unit, so 200 pixels are two units, well clear of b, which
  // is one unit high.
  engine::Input::PointerMove(test::World::ScreenPointOf(b) + Vector2{0, 200});  // over nothing
  world.StepFrames(1);
  GameObject* late = Target("late", {0, 3});  // made while the drag goes on
  engine::Input::PointerMove(test::World::ScreenPointOf(late));
  world.StepFrames(1);
  engine::Input::PointerMove(ps);
  world.StepFrames(1);
  engine::Input::PointerUp(ps);
  world.StepFrames(1);
  // The first move gives two entries, one from the begin and one from the drag that follows it.
  // The others give one each: nothing, the object made during the drag, and at last the source
  // itself, which is hit like any other target. The release adds none.
  EXPECT_EQ(watcher->seen, (std::vector<GameObject*>{b, b, nullptr, late, src}));
}

// A handler made in the room of a destroyed one (the same id slot, another class) gets the
// next drag itself: nothing of the old one's handling is used again.
TEST_F(PointerTest, AHandlerMadeWhereADestroyedOneWasGetsTheNextDrag) {
  GameObject* a = Target("a", {-2, 0});
  GameObject* b = Target("b", {2, 0});
  world.Drag(a, b);
  // The id is read before the destroy, as the component is gone once the next frame has run.
  const engine::ObjectId old = a->GetComponent<Handler>()->objectId();
  engine::Destroy(a->GetComponent<Handler>());
  // The destroy takes effect in this frame. Without it the old handler would still hold its slot
  // and the new one could not take it over.
  world.StepFrames(1);
  auto* watcher = a->AddComponent<UnderPointer>();
  EXPECT_EQ(watcher->objectId().index, old.index);  // the room it reuses
  log.clear();
  world.Drag(a, b);
  EXPECT_FALSE(watcher->seen.empty());
  // The new component handles only the begin and the drag, so a logs no down, up or end. An "a:"
  // entry would mean that the destroyed handler had been called.
  EXPECT_EQ(log, (Log{"b:drop"}));
}

TEST_F(PointerTest, ButtonClicksOnlyWhenInteractable) {
  GameObject* go = world.Create("button");
  go->SetRectSize({1, 1});
  go->AddComponent<engine::Image>();
  auto* button = go->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  world.Tap(go);
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  world.Tap(go);
  // The button's own flag is set back first, so that the last tap can be refused only because of
  // the group on the parent.
  button->interactable = true;
  GameObject* parent = world.Create("group");
  go->transform().SetParent(&parent->transform());
  parent->AddComponent<engine::CanvasGroup>()->interactable = false;
  world.Tap(go);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, KeysAreDownForOneFrame) {
  engine::Input::KeyDown(engine::KeyCode::Escape);
  world.StepFrames(1);
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::X));
  // The key counts as down after the step that takes it in, and the next step clears it without
  // any key-up being sent.
  world.StepFrames(1);
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
}

// The 1280 by 720 screen covers 12.8 by 7.2 units around the origin, with y turned over: pixel (0,
// 0) gives x = (0 - 640) / 100 = -6.4 and y = (360 - 0) / 100 = 3.6. The z value passes through
// unchanged both ways.
TEST(CameraTest, ScreenAndWorldMeetAtTheReferenceCorners) {
  const engine::Camera& cam = engine::Camera::main();
  EXPECT_EQ(cam.ScreenToWorldPoint({0, 0, 5}), (engine::Vector3{-6.4f, 3.6f, 5}));
  EXPECT_EQ(cam.ScreenToWorldPoint({1280, 720, 0}), (engine::Vector3{6.4f, -3.6f, 0}));
  EXPECT_EQ(cam.WorldToScreenPoint({0, 0, 2}), (engine::Vector3{640, 360, 2}));
}

}  // namespace
