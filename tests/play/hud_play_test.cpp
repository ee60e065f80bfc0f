// The HUD's pause panel in the assembled game, used by pointer: pause holds the stage and
// takes every tap; resume, the stage path and leaving each put the game back in motion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay_player.h"
#include "app/scene_assembly.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "stage/coin_class.h"
#include "stage/coin_text_class.h"
#include "stage/food_slot.h"
#include "stage/particle_icon.h"
#include "stage/serve_desk.h"
#include "stage/serve_item.h"
#include "stage/stage_manager.h"
#include "tests/play/stall_world.h"

namespace {

StageManager& Stage() { return *StageManager::Instance; }

enum class Way { Resume, Home, Leave };

struct PauseCase {
  const char* name;
  Way way;
  GAME_SCENE screen;  // after the way out
  bool banked;        // the stage's coins reached the wallet (once)
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PausePanel : public ::testing::TestWithParam<PauseCase> {};

// The base food dragged from the pot onto the bowl desk's dish: whether the dish took it.
bool DishTakesBaseFood(play::StallWorld& stall) {
  app::StallScene& scene = stall.scene();
  ServeItem* dish = scene.serveDesk->DishOn(1);
  if (dish == nullptr) return false;
  stall.world().Drag(&scene.pot->gameObject(), &dish->gameObject());
  stall.world().StepFrames(2);
  dish = scene.serveDesk->DishOn(1);
  return dish != nullptr && dish->_isBaseFoodActive;
}

TEST_P(PausePanel, HoldsTheStageAndEachWayOutLeavesTheGameRunning) {
  const PauseCase& c = GetParam();
  play::StallWorld stall(11);
  app::StallScene& scene = stall.scene();
  ASSERT_TRUE(stall.PlayFromTitle());
  stall.Step(3.0);
  ASSERT_TRUE(StageManager::GamePlayStart);
  EventManager::AddCoinMethod(640.0f);  // what the stage has collected so far
  const float wallet = GameDataManager::GetTotalGoldCollected();
  const COOK_TYPE potPhase = scene.pot->_cookPhase;
  const float potSoup = scene.pot->_soupCount;

  stall.world().Tap(scene.pauseButton.Get());
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::PAUSE);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  ASSERT_TRUE(scene.gamePause->activeInHierarchy());
  const float clock = engine::Time::time();
  stall.Step(2.0);
  EXPECT_EQ(engine::Time::time(), clock) << "the stage's time stands still";
  // The dim over the stage takes every tap and drag: nothing is cooked or served.
  EXPECT_FALSE(DishTakesBaseFood(stall));
  stall.world().Tap(&scene.pot->gameObject());
  EXPECT_EQ(scene.pot->_cookPhase, potPhase);
  EXPECT_EQ(scene.pot->_soupCount, potSoup);

  stall.Step(0.5);  // the card has popped in
  switch (c.way) {
    case Way::Resume:
      stall.world().Tap(scene.pauseResumeButton.Get());
      break;
    case Way::Home:
      stall.world().Tap(scene.homeButton.Get());
      break;
    case Way::Leave:
      stall.world().Tap(scene.leaveButton.Get());
      stall.Step(0.5);
      EXPECT_EQ(GameController::Instance->_curPopupDialog, POPUP_DIALOG::EXIT_INGAMESCENE);
      stall.world().Tap(scene.leaveConfirmButton.Get());
      break;
  }
  stall.world().StepFrames(2);
  EXPECT_EQ(GameController::CurScene, c.screen);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(scene.gamePause->activeInHierarchy());
  EXPECT_EQ(Stage().IsStageRunning(), !c.banked);
  EXPECT_FLOAT_EQ(GameDataManager::GetTotalGoldCollected(), wallet + (c.banked ? 640.0f : 0.0f));

  if (c.way == Way::Resume) {
    EXPECT_TRUE(DishTakesBaseFood(stall)) << "the same drag works once play goes on";
    stall.Step(1.0);
    EXPECT_GT(engine::Time::time(), clock);
    return;
  }
  // The next stage starts and runs.
  ASSERT_TRUE(stall.StartNextStage());
  stall.Step(3.0);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
  EXPECT_TRUE(StageManager::GamePlayStart);
  EXPECT_EQ(Stage()._coinCollected, 0.0f);
  EXPECT_FLOAT_EQ(GameDataManager::GetTotalGoldCollected(), wallet + 640.0f) << "banked once";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PausePanel,
    ::testing::Values(PauseCase{"Resume", Way::Resume, GAME_SCENE::INGAME, false},
                      PauseCase{"StagePath", Way::Home, GAME_SCENE::STAGE_SELECTION, true},
                      PauseCase{"Leave", Way::Leave, GAME_SCENE::STAGE_SELECTION, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Coins, their texts and the flying icons belong to the stage view or its HUD, which the
// router shows and hides together: none draws over the menus or the popups.
TEST(StageEffects, CoinsAndFlyingIconsStayWithTheStageView) {
  play::StallWorld stall(7);
  app::StallScene& scene = stall.scene();
  app::BuildAutoplayPlayer(stall.world().engine(), scene, 7);
  const engine::GameObject* view = scene.inGame.Get();
  const engine::GameObject* hud = scene.inGameUI.Get();
  std::vector<CoinClass*> coins;
  std::vector<CoinTextClass*> texts;
  std::vector<ParticleIcon*> icons;
  std::size_t seen = 0;
  for (int frame = 0; frame < 64 * 90; ++frame) {
    stall.world().StepFrames(1);
    if (frame % 4 != 0) continue;
    engine::Scene& s = stall.world().scene();
    for (int r = 0; r < s.rootCount(); ++r) {
      engine::GameObject* root = s.GetRoot(r);
      coins.clear();
      texts.clear();
      icons.clear();
      root->GetComponentsInChildren<CoinClass>(coins);
      root->GetComponentsInChildren<CoinTextClass>(texts);
      root->GetComponentsInChildren<ParticleIcon>(icons);
      const std::size_t active = coins.size() + texts.size() + icons.size();
      if (root == view || root == hud) {
        seen += active;
      } else {
        EXPECT_EQ(active, 0u) << "under " << root->name() << " at frame " << frame;
      }
    }
  }
  EXPECT_GT(seen, 0u) << "the stage paid coins";
}

}  // namespace
