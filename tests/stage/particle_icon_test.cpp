// In-stage icons: where they fly, what their landing does, and the stage intro's icons.
#include "core/game_controller.h"
#include "engine/tween_animation.h"
#include "platform/audio_toolkit.h"
#include "platform/signal_bus.h"
#include "screens/monthly_event_controller.h"
#include "stage/customer_scene_timing.h"
#include "stage/stage_transition_animation_listener.h"
#include "tests/stage/customer_stage_fixture.h"

namespace {

// Checks flying icons in a running test stage: which target each kind is drawn to, what happens
// when it lands, and which icons the stage intro spawns. The landing tests start a stage with
// chosen rules, spawn an icon from a template, then step time to just before and just after the
// landing and compare sounds, points and the current scene with a table row. Points arrive over
// the shared signal bus, so a small counter subscribes to it. The intro tests wire up a listener,
// call its spawn methods and read back its children.
class PointCounter {
 public:
  int points = 0;
  int signals = 0;
  // Sum and count are kept apart so that one signal worth 2 points (2 and 1) can be told from two
  // signals worth 1 each (2 and 2).
  void OnPoint(const SignalRecieveMonthlyQuestPoint& s) {
    points += s.point;
    ++signals;
  }
};

}  // namespace

struct IconCase {
  const char* name;
  PARTICLE_ICON_TYPE type;
  int endOperation;  // 0 AnimationFinish, 1 RecycleThis, 2 AngryCustomerCompleteAnimation
  GAME_PENALTY penalty;
  int sounds;  // "sfxCoinReceiveAtUIBar"
  int points;
  bool stageLost;
  friend void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }
};

class IconLandingTest : public CustomerStageTest, public ::testing::WithParamInterface<IconCase> {
 protected:
  // The return after the switch is reached only for a value outside these four kinds. The test
  // dereferences the result directly, so a new kind in the table needs its own case here.
  engine::Transform* ExpectedTarget(PARTICLE_ICON_TYPE type) const {
    switch (type) {
      case PARTICLE_ICON_TYPE::GOAL:
        return goalTarget_;
      case PARTICLE_ICON_TYPE::PENALTY:
        return penaltyTarget_;
      case PARTICLE_ICON_TYPE::TIME:
        return timeTarget_;
      case PARTICLE_ICON_TYPE::EVENT_POINT:
        return eventTarget_;
    }
    return nullptr;
  }
};

TEST_P(IconLandingTest, FliesToItsTargetAndActsOnlyWhenItLands) {
  const IconCase& c = GetParam();
  StageRules rules;
  rules.penalty = c.penalty;
  StartStage(rules);
  // Each target of the game bounces when an icon that acts lands on it.
  auto* bounce = ExpectedTarget(c.type)->gameObject().GetComponent<engine::TweenAnimation>();
  ASSERT_NE(bounce, nullptr);
  PointCounter counter;
  // Subscribed before the spawn, so a signal sent too early is counted as well and caught by the
  // check before the landing.
  platform::SignalBus::Instance().Subscribe<&PointCounter::OnPoint>(&counter);

  engine::Template<ParticleIcon> iconTemplate(
      [&c](engine::Scene& s) { return customer_test::MakeIcon(s, c.type, c.endOperation); });
  ParticleIcon* icon = ObjectPool::Spawn(iconTemplate, engine::Vector3{0.0f, 1.0f, 0.0f});
  ASSERT_NE(icon, nullptr);
  engine::Ref<ParticleIcon> alive(icon);
  EXPECT_EQ(icon->emitter()->attractor.Get(), ExpectedTarget(c.type));
  EXPECT_TRUE(icon->emitter()->isPlaying());

  // This stop and the next leave a window of 4/64 s around the landing. An effect that fires at
  // spawn time fails here, and one that comes late fails after the second stop.
  RunUntil(customer_timing::kIconTravelSeconds - 2.0 / 64.0);
  auto& audio = platform::AudioToolkit::Instance();
  EXPECT_EQ(audio.PlayCount("sfxCoinReceiveAtUIBar"), 0u);
  EXPECT_EQ(counter.points, 0);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);

  RunUntil(customer_timing::kIconTravelSeconds + 2.0 / 64.0);
  EXPECT_EQ(audio.PlayCount("sfxCoinReceiveAtUIBar"), static_cast<std::size_t>(c.sounds));
  EXPECT_EQ(counter.points, c.points);
  EXPECT_EQ(counter.signals, c.points);
  EXPECT_EQ(audio.PlayCount("sfxFailure"), c.stageLost ? 1u : 0u);
  EXPECT_EQ(GameController::CurScene, c.stageLost ? GAME_SCENE::RESULT : GAME_SCENE::INGAME);
  // The bounce depends on the end operation and not on the rule: BinIconWithoutTheRule loses
  // nothing, yet its target still bounces.
  EXPECT_EQ(bounce->isPlaying(), c.endOperation != 0);
  EXPECT_EQ(alive.Get(), nullptr);  // a plain copy: removed at its end
  platform::SignalBus::Instance().Unsubscribe<&PointCounter::OnPoint>(&counter);
}

// Operation 0 is tried with each of the four targets; of these EVENT_POINT and GOAL chime, and
// only EVENT_POINT scores. Operations 1 and 2 are each tried twice, under the rule that loses the
// stage and under the other one, so the loss is seen to need both the operation and its matching
// rule.
INSTANTIATE_TEST_SUITE_P(
    Icons, IconLandingTest,
    ::testing::Values(
        IconCase{"EventPointAddsOnePoint", PARTICLE_ICON_TYPE::EVENT_POINT, 0, GAME_PENALTY::NONE,
                 1, 1, false},
        IconCase{"GoalOnlyChimes", PARTICLE_ICON_TYPE::GOAL, 0, GAME_PENALTY::NONE, 1, 0, false},
        IconCase{"PenaltyIsSilent", PARTICLE_ICON_TYPE::PENALTY, 0, GAME_PENALTY::NONE, 0, 0,
                 false},
        IconCase{"TimeIsSilent", PARTICLE_ICON_TYPE::TIME, 0, GAME_PENALTY::NONE, 0, 0, false},
        IconCase{"BinIconUnderBinRuleLoses", PARTICLE_ICON_TYPE::PENALTY, 1,
                 GAME_PENALTY::RECYCLE_BIN, 0, 0, true},
        IconCase{"BinIconWithoutTheRule", PARTICLE_ICON_TYPE::PENALTY, 1,
                 GAME_PENALTY::ANGRY_CUSTOMER, 0, 0, false},
        IconCase{"AngryIconUnderAngryRuleLoses", PARTICLE_ICON_TYPE::PENALTY, 2,
                 GAME_PENALTY::ANGRY_CUSTOMER, 0, 0, true},
        IconCase{"AngryIconWithoutTheRule", PARTICLE_ICON_TYPE::PENALTY, 2,
                 GAME_PENALTY::RECYCLE_BIN, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With destroyParticle off the icon is only deactivated at its end. The first flight is over by
// 1.1 and the second, started by activating the icon again, by 2.2; the two chimes show that the
// second landing acts just like the first.
TEST_F(CustomerStageTest, AKeptIconHidesAtItsEndAndFliesAgainWhenShown) {
  StartStage();
  ParticleIcon* icon = nullptr;
  {
    engine::BuildScope build(world_->scene());
    icon = customer_test::MakeIcon(world_->scene(), PARTICLE_ICON_TYPE::GOAL, 0);
    icon->destroyParticle = false;
  }
  RunUntil(1.1);
  EXPECT_FALSE(icon->gameObject().activeSelf());
  icon->gameObject().SetActive(true);
  EXPECT_TRUE(icon->emitter()->isPlaying());
  RunUntil(2.2);
  EXPECT_FALSE(icon->gameObject().activeSelf());
  EXPECT_EQ(platform::AudioToolkit::Instance().PlayCount("sfxCoinReceiveAtUIBar"), 2u);
}

// The sprite is checked without a step after the spawn, so the icon must have read the month's
// data by the time Spawn returns. That is why the controller has to be registered first.
TEST_F(CustomerStageTest, AnEventPointIconShowsTheMonthsIcon) {
  MonthlyEventData month;
  month.eventIcon = "event/medal_march";
  {
    engine::BuildScope build(world_->scene());
    auto* events = world_->Create("MonthlyEvents")->AddComponent<MonthlyEventController>();
    events->currentMonthlyEventData = &month;
  }
  world_->StepFrames(1);  // the controller registers when it starts
  engine::Template<ParticleIcon> iconTemplate([](engine::Scene& s) {
    return customer_test::MakeIcon(s, PARTICLE_ICON_TYPE::EVENT_POINT, 0);
  });
  ParticleIcon* icon = ObjectPool::Spawn(iconTemplate, engine::Vector3{});
  EXPECT_EQ(icon->emitter()->particleSprite, "event/medal_march");
}

// --- the stage intro's icons ------------------------------------------------------

struct IntroCase {
  const char* name;
  GAME_MODE_VARIETY mode;
  GAME_PENALTY penalty;
  const char* penaltyIcon;  // name of the spawned copy, or "" for none
  bool timeIcon;
  // Index in particleGoals of the one burst that must come on: 0 in the COIN modes, 1 in the SERVE
  // modes.
  int goalBurst;
  friend void PrintTo(const IntroCase& c, std::ostream* os) { *os << c.name; }
};

class StageIntroTest : public CustomerStageTest, public ::testing::WithParamInterface<IntroCase> {};

TEST_P(StageIntroTest, ShowsThePenaltyTimeAndGoalOfTheStage) {
  const IntroCase& c = GetParam();
  StageRules rules;
  rules.mode = c.mode;
  rules.penalty = c.penalty;
  StartStage(rules);

  // The three templates build the same PENALTY icon and differ in name alone, because the test
  // recognises a spawned copy by its name. The lambda keeps just the pointer, which is enough for
  // string literals.
  auto named = [](const char* name) {
    return engine::Template<ParticleIcon>([name](engine::Scene& s) {
      ParticleIcon* icon = customer_test::MakeIcon(s, PARTICLE_ICON_TYPE::PENALTY, 0);
      icon->gameObject().SetName(name);
      return icon;
    });
  };
  engine::Template<ParticleIcon> bin = named("BinIcon");
  engine::Template<ParticleIcon> angry = named("AngryIcon");
  engine::Template<ParticleIcon> time = named("TimeIcon");

  StageTransitionAnimationListener* listener = nullptr;
  std::array<engine::GameObject*, 2> bursts{};
  {
    engine::BuildScope build(world_->scene());
    engine::GameObject* card = world_->Create("IntroCard");
    // With the card off the origin, a copy that took the anchor's world position as a local one
    // would end at (-1, 1.5, 0) and fail the position check.
    card->transform().SetPosition({1.0f, 1.0f, 0.0f});
    listener = card->AddComponent<StageTransitionAnimationListener>();
    listener->particlePenaltyRecycleBin = &bin;
    listener->particlePenaltyAngryCustomer = &angry;
    listener->particlePenaltyTimeRestrict = &time;
    engine::GameObject* penaltyAt = world_->Create("PenaltyAt");
    penaltyAt->transform().SetPosition({-2.0f, 0.5f, 0.0f});
    listener->particlePenaltySpawnPosition = &penaltyAt->transform();
    listener->particleTimeRestrictionSpawnPosition = &world_->Create("TimeAt")->transform();
    for (std::size_t i = 0; i < 2; ++i) {
      bursts[i] = world_->Create("GoalBurst");
      bursts[i]->SetActive(false);
      listener->particleGoals[i] = bursts[i];
    }
  }
  // Penalty before time: the children are compared in order, so swapping these two calls breaks
  // CoinTimedBin, the row that expects both icons.
  listener->SpawnPenaltyParticleIcon();
  listener->SpawnTimeRestrictionParticleIcon();
  listener->SpawnParticleGoal();
  // These last two calls are expected to change nothing that is checked: no further child under
  // the card and no second burst.
  listener->SpawnParticleTime();
  listener->SpawnParticlePenalty();

  engine::Transform& t = listener->transform();
  std::vector<std::string> children;
  for (int i = 0; i < t.childCount(); ++i) children.push_back(t.GetChild(i)->gameObject().name());
  std::vector<std::string> expected;
  if (*c.penaltyIcon) expected.emplace_back(c.penaltyIcon);
  if (c.timeIcon) expected.emplace_back("TimeIcon");
  EXPECT_EQ(children, expected);
  if (*c.penaltyIcon) {  // under the card, where its anchor was
    EXPECT_EQ(t.GetChild(0)->position(), (engine::Vector3{-2.0f, 0.5f, 0.0f}));
  }
  EXPECT_EQ(bursts[0]->activeSelf(), c.goalBurst == 0);
  EXPECT_EQ(bursts[1]->activeSelf(), c.goalBurst == 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StageIntroTest,
    ::testing::Values(IntroCase{"CoinUntimedNoPenalty", GAME_MODE_VARIETY::COIN_inf_TIME,
                                GAME_PENALTY::NONE, "", false, 0},
                      IntroCase{"CoinTimedBin", GAME_MODE_VARIETY::COIN_limited_TIME,
                                GAME_PENALTY::RECYCLE_BIN, "BinIcon", true, 0},
                      IntroCase{"ServeUntimedAngry", GAME_MODE_VARIETY::SERVE_inf_TIME,
                                GAME_PENALTY::ANGRY_CUSTOMER, "AngryIcon", false, 1},
                      IntroCase{"ServeTimedNoPenalty", GAME_MODE_VARIETY::SERVE_limited_TIME,
                                GAME_PENALTY::NONE, "", true, 1}),
    [](const auto& info) { return std::string(info.param.name); });
