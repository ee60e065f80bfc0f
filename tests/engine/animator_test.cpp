#include "engine/animator.h"

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/skeleton.h"
#include "tests/support/world.h"

namespace {

using engine::Animator;
using engine::GameObject;

struct EventSink : engine::Component {
  std::vector<std::string> heard;
  void OnAnimationEvent(std::string_view handler) override { heard.emplace_back(handler); }
};

class AnimatorTest : public test::WorldTest {
 protected:
  GameObject* go = nullptr;
  Animator* anim = nullptr;
  EventSink* sink = nullptr;
  void SetUp() override {
    go = world.Create("actor");
    engine::BuildScope build(world.scene());
    anim = go->AddComponent<Animator>();
    sink = go->AddComponent<EventSink>();
    anim->AddState("Idle", 1.0f, true);
    anim->AddState("Show", 0.5f, false);
    anim->AddState("Done", 1.0f, true);
    anim->AddTransition("Idle", "Show", "PlayShow");
    anim->AddTransition("", "Idle", "Reset");
    anim->AddExitTransition("Show", "Done");
    anim->AddEvent("Show", 0.25f, "Halfway");
    anim->AddEvent("Show", 0.5f, "ShowFinish");
    anim->AddEvent("Idle", 0.0f, "IdleLoop");
  }
};

TEST_F(AnimatorTest, EventsFireAtTheirTimeWithinTheState) {
  world.StepFrames(1);
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"IdleLoop"}));
  sink->heard.clear();
  anim->SetTrigger("PlayShow");
  world.StepFrames(1);  // the trigger is consumed and Show entered
  EXPECT_TRUE(anim->IsInState("Show"));
  EXPECT_FALSE(anim->IsTriggerSet("PlayShow"));
  world.StepFrames(15);  // 15/64 s into the state
  EXPECT_TRUE(sink->heard.empty());
  world.StepFrames(1);  // 16/64 = 0.25 s
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"Halfway"}));
  world.StepFrames(16);
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"Halfway", "ShowFinish"}));
  EXPECT_TRUE(anim->IsInState("Done"));  // exit transition at the end of a non-looping state
}

TEST_F(AnimatorTest, LoopingStatesRepeatTheirEvents) {
  world.Step(3.0);
  EXPECT_EQ(sink->heard.size(), 3u);  // entry frame, then 1 and 2 s into the state
  world.StepFrames(1);
  EXPECT_EQ(sink->heard.size(), 4u);  // 3 s into the state
}

TEST_F(AnimatorTest, TriggersWaitForAMatchingTransition) {
  world.StepFrames(1);
  anim->SetTrigger("Reset");  // any state
  anim->SetTrigger("Unknown");
  world.StepFrames(1);
  EXPECT_TRUE(anim->IsInState("Idle"));
  EXPECT_TRUE(anim->IsTriggerSet("Unknown"));
  anim->Play("Done");
  anim->SetTrigger("PlayShow");  // no transition from Done: stays set
  world.StepFrames(2);
  EXPECT_TRUE(anim->IsInState("Done"));
  EXPECT_TRUE(anim->IsTriggerSet("PlayShow"));
}

TEST_F(AnimatorTest, DeactivationResetsStateAndParameters) {
  anim->SetBool("IsKid", true);
  anim->SetInteger("mood", 2);
  anim->Play("Done");
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(anim->IsInState("Idle"));
  EXPECT_FALSE(anim->GetBool("IsKid"));
  EXPECT_EQ(anim->GetInteger("mood"), 0);
}

TEST_F(AnimatorTest, ParametersOfOneNameButAnotherKindStayApart) {
  // Looks ask for the same names over and over, of different kinds, one after another.
  anim->SetInteger("mood", 2);
  anim->SetBool("mood", true);
  anim->SetInteger("mood2", 5);
  EXPECT_EQ(anim->GetInteger("mood"), 2);
  EXPECT_TRUE(anim->GetBool("mood"));
  EXPECT_EQ(anim->GetInteger("mood2"), 5);
  EXPECT_FALSE(anim->IsTriggerSet("mood"));
  EXPECT_EQ(anim->GetInteger("moo"), 0);
  anim->SetInteger("mood", 3);
  EXPECT_EQ(anim->GetInteger("mood"), 3);
  EXPECT_EQ(anim->GetInteger("mood2"), 5);
}

// A looping state without events only counts its time; a trigger, an event added to it or a
// deactivation must still reach it.
TEST_F(AnimatorTest, AStateThatOnlyCountsItsTimeStillHearsTriggersAndNewEvents) {
  anim->Play("Done");   // loops, no events
  world.StepFrames(1);  // the entry frame
  world.StepFrames(32);
  EXPECT_FLOAT_EQ(anim->stateTime(), 0.5f);
  anim->speed = 2.0f;
  world.StepFrames(8);
  EXPECT_FLOAT_EQ(anim->stateTime(), 0.75f);
  anim->speed = 1.0f;
  anim->AddEvent("Done", 0.875f, "DoneLate");
  sink->heard.clear();
  world.StepFrames(8);
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"DoneLate"}));
  anim->SetTrigger("Reset");
  world.StepFrames(1);
  EXPECT_TRUE(anim->IsInState("Idle"));
  anim->Play("Done");
  go->SetActive(false);
  world.StepFrames(4);
  EXPECT_TRUE(anim->IsInState("Idle"));
  EXPECT_EQ(anim->stateTime(), 0.0f);
}

// A handler that starts a new animator (made outside any build, so it is enabled before it
// has a state): it is entered on the next frame and counts its time from then on.
struct SpawningSink : engine::Component {
  Animator* spawned = nullptr;
  void OnAnimationEvent(std::string_view handler) override {
    if (handler != "Halfway" || spawned) return;
    spawned = gameObject().scene().CreateObject("spawned")->AddComponent<Animator>();
    spawned->AddState("Pop", 1.0f, true);
  }
};

TEST_F(AnimatorTest, AnAnimatorStartedByAnEventRunsFromTheNextFrame) {
  auto* spawner = go->AddComponent<SpawningSink>();
  anim->Play("Show");
  world.StepFrames(1);   // Show entered
  world.StepFrames(16);  // Halfway fires and starts the other animator
  ASSERT_NE(spawner->spawned, nullptr);
  EXPECT_TRUE(spawner->spawned->IsInState("Pop"));
  world.StepFrames(1);  // Pop entered: its time starts with the next frame
  EXPECT_EQ(spawner->spawned->stateTime(), 0.0f);
  world.StepFrames(16);
  EXPECT_FLOAT_EQ(spawner->spawned->stateTime(), 0.25f);
}

// A handler that, while its animator's event fires, makes many more animators (the engine's
// list of them moves) and hides one that comes later in the list.
struct CrowdingSink : engine::Component {
  Animator* counting = nullptr;  // later in the list, only counts its time
  GameObject* hidden = nullptr;  // later in the list, hidden by the event
  float countingBefore = -1.0f;
  void OnAnimationEvent(std::string_view handler) override {
    if (handler != "Halfway" || countingBefore >= 0.0f) return;
    countingBefore = counting->stateTime();
    for (int i = 0; i < 200; ++i) {
      GameObject* one = gameObject().scene().CreateObject("crowd");
      one->AddComponent<Animator>()->AddState("Pop", 1.0f, true);
    }
    hidden->SetActive(false);
  }
};

TEST_F(AnimatorTest, AnEventThatMovesTheAnimatorListLeavesTheOthersAdvancedOnce) {
  auto* crowd = go->AddComponent<CrowdingSink>();
  crowd->counting = world.Create("counting")->AddComponent<Animator>();
  crowd->counting->AddState("Spin", 1.0f, true);
  crowd->hidden = world.Create("hidden");
  auto* hiddenAnim = crowd->hidden->AddComponent<Animator>();
  hiddenAnim->AddState("Wait", 1.0f, true);
  hiddenAnim->AddState("Other", 1.0f, true);
  anim->Play("Show");
  world.StepFrames(1);  // every state entered
  hiddenAnim->Play("Other");
  world.StepFrames(16);  // Halfway fires in the last of them
  ASSERT_GE(crowd->countingBefore, 0.0f);
  EXPECT_EQ(crowd->counting->stateTime(), crowd->countingBefore + 1.0f / 64.0f);
  EXPECT_TRUE(hiddenAnim->IsInState("Wait"));
  EXPECT_EQ(hiddenAnim->stateTime(), 0.0f);
  world.StepFrames(16);
  EXPECT_FLOAT_EQ(crowd->counting->stateTime(), 0.5f);
}

// A handler that adds events to its own animator while one fires: the name it was given
// stays readable (ASan watches it).
struct GrowingSink : engine::Component {
  Animator* anim = nullptr;
  std::vector<std::string> heard;
  bool grown = false;
  void OnAnimationEvent(std::string_view handler) override {
    if (!grown && handler.size() > 20) {
      grown = true;
      for (int i = 0; i < 64; ++i) anim->AddEvent("Idle", 0.75f, "Later");
    }
    heard.emplace_back(handler);
  }
};

TEST_F(AnimatorTest, AHandlerMayAddEventsWhileItsNameIsRead) {
  auto* grow = go->AddComponent<GrowingSink>();
  grow->anim = anim;
  anim->AddEvent("Idle", 0.5f, "AHandlerNameTooLongForAnyShortString");
  world.StepFrames(1);  // Idle's event at 0
  world.Step(0.5);
  EXPECT_EQ(grow->heard,
            (std::vector<std::string>{"IdleLoop", "AHandlerNameTooLongForAnyShortString"}));
  world.Step(0.25);
  EXPECT_EQ(grow->heard.size(), 2u + 64u);
}

TEST(SkeletonTest, SkinNamesItsPicture) {
  test::World world;
  auto* sk = world.Create("walker")->AddComponent<engine::Skeleton>();
  sk->SetSkin("Emak");
  sk->SetAnimation(0, "animation", true);
  EXPECT_EQ(sk->spriteName(), "skin/Emak");
  EXPECT_EQ(sk->currentAnimation(0), "animation");
  EXPECT_EQ(sk->currentAnimation(3), "");
}

// A track set again, cleared or set beyond the ones there are: each reads back what it was
// last told, and the other tracks are untouched.
TEST(SkeletonTest, TracksReadBackWhatTheyWereLastTold) {
  test::World world;
  auto* sk = world.Create("walker")->AddComponent<engine::Skeleton>();
  EXPECT_EQ(sk->currentAnimation(0), "");
  EXPECT_FALSE(sk->IsLooping(0));
  sk->SetAnimation(0, "walk_with_a_name_longer_than_short", true);
  sk->SetAnimation(0, "idle", false);
  EXPECT_EQ(sk->currentAnimation(0), "idle");
  EXPECT_FALSE(sk->IsLooping(0));
  sk->SetAnimation(2, "wave", true);
  EXPECT_EQ(sk->currentAnimation(1), "");
  EXPECT_EQ(sk->currentAnimation(2), "wave");
  EXPECT_TRUE(sk->IsLooping(2));
  sk->ClearTrack(2);
  EXPECT_EQ(sk->currentAnimation(2), "");
  EXPECT_FALSE(sk->IsLooping(2));
  EXPECT_EQ(sk->currentAnimation(0), "idle");
  sk->SetAnimation(-1, "none", true);
  sk->ClearTrack(-1);
  EXPECT_EQ(sk->currentAnimation(-1), "");
}

}  // namespace
