// The stage's debug keys: X wins, C ends the stage as it stands, L adds time. They exist
// only in a development build.
#include "core/event_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/input.h"
#include "engine/random.h"
#include "stage/coin_class.h"
#include "stage/customer_class.h"
#include "stage/customer_manager.h"
#include "stage/stage_manager.h"
#include "tests/stage/stage_scene.h"

namespace {

class DebugKeysTest : public test::StageSceneTest {
 protected:
  // Runs before SetUp and the test body, so the rules are stored before any stage is requested.
  DebugKeysTest() { StoreRulesForReplay(test::StoredRules{}); }
};

#if PULZEN_DEV_BUILD

using StageDebugKeysDevBuildTest = DebugKeysTest;

// The win fills in the goal values, 40000 coins and 4 customers served, and the coin total also
// reaches the saved data at index 0.
TEST_F(StageDebugKeysDevBuildTest, XWinsWithTheGoalReached) {
  PlayStage();
  world.PressKey(engine::KeyCode::X);
  EXPECT_TRUE(stage->_useAutoWin);
  EXPECT_EQ(stage->_coinCollected, 40000.0f);
  EXPECT_EQ(stage->_customerServed, 4);
  EXPECT_EQ(Plays("sfxSuccess"), 1u);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::RESULT);
  EXPECT_EQ(GameDataManager::CoinCollected[0], 40000.0f);
}

// The 30 coins are kept as they are. Both counts are unsigned, so a sum of 0 means that neither
// the success nor the failure sound played.
TEST_F(StageDebugKeysDevBuildTest, CEndsTheStageAsItStands) {
  PlayStage();
  EventManager::AddCoinMethod(30.0f);
  world.PressKey(engine::KeyCode::C);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::RESULT);
  EXPECT_EQ(Plays("sfxSuccess") + Plays("sfxFailure"), 0u);
  EXPECT_EQ(GameDataManager::CoinCollected[0], 30.0f);
}

TEST_F(StageDebugKeysDevBuildTest, LAddsThirtySeconds) {
  PlayStage();
  const float before = stage->_time;
  world.PressKey(engine::KeyCode::L);
  // The key press runs one frame, which takes 1/64 s off the added 30. The tolerance is smaller
  // than a frame, so one frame too many or too few fails.
  EXPECT_NEAR(stage->_time, before + 30.0f - 1.0f / 64.0f, 1e-3f);
  EXPECT_FALSE(stage->_useAutoWin);
}

// The mark blocks X and C for the rest of a stage once it is set; requesting the next stage clears
// it.
TEST_F(StageDebugKeysDevBuildTest, KeysWaitForPlayAndTheMarkClearsAtTheNextStart) {
  RequestStage();
  world.PressKey(engine::KeyCode::X);  // during the intro: play has not started
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
  EXPECT_FALSE(stage->_useAutoWin);

  world.Step(StageManager::kPlayStartDelay);
  stage->_useAutoWin = true;  // an ending key was used already in this stage
  world.PressKey(engine::KeyCode::X);
  world.PressKey(engine::KeyCode::C);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);

  RequestStage();
  EXPECT_FALSE(stage->_useAutoWin);
}

// Calls AutoWin directly with known prices, so the estimate can be worked out by hand: 460 for the
// fillings plus 110 raised by half to 165 makes 625, and two customers make 1250.
TEST_F(StageDebugKeysDevBuildTest, AutoWinScattersTheEstimateAndHoldsTheCustomers) {
  engine::Template<CoinClass> coin(
      [](engine::Scene& scene) { return scene.CreateObject("Coin")->AddComponent<CoinClass>(); });
  auto* customers = world.Create("CustomerManager")->AddComponent<CustomerManager>();
  customers->_coinSatterPrefab = &coin;
  engine::GameObject* container = world.Create("Customers");
  customers->_customerContainer = container;
  stage->_coinCollector = &world.Create("CoinCollector")->transform();
  content->_items.assign(1, StageDataClass(0));
  // The wave sets both the number of simulated customers, 4 / 2 = 2, and how far each bowl is
  // filled.
  content->_items[0]._wave = 4;
  for (int i = 0; i < 10; ++i) {
    content->_foodPrice[static_cast<std::size_t>(i)] = 100.0f + 10.0f * i;
  }
  content->_toolPrice[3] = 50.0f;

  PlayStage();
  // With every drink locked, the estimate comes from the dishes alone.
  stage->_drinkUnlock = {};
  auto* waiting = world.Create("Customer", container)->AddComponent<CustomerClass>();
  waiting->_cooldown = 40.0f;

  // Two simulated customers (wave 4 / 2): a bowl dish each, filled to the wave, no drinks:
  // 100 + 110 + 120 + 130 and a base of 110 with 50 %: 625 each. Then 5 coins.
  engine::Random::Script({600, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100});
  // Scripted values are used in order, so the second customer's draws must follow the first's,
  // with the coin count last.
  engine::Random::Script({600, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100});
  engine::Random::Script({5});
  stage->AutoWin();
  // Five coins hang under the stage while they fly; their worth is credited only when they land,
  // so the total is checked after the step below.
  EXPECT_EQ(stage->transform().childCount(), 5);
  // The waiting customer's patience is cut from 40 s to 6 s.
  EXPECT_EQ(waiting->_cooldown, 6.0f);

  world.Step(2.0);  // the coins land
  EXPECT_FLOAT_EQ(stage->_coinCollected, 1250.0f);
}

#else

using StageDebugKeysReleaseTest = DebugKeysTest;

// The clock is the proof that L added nothing: three key presses run three frames, so exactly 3/64
// s has gone.
TEST_F(StageDebugKeysReleaseTest, DebugKeysDoNothing) {
  PlayStage();
  const float before = stage->_time;
  world.PressKey(engine::KeyCode::X);
  world.PressKey(engine::KeyCode::C);
  world.PressKey(engine::KeyCode::L);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
  EXPECT_NEAR(stage->_time, before - 3.0f / 64.0f, 1e-4f);
  EXPECT_EQ(stage->_coinCollected, 0.0f);
}

#endif

}  // namespace
