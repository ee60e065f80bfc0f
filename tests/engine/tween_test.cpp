#include "engine/tween.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ease.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "tests/support/world.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Tween;

class TweenTest : public test::WorldTest {
 public:
  GameObject* go = nullptr;
  engine::Image* image = nullptr;
  float value = 0.0f;
  void SetUp() override {
    go = world.Create("target");
    image = go->AddComponent<engine::Image>();
  }
  // The target moved under a parent at x 10: its world and local places differ.
  void UnderAMovedParent() {
    GameObject* parent = world.Create("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    go->transform().SetParent(&parent->transform(), false);
  }
  void StartValueAndMove(Ease ease);
};

struct TweenCase {
  const char* name;
  friend void PrintTo(const TweenCase& c, std::ostream* os) { *os << c.name; }
  std::function<Tween(TweenTest&)> make;  // a 1 s tween from 0 to 2, linear
  std::function<float(TweenTest&)> read;
};

class TweenKindTest : public TweenTest, public ::testing::WithParamInterface<TweenCase> {};

// Each kind is a pure function of normalised time: halfway at 0.5 s, exact end and one
// completion call at 1 s.
TEST_P(TweenKindTest, ReachesItsEndOnTimeAndCompletesOnce) {
  int completions = 0;
  Tween t = GetParam().make(*this).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  world.Step(0.5);
  EXPECT_NEAR(GetParam().read(*this), 1.0f, 1e-4f);
  EXPECT_TRUE(t.IsActive());
  world.Step(0.5);
  EXPECT_FLOAT_EQ(GetParam().read(*this), 2.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);  // a dead handle is harmless
  EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenKindTest,
    ::testing::Values(
        TweenCase{"Move",
                  [](TweenTest& f) {
                    return engine::DOMove(f.go->transform(), {2, 0, 0}, 1.0f);
                  },
                  [](TweenTest& f) { return f.go->transform().position().x; }},
        TweenCase{"MoveUnderAMovedParent",
                  [](TweenTest& f) {
                    f.UnderAMovedParent();
                    return engine::DOMove(f.go->transform(), {12, 0, 0}, 1.0f);
                  },
                  [](TweenTest& f) { return f.go->transform().position().x - 10.0f; }},
        TweenCase{"LocalMove",
                  [](TweenTest& f) {
                    f.UnderAMovedParent();
                    return engine::DOLocalMove(f.go->transform(), {2, 0, 0}, 1.0f);
                  },
                  [](TweenTest& f) { return f.go->transform().localPosition().x; }},
        TweenCase{"LocalMoveY",
                  [](TweenTest& f) { return engine::DOLocalMoveY(f.go->transform(), 2.0f, 1.0f); },
                  [](TweenTest& f) { return f.go->transform().localPosition().y; }},
        TweenCase{"Scale",
                  [](TweenTest& f) {
                    f.go->transform().SetLocalScale(engine::Vector3::zero());
                    return engine::DOScale(f.go->transform(), 2.0f, 1.0f);
                  },
                  [](TweenTest& f) { return f.go->transform().localScale().x; }},
        TweenCase{"Fade",
                  [](TweenTest& f) {
                    f.image->color.a = 0.0f;
                    return engine::DOFade(*f.image, 2.0f, 1.0f);
                  },
                  [](TweenTest& f) { return f.image->color.a; }},
        TweenCase{"Value",
                  [](TweenTest& f) {
                    return engine::DOValue(
                        0.0f, 2.0f, 1.0f, [&f](float v) { f.value = v; }, f.go);
                  },
                  [](TweenTest& f) { return f.value; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, ScaleStartsFromTheCurrentValueAfterItsDelay) {
  go->transform().SetLocalScale({1, 1, 1});
  engine::DOScale(go->transform(), 3.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  world.Step(0.25);
  go->transform().SetLocalScale({2, 2, 2});  // changed during the delay: the tween starts here
  world.Step(0.25 + 0.5);
  EXPECT_NEAR(go->transform().localScale().x, 2.5f, 1e-4f);
}

struct KillCase {
  const char* name;
  friend void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }
  bool complete;
  float expectValue;
  int expectCalls;
};

class TweenKillTest : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKillTest, KillByHandleAndByTarget) {
  for (int byTarget = 0; byTarget < 2; ++byTarget) {
    value = 0.0f;
    int calls = 0;
    Tween t = engine::DOValue(
                  0, 2, 1, [this](float v) { value = v; }, go)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++calls; });
    world.Step(0.5);
    if (byTarget) {
      EXPECT_EQ(engine::DOKill(*go, GetParam().complete), 1);
    } else {
      t.Kill(GetParam().complete);
    }
    world.Step(1.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(value, GetParam().expectValue, 1e-4f) << "byTarget=" << byTarget;
    EXPECT_EQ(calls, GetParam().expectCalls) << "byTarget=" << byTarget;
  }
}

INSTANTIATE_TEST_SUITE_P(Kills, TweenKillTest,
                         ::testing::Values(KillCase{"Plain", false, 1.0f, 0},
                                           KillCase{"Completing", true, 2.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Loops and axes chosen after the tween is made still decide how it steps and when it ends:
// a 0.25 s linear move of x from 0 to 1, read mid-way and at a later time.
TEST_F(TweenTest, LoopsAndAxesSetAfterCreationShapeTheMoveAndItsEnd) {
  using engine::LoopType;
  struct Case {
    const char* name;
    std::function<Tween(engine::Transform&)> make;
    double first;
    float firstX;
    double second;
    float secondX;
    bool activeAfter;
  };
  const Case cases[] = {
      {"RestartTwice",
       [](engine::Transform& t) { return engine::DOLocalMoveX(t, 1.0f, 0.25f).SetLoops(2); }, 0.375,
       0.5f, 0.5, 1.0f, false},
      {"IncrementalOnOneAxis",
       [](engine::Transform& t) {
         return engine::DOLocalMoveX(t, 1.0f, 0.25f).SetLoops(3, LoopType::Incremental);
       },
       0.375, 1.5f, 0.75, 3.0f, false},
      {"IncrementalOnEveryAxis",
       [](engine::Transform& t) {
         return engine::DOLocalMove(t, {1, 0, 0}, 0.25f).SetLoops(3, LoopType::Incremental);
       },
       0.375, 1.5f, 0.75, 3.0f, false},
      {"YoyoOnEveryAxis",
       [](engine::Transform& t) {
         return engine::DOLocalMove(t, {1, 0, 0}, 0.25f).SetLoops(2, LoopType::Yoyo);
       },
       0.3125, 0.75f, 0.5, 0.0f, false},
      {"YoyoOfAWorldMove",
       [](engine::Transform& t) {
         return engine::DOMove(t, {1, 0, 0}, 0.25f).SetLoops(3, LoopType::Yoyo);
       },
       0.3125, 0.75f, 0.75, 1.0f, false},
      {"Forever",
       [](engine::Transform& t) { return engine::DOLocalMoveX(t, 1.0f, 0.25f).SetLoops(-1); },
       0.3125, 0.25f, 10.0625, 0.25f, true},
      {"LoopsSetTwice",
       [](engine::Transform& t) {
         return engine::DOLocalMove(t, {1, 0, 0}, 0.25f)
             .SetLoops(3, LoopType::Incremental)
             .SetLoops(1);
       },
       0.125, 0.5f, 0.25, 1.0f, false},
      {"OneAxisLeavesTheOthers",
       [](engine::Transform& t) {
         t.SetLocalPosition({0.5f, 0, 0});
         return engine::DOLocalMoveY(t, 1.0f, 0.25f);
       },
       0.125, 0.5f, 0.25, 0.5f, false},
      {"NoDuration", [](engine::Transform& t) { return engine::DOLocalMoveX(t, 1.0f, 0.0f); },
       0.015625, 1.0f, 0.03125, 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* moved = world.Create(c.name);
    Tween t = c.make(moved->transform()).SetEase(Ease::Linear);
    world.Step(c.first);
    EXPECT_NEAR(moved->transform().localPosition().x, c.firstX, 1e-5f);
    world.Step(c.second - c.first);
    EXPECT_NEAR(moved->transform().localPosition().x, c.secondX, 1e-5f);
    EXPECT_EQ(t.IsActive(), c.activeAfter);
    t.Kill();
  }
}

TEST_F(TweenTest, GameTimeTweensHoldAtTimeScaleZeroUnlessUnscaled) {
  float unscaled = 0.0f;
  engine::DOValue(0, 1, 1, [this](float v) { value = v; }).SetEase(Ease::Linear);
  engine::DOValue(0, 1, 1, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
  engine::Time::SetTimeScale(0.0f);
  world.Step(1.0);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, YoyoLoopsEndWhereTheyStarted) {
  engine::DOValue(0, 2, 0.5f, [this](float v) { value = v; })
      .SetEase(Ease::Linear)
      .SetLoops(2, engine::LoopType::Yoyo);
  world.Step(0.5);
  EXPECT_FLOAT_EQ(value, 2.0f);
  world.Step(0.25);
  EXPECT_NEAR(value, 1.0f, 1e-4f);
  world.Step(0.25);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_EQ(engine::ActiveTweenCount(), 0);
}

TEST_F(TweenTest, PunchReturnsToTheStartScale) {
  engine::DOPunchScale(go->transform(), {0.5f, 0.5f, 0.5f}, 0.5f);
  world.Step(0.1);
  EXPECT_NE(go->transform().localScale().x, 1.0f);
  world.Step(0.4);
  EXPECT_EQ(go->transform().localScale(), engine::Vector3::one());
}

TEST_F(TweenTest, ATweenOnADestroyedObjectDiesQuietly) {
  int calls = 0;
  engine::DOMove(go->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
  engine::Destroy(go);
  world.Step(2.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine::ActiveTweenCount(), 0);
}

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_FLOAT_EQ(engine::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f) << e;
    EXPECT_FLOAT_EQ(engine::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f) << e;
    EXPECT_NEAR(engine::Evaluate(static_cast<Ease>(e), 0.999f), 1.0f, 0.05f) << e;
  }
  EXPECT_FLOAT_EQ(engine::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
}

// Each curve at a quarter and at the middle, worked out from the usual formulas (In(t);
// Out(t) = 1 - In(1 - t); InOut: In(2t) / 2 before the middle), so a swapped In and Out,
// or a wrong power, shows.
TEST(EaseTest, EveryCurveMatchesItsFormulaAtAQuarterAndTheMiddle) {
  struct Case {
    Ease ease;
    float quarter;
    float middle;
  };
  const Case cases[] = {
      {Ease::Linear, 0.250000f, 0.500000f},       {Ease::InSine, 0.076120f, 0.292893f},
      {Ease::OutSine, 0.382683f, 0.707107f},      {Ease::InOutSine, 0.146447f, 0.500000f},
      {Ease::InQuad, 0.062500f, 0.250000f},       {Ease::OutQuad, 0.437500f, 0.750000f},
      {Ease::InOutQuad, 0.125000f, 0.500000f},    {Ease::InCubic, 0.015625f, 0.125000f},
      {Ease::OutCubic, 0.578125f, 0.875000f},     {Ease::InOutCubic, 0.062500f, 0.500000f},
      {Ease::InQuart, 0.003906f, 0.062500f},      {Ease::OutQuart, 0.683594f, 0.937500f},
      {Ease::InOutQuart, 0.031250f, 0.500000f},   {Ease::InQuint, 0.000977f, 0.031250f},
      {Ease::OutQuint, 0.762695f, 0.968750f},     {Ease::InOutQuint, 0.015625f, 0.500000f},
      {Ease::InExpo, 0.005524f, 0.031250f},       {Ease::OutExpo, 0.823223f, 0.968750f},
      {Ease::InOutExpo, 0.015625f, 0.500000f},    {Ease::InCirc, 0.031754f, 0.133975f},
      {Ease::OutCirc, 0.661438f, 0.866025f},      {Ease::InOutCirc, 0.066987f, 0.500000f},
      {Ease::InElastic, -0.005524f, -0.015625f},  {Ease::OutElastic, 0.911612f, 1.015625f},
      {Ease::InOutElastic, 0.011969f, 0.500000f}, {Ease::InBack, -0.064137f, -0.087698f},
      {Ease::OutBack, 0.817410f, 1.087697f},      {Ease::InOutBack, -0.099682f, 0.500000f},
      {Ease::InBounce, 0.027344f, 0.234375f},     {Ease::OutBounce, 0.472656f, 0.765625f},
      {Ease::InOutBounce, 0.117188f, 0.500000f},
  };
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(Ease::InOutBounce) + 1);
  for (const Case& c : cases) {
    const int e = static_cast<int>(c.ease);
    EXPECT_NEAR(engine::Evaluate(c.ease, 0.25f), c.quarter, 2e-6f) << "curve " << e;
    EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.middle, 2e-6f) << "curve " << e;
  }
}

// A value tween from 0 to 1 and a move from the origin to x = 1, both over a second on one
// curve: their progress is the curve's value.
void TweenTest::StartValueAndMove(Ease ease) {
  go->transform().SetPosition(engine::Vector3::zero());
  engine::DOValue(
      0.0f, 1.0f, 1.0f, [this](float v) { value = v; }, go)
      .SetEase(ease);
  engine::DOMove(go->transform(), {1, 0, 0}, 1.0f).SetEase(ease);
}

// A tween's progress is its curve's value, to the bit, on the value and the move paths alike.
TEST_F(TweenTest, EveryCurveShapesTheTweenExactly) {
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const auto ease = static_cast<Ease>(e);
    StartValueAndMove(ease);
    world.Step(0.25);
    EXPECT_EQ(value, engine::Evaluate(ease, 0.25f)) << "curve " << e;
    EXPECT_EQ(go->transform().position().x, engine::Evaluate(ease, 0.25f)) << "curve " << e;
    engine::DOKill(*go);
  }
}

// All along the way too, frame by frame: a curve worked out on the tween's own path must give
// the very floats the curve itself gives.
TEST_F(TweenTest, EveryCurveShapesTheTweenToTheBitOnEveryFrame) {
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const auto ease = static_cast<Ease>(e);
    StartValueAndMove(ease);
    for (int frame = 1; frame < 64; ++frame) {
      world.StepFrames(1);
      const float want = engine::Evaluate(ease, static_cast<float>(frame / 64.0));
      ASSERT_EQ(value, want) << "curve " << e << " frame " << frame;
      ASSERT_EQ(go->transform().position().x, want) << "curve " << e << " frame " << frame;
    }
    engine::DOKill(*go);
  }
}

// Tweens on different curves and durations step together, as coins fly together, and the
// same flights run again: every value is its own curve's at its own progress, on every frame.
TEST_F(TweenTest, CurvesSteppedTogetherAndAgainKeepTheirOwnValues) {
  struct Flight {
    Ease ease;
    float seconds;
    float value = -1.0f;
  };
  Flight flights[] = {{Ease::OutExpo, 1.0f},   {Ease::InOutSine, 1.0f}, {Ease::OutCubic, 1.0f},
                      {Ease::InOutSine, 0.3f}, {Ease::OutBack, 0.7f},   {Ease::InBounce, 0.3f}};
  for (int round = 0; round < 2; ++round) {
    for (Flight& f : flights) {
      engine::DOValue(0.0f, 1.0f, f.seconds, [&f](float v) { f.value = v; }).SetEase(f.ease);
    }
    for (int frame = 1; frame < 19; ++frame) {  // every flight is still under way
      world.StepFrames(1);
      for (const Flight& f : flights) {
        const float t = static_cast<float>((frame / 64.0) / static_cast<double>(f.seconds));
        ASSERT_EQ(f.value, engine::Evaluate(f.ease, t))
            << "round " << round << " frame " << frame << " curve " << static_cast<int>(f.ease)
            << " over " << f.seconds << " s";
      }
    }
    world.Step(1.0);  // all of them end
    ASSERT_EQ(engine::ActiveTweenCount(), 0);
  }
}

// However a tween ends, it ends on its end value: a relative one on its start plus the change,
// read when it starts; one completed before it started or half-way through; incremental loops
// each adding the change once more.
TEST_F(TweenTest, ATweenEndsOnItsEndValueHoweverItEnds) {
  using engine::LoopType;
  struct Case {
    const char* name;
    std::function<Tween(engine::Transform&)> make;
    double play;    // seconds played before it is completed (or left to end)
    bool complete;  // completed by a kill
    float endX;
    bool movedInItsDelay = false;  // to x 1.5 after a frame: where it starts from
  };
  const Case cases[] = {
      {"RelativeFromWhereItStarts",
       [](engine::Transform& t) {
         return engine::DOLocalMoveX(t, 2.0f, 0.25f).SetRelative().SetDelay(0.125f);
       },
       1.0, false, 3.5f, true},
      {"RelativeCompletedBeforeItsDelayEnds",
       [](engine::Transform& t) {
         return engine::DOLocalMove(t, {2, 0, 0}, 0.25f).SetRelative().SetDelay(0.5f);
       },
       0.25, true, 2.5f},
      {"CompletedBeforeItStarts",
       [](engine::Transform& t) {
         return engine::DOMove(t, {2, 0, 0}, 0.25f).SetDelay(0.5f);
       },
       0.25, true, 2.0f},
      {"CompletedHalfWay",
       [](engine::Transform& t) {
         return engine::DOMove(t, {2, 0, 0}, 0.5f);
       },
       0.25, true, 2.0f},
      {"IncrementalThreeTimes",
       [](engine::Transform& t) {
         return engine::DOLocalMove(t, {1, 0, 0}, 0.25f).SetLoops(3, LoopType::Incremental);
       },
       1.0, false, 2.0f},
      {"YoyoBackWhereItStarted",
       [](engine::Transform& t) {
         return engine::DOLocalMoveX(t, 2.0f, 0.25f).SetLoops(2, LoopType::Yoyo);
       },
       1.0, false, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* moved = world.Create(c.name);
    moved->transform().SetLocalPosition({0.5f, 0, 0});
    Tween t = c.make(moved->transform()).SetEase(Ease::Linear);
    if (c.movedInItsDelay) {
      world.StepFrames(1);
      moved->transform().SetLocalPosition({1.5f, 0, 0});
    }
    world.Step(c.play);
    if (c.complete) t.Complete();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(moved->transform().localPosition().x, c.endX);
  }
}

// A frame steps tweens in slot order over the slots there were when it began, reading again
// after each step: one killed by an earlier one's step is skipped, one made in the slot it
// freed (further on) steps in this frame, one made in a new slot waits for the next; a
// completion's callback may start a tween in the slot it has just left, which waits too.
TEST_F(TweenTest, TweensKilledOrMadeWhileAFrameStepsFollowSlotOrder) {
  std::vector<std::string> log;
  auto logged = [&log](const char* name) {
    return [&log, name](float) { log.emplace_back(name); };
  };
  Tween b;
  Tween h;
  bool first = true;
  engine::DOValue(0, 1, 10, [&](float) {
    log.emplace_back("a");
    if (!first) return;
    b.Kill();
    engine::DOValue(0, 1, 10, logged("d"));  // the slot b left
  });
  b = engine::DOValue(0, 1, 10, logged("b"));
  engine::DOValue(0, 1, 10, [&](float) {
    log.emplace_back("c");
    if (!first) return;
    first = false;
    engine::DOValue(0, 1, 10, logged("k"));  // a slot past the frame's
    h.Kill();                                // its slot stays empty this frame
  });
  h = engine::DOLocalMoveX(go->transform(), 10.0f, 1.0f).SetEase(Ease::Linear);
  engine::DOVirtualDelay(0.01f, [&] { engine::DOValue(0, 1, 10, logged("f")); });
  world.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "d", "c"}));
  log.clear();
  world.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "d", "c", "f", "k"}));
  EXPECT_EQ(go->transform().localPosition().x, 0.0f);  // h never stepped
}

// A copy going back to its pool carries nothing of its last life.
TEST_F(TweenTest, ResetForReuseClearsTweensRoutinesAndInvokesOfTheSubtree) {
  struct Busy : engine::Component {
    int ticks = 0;
    engine::Routine Loop() {
      for (;;) {
        ++ticks;
        co_await engine::NextFrame{};
      }
    }
  };
  GameObject* child = world.Create("child", go);
  auto* busy = child->AddComponent<Busy>();
  busy->StartCoroutine(busy->Loop());
  int invoked = 0;
  busy->Invoke("later", 0.5f, [&] { ++invoked; });
  engine::DOMove(child->transform(), {3, 0, 0}, 1.0f);
  engine::DOFade(*image, 0.0f, 1.0f);
  world.StepFrames(2);
  engine::ResetObjectForReuse(*go);
  const int ticks = busy->ticks;
  const float x = child->transform().position().x;
  world.Step(1.0);
  EXPECT_EQ(busy->ticks, ticks);
  EXPECT_EQ(invoked, 0);
  EXPECT_EQ(child->transform().position().x, x);
  EXPECT_EQ(engine::ActiveTweenCount(), 0);
}

}  // namespace
