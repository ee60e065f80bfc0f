// The tutorial's hand on the engine's clock: what each step lets the player touch, what the
// hand carries and where it goes, its 4 s loop, and what a stage start puts back.
#include "screens/ui_tutorial.h"

#include <gtest/gtest.h>

#include <string>

#include "core/event_manager.h"
#include "core/game_controller.h"
#include "engine/scene.h"
#include "screens/tutorial_hand.h"
#include "tests/support/game_statics.h"
#include "tests/support/world.h"

namespace {

using engine::Vector3;

// Builds the tutorial's stations, its hand and an animator without the real scene, then calls one
// step at a time and moves the clock on. Results are read from the stations' raycast flags, the
// hand's x, its animator state and the fields of the tutorial. Stations and places each have their
// own x, so the hand's x alone tells where it stands. Timed checks go through At, which counts
// frames from the start of the current step and needs _since set to 0 when a test begins another
// one.
class TutorialTest : public test::WorldTest {
 protected:
  void SetUp() override {
    test::ResetGameStatics();
    engine::BuildScope scope(world.scene());
    pot = Station("Pot", {-5.0f, -2.0f, 0.0f});
    broth = Station("Broth", {1.0f, -1.5f, 0.0f});
    sauce = Station("Sauce", {2.0f, -1.5f, 0.0f});
    chicken = Station("Chicken", {3.0f, -1.5f, 0.0f});
    bin = Station("Bin", {0.0f, -3.0f, 0.0f});
    pack = world.Create("TakeAwayDesk");
    bowl = &Place("BowlDesk", {-1.0f, -2.0f, 0.0f});
    customer = &Place("DropArea", {-3.0f, 0.5f, 0.0f});
    coin = &Place("Coin", {-2.5f, 0.0f, 0.0f});

    engine::GameObject* handGo = world.Create("Hand");
    hand = handGo->AddComponent<TutorialHand>();
    // The carried picture is a child of the hand, so it needs no position of its own.
    hand->_dragObjectImage = world.Create("Carried", handGo)->AddComponent<engine::Image>();
    anim = handGo->AddComponent<engine::Animator>();
    anim->AddState("Idle", 1.0f, true);
    anim->AddState("Drag", 1.0f, true);
    anim->AddState("EndDrag", 1.0f, true);
    anim->AddState("Tap", 1.0f, true);
    // No source state is named, and the drag loop needs these triggers from more than one state:
    // Drag goes to EndDrag on arrival, and EndDrag back to Drag for the next round.
    anim->AddTransition("", "Drag", "SetDrag");
    anim->AddTransition("", "EndDrag", "SetEndDrag");
    anim->AddTransition("", "Tap", "SetTap");

    tutorial = world.Create("Tutorial")->AddComponent<UITutorial>();
    tutorial->_tutorialHand = hand;
    tutorial->_anim = anim;
    tutorial->_tutorialBlocker = world.Create("Blocker");
    tutorial->_styrofoam = pack;
    tutorial->_foodContainer = pot;
    tutorial->_kuahKaldu = broth;
    tutorial->_kecap = sauce;
    tutorial->_ayam = chicken;
    tutorial->_trashBin = bin;
    tutorial->_mangkok = bowl;
    tutorial->_customer = customer;
    tutorial->_coinTap = coin;
    // The five sprites all differ, so a step that hands over the wrong one is caught.
    tutorial->_sendokPulzen = "tutorial/spoon";
    tutorial->_kuahKalduImage = "menu/coin";
    tutorial->_BotolKecapImage = "menu/diamond";
    tutorial->_AyamSuwirImage = "menu/gear";
    tutorial->_foodImage = "tutorial/dish";
  }
  void TearDown() override {
    WorldTest::TearDown();
    // Reset after the base class has torn down, so anything still written to the statics by then
    // is undone too.
    test::ResetGameStatics();
  }

  // Returns the image because its raycastTarget is what the steps switch; Place returns only a
  // transform, as those objects serve as positions.
  engine::Image* Station(const char* name, Vector3 at) {
    engine::GameObject* go = world.Create(name);
    go->transform().SetPosition(at);
    return go->AddComponent<engine::Image>();
  }
  engine::Transform& Place(const char* name, Vector3 at) {
    engine::GameObject* go = world.Create(name);
    go->transform().SetPosition(at);
    return go->transform();
  }
  // Which of pot, broth, sauce, chicken and bin take touches, as "PBSCT" with '-' for none.
  std::string Touches() const {
    std::string t;
    t += pot->raycastTarget ? 'P' : '-';
    t += broth->raycastTarget ? 'B' : '-';
    t += sauce->raycastTarget ? 'S' : '-';
    t += chicken->raycastTarget ? 'C' : '-';
    t += bin->raycastTarget ? 'T' : '-';
    return t;
  }
  // The opposite of what a stage start leaves. Starting from here shows which stations a step
  // switches on, starting from all on shows which it switches off.
  void RefuseAll() {
    for (engine::Image* s : {pot, broth, sauce, chicken, bin}) s->raycastTarget = false;
  }
  float HandX() const { return hand->transform().position().x; }
  // Steps on to `seconds` after the step began (frames of 1/64 s; _since counts them).
  void At(double seconds) {
    // The product is cut to whole frames: 0.97 s is 62 frames and 3.03 s is 193, one past the 192
    // of 3 s. A time already reached steps nothing.
    const int due = static_cast<int>(seconds * 64.0);
    if (due > _since) world.StepFrames(due - _since);
    _since = due > _since ? due : _since;
  }
  // Frames stepped since the current step began, not since the test began.
  int _since = 0;
  bool HandShown() const { return hand->gameObject().activeSelf(); }

  engine::Image* pot = nullptr;
  engine::Image* broth = nullptr;
  engine::Image* sauce = nullptr;
  engine::Image* chicken = nullptr;
  engine::Image* bin = nullptr;
  engine::GameObject* pack = nullptr;
  engine::Transform* bowl = nullptr;
  engine::Transform* customer = nullptr;
  engine::Transform* coin = nullptr;
  TutorialHand* hand = nullptr;
  engine::Animator* anim = nullptr;
  UITutorial* tutorial = nullptr;
};

TEST_F(TutorialTest, EachStepSwitchesTouchesAndShowsItsGesture) {
  struct Case {
    const char* step;
    void (*run)(UITutorial&);
    bool fromNone;        // every station refused before the step
    const char* touches;  // after the step
    const char* picture;  // "" : carries nothing
    float from;           // the hand starts at this x
    float to;             // and goes there (the same x: a tap)
    TUTORIAL_GESTURE gesture;
    ACTION_TYPE start;
    ACTION_TYPE stop;
  };
  using A = ACTION_TYPE;
  using G = TUTORIAL_GESTURE;
  // Base food runs from both starting states: "P----" and "PBSCT" together show that it switches
  // the pot on and leaves the rest alone. Broth from all on gives "-B--T", so it refuses pot,
  // sauce and chicken but not the bin.
  const Case cases[] = {
      {"base food, the others as they were", [](UITutorial& t) { t.SetTutoria_DragPulzen(); }, true,
       "P----", "tutorial/spoon", -5.0f, -1.0f, G::DRAG_DROP, A::BASE_FOOD_READY,
       A::BASE_FOOD_READY},
      {"base food, from all on", [](UITutorial& t) { t.SetTutoria_DragPulzen(); }, false, "PBSCT",
       "tutorial/spoon", -5.0f, -1.0f, G::DRAG_DROP, A::BASE_FOOD_READY, A::BASE_FOOD_READY},
      {"broth", [](UITutorial& t) { t.SetTutoria_DragKuah(); }, false, "-B--T", "menu/coin", 1.0f,
       -1.0f, G::DRAG_DROP, A::BASE_FOOD_READY, A::TOPPING_READY},
      {"soy sauce", [](UITutorial& t) { t.SetTutoria_DragKecap(); }, true, "--S--", "menu/diamond",
       2.0f, -1.0f, G::DRAG_DROP, A::BASE_FOOD_READY, A::TOPPING_READY},
      {"chicken", [](UITutorial& t) { t.SetTutoria_DragAyam(); }, false, "---CT", "menu/gear", 3.0f,
       -1.0f, G::DRAG_DROP, A::TOPPING_READY, A::TOPPING_READY},
      {"bowl to the customer", [](UITutorial& t) { t.SetTutoria_DragToCustomer(); }, false, "----T",
       "tutorial/dish", -1.0f, -3.0f, G::DRAG_DROP, A::TOPPING_READY, A::FOOD_SERVED},
      {"the coin", [](UITutorial& t) { t.SetTutoria_CollectCoin(); }, false, "----T", "", -2.5f,
       -2.5f, G::TAP, A::BASE_FOOD_READY, A::COIN_COLLECT},
  };
  // The tutorial's start runs in this frame, and the hand is hidden after it.
  world.StepFrames(1);
  EXPECT_FALSE(HandShown());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    EventManager::GameStartMethod();  // every station back on, the hand away
    ASSERT_EQ(Touches(), "PBSCT");
    // A picture carried before, so that a step without one shows it drops it.
    hand->SetImage("menu/music");
    if (c.fromNone) RefuseAll();
    c.run(*tutorial);
    // The hand waits a second before it moves, so after one frame it is still at its starting x
    // while the animator already shows the gesture.
    world.StepFrames(1);
    EXPECT_EQ(Touches(), c.touches);
    EXPECT_TRUE(HandShown());
    EXPECT_NE(tutorial->currentStep(), nullptr);
    EXPECT_EQ(hand->_dragSprite, c.picture);
    EXPECT_EQ(hand->_dragObjectImage->enabled(), c.picture[0] != '\0');
    if (c.picture[0] != '\0') {
      EXPECT_EQ(hand->_dragObjectImage->sprite, c.picture);
    }
    EXPECT_EQ(tutorial->_gestures, c.gesture);
    EXPECT_TRUE(anim->IsInState(c.gesture == G::TAP ? "Tap" : "Drag"));
    EXPECT_FLOAT_EQ(HandX(), c.from);
    // Asserted, not expected, because the position is read through this reference two lines on.
    ASSERT_NE(tutorial->_endDragPos.Get(), nullptr);
    EXPECT_FLOAT_EQ(tutorial->_startDragPos->position().x, c.from);
    EXPECT_FLOAT_EQ(tutorial->_endDragPos->position().x, c.to);
    EXPECT_EQ(tutorial->_startAction, c.start);
    EXPECT_EQ(tutorial->_stopAction, c.stop);
    EXPECT_TRUE(tutorial->_tutorialWait);
    // A tap is a still hand.
    if (c.gesture == G::TAP) {
      // Five seconds run past every point where a drag would set off, arrive and start over.
      world.Step(5.0);
      EXPECT_FLOAT_EQ(HandX(), c.from);
    }
  }
}

// One round for the broth: still at 1.0 until 1 s, moving to -1.0 until 3 s, resting there until 4
// s, then back at 1.0. The checks sit a few frames either side of these edges.
TEST_F(TutorialTest, TheDragLoopWaitsASecondMovesForTwoAndRestsASecondAtTheEnd) {
  world.StepFrames(1);
  tutorial->SetTutoria_DragKuah();
  At(0.97);
  EXPECT_FLOAT_EQ(HandX(), 1.0f);
  At(1.1);
  // Only between the two ends, so the test does not fix the speed curve of the move.
  EXPECT_LT(HandX(), 1.0f);  // on its way
  EXPECT_GT(HandX(), -1.0f);
  At(2.95);
  EXPECT_GT(HandX(), -1.0f);
  At(3.03);  // arrived, the drop shown
  EXPECT_FLOAT_EQ(HandX(), -1.0f);
  EXPECT_TRUE(anim->IsInState("EndDrag"));
  At(3.95);
  EXPECT_FLOAT_EQ(HandX(), -1.0f);
  At(4.05);  // back at the start, pressed for the next drag
  EXPECT_FLOAT_EQ(HandX(), 1.0f);
  EXPECT_TRUE(anim->IsInState("Drag"));
  // 4 s for the first round plus 3 s of the second.
  At(7.05);  // the second round has arrived too
  EXPECT_FLOAT_EQ(HandX(), -1.0f);
}

TEST_F(TutorialTest, ANewStepLeavesOneLoopMovingTheHand) {
  world.StepFrames(1);
  tutorial->SetTutoria_DragKuah();
  At(0.5);
  tutorial->SetTutoria_DragKecap();
  // The new step starts its own clock, so later calls of At count from here.
  _since = 0;
  EXPECT_FLOAT_EQ(HandX(), 2.0f);  // at the new station at once
  // The first step's wait would have ended here and sent the hand off.
  At(0.95);
  EXPECT_FLOAT_EQ(HandX(), 2.0f);
  At(3.05);
  EXPECT_FLOAT_EQ(HandX(), -1.0f);
  At(4.05);
  EXPECT_FLOAT_EQ(HandX(), 2.0f);
  // Mid-move, the next step takes the hand straight to its own start.
  At(5.5);
  tutorial->SetTutoria_DragToCustomer();
  _since = 0;
  EXPECT_FLOAT_EQ(HandX(), -1.0f);
  At(0.95);
  EXPECT_FLOAT_EQ(HandX(), -1.0f);
  At(3.05);
  EXPECT_FLOAT_EQ(HandX(), -3.0f);
}

TEST_F(TutorialTest, AStageStartOrTheEndPutsEveryStationBackAndTheHandAway) {
  struct Case {
    const char* what;
    bool stageStart;  // else EndTutorial
  };
  // Both cases run in the same world, so the second also shows that a step can begin again after a
  // stage start.
  for (const Case c : {Case{"a stage start", true}, Case{"the end", false}}) {
    SCOPED_TRACE(c.what);
    world.StepFrames(1);
    tutorial->SetTutoria_DragToCustomer();
    // Switched off by hand so that the stage start has something to switch back on.
    pack->SetActive(false);
    GameController::_isTutorialMode = true;
    // Stops halfway through a drag, 0.5 s after the hand left the bowl, so x is a point on the way
    // and not one of the ends.
    world.Step(1.5);
    const float x = HandX();
    if (c.stageStart) {
      EventManager::GameStartMethod();
    } else {
      tutorial->EndTutorial();
    }
    EXPECT_EQ(Touches(), "PBSCT");
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(GameController::_isTutorialMode);
    if (c.stageStart) {
      EXPECT_TRUE(pack->activeSelf());
      // A stage start leaves the actions of the last step in place; EndTutorial sets both to NULL_
      // and also drops the current step.
      EXPECT_EQ(tutorial->_stopAction, ACTION_TYPE::FOOD_SERVED);
    } else {
      EXPECT_EQ(tutorial->_startAction, ACTION_TYPE::NULL_);
      EXPECT_EQ(tutorial->_stopAction, ACTION_TYPE::NULL_);
      EXPECT_FALSE(tutorial->_tutorialWait);
      EXPECT_EQ(tutorial->currentStep(), nullptr);
    }
    // Its move has stopped with it.
    world.Step(4.0);
    EXPECT_FLOAT_EQ(HandX(), x);
    EXPECT_FALSE(HandShown());
  }
}

// The coroutine works in two stages. At 0.45 s nothing has changed, at 0.55 s the step is counted
// and the wait is over with the blocker still up, and at 1.05 s the blocker is gone.
TEST_F(TutorialTest, NextStepPauseCountsTheStepAndLiftsTheBlocker) {
  world.StepFrames(1);
  // Raised by hand so that its removal at the end can be seen.
  tutorial->_tutorialBlocker->SetActive(true);
  tutorial->StartCoroutine(tutorial->NextTutorial());
  world.Step(0.45);
  EXPECT_EQ(tutorial->_tutorialId, 0);
  EXPECT_TRUE(tutorial->_tutorialWait);
  world.Step(0.1);
  EXPECT_EQ(tutorial->_tutorialId, 1);
  EXPECT_FALSE(tutorial->_tutorialWait);
  EXPECT_TRUE(tutorial->_tutorialBlocker->activeSelf());
  world.Step(0.5);
  EXPECT_FALSE(tutorial->_tutorialBlocker->activeSelf());
}

}  // namespace
