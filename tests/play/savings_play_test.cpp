// The savings board and the episode list in the assembled scene, used by taps as a player
// uses them: deposits fill the first episode's goal, its ending plays, the second card opens.
#include <gtest/gtest.h>

#include <string>

#include "app/scene_assembly.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "platform/save_store.h"
#include "screens/episode_item.h"
#include "screens/ui_achievement.h"
#include "tests/play/stall_world.h"

namespace {

bool Shown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

class SavingsPlay : public ::testing::Test {
 protected:
  void Tap(const engine::Ref<engine::GameObject>& button) {
    ASSERT_TRUE(Shown(button)) << (button ? button->name() : std::string("a missing button"));
    stall.world().Tap(button.Get());
    stall.Step(0.4);
  }
  app::StallScene& scene() { return stall.scene(); }
  float Saved() { return GameDataManager::Instance->LoadAchievementProgress(0); }

  play::StallWorld stall;
};

TEST_F(SavingsPlay, DepositsFillTheFirstGoalTheEndingPlaysAndTheSecondCardOpens) {
  ASSERT_TRUE(stall.OpenStagePath());
  stall.Step(1.0);
  if (Shown(scene().houseAdPanel)) {  // Play raises the house ad now and then
    stall.world().Tap(&scene().houseAdCloseButton->gameObject());
    stall.Step(0.5);
  }
  // A player who has earned the goal twice over, minus a little.
  GameDataManager::SetCoin(1600000.0f, 0);
  GameDataManager::UpdateGold(0.0f);

  // The second episode is locked at first: its card offers it for diamonds.
  Tap(scene().episodesButton);
  ASSERT_EQ(GameController::CurScene, GAME_SCENE::EPISODE_SELECTION);
  const EpisodeItem* second = scene().episodeCards[1]->GetComponent<EpisodeItem>();
  EXPECT_TRUE(Shown(second->_unlockBar));
  Tap(scene().episodeCards[1]);
  EXPECT_TRUE(Shown(scene().unlockEpisodePanel));
  Tap(scene().unlockEpisodeBuyButton);  // no diamonds: the packs instead
  EXPECT_EQ(GameController::CurPopupDialog, POPUP_DIALOG::SHOP_IAP);
  GameController::Instance->ChangePopUpDialog(POPUP_DIALOG::HIDE);
  Tap(scene().episodeCards[0]);
  ASSERT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);

  Tap(scene().savingsButton);
  ASSERT_EQ(GameController::CurScene, GAME_SCENE::ACHIEVEMENT);
  Tap(scene().savingsOpenButton);
  Tap(scene().savingsDepositButton);  // 1x: a thousand coins
  stall.Step(2.5);
  EXPECT_FLOAT_EQ(Saved(), 1000.0f);
  for (int i = 0; i < 4; ++i) Tap(scene().savingsMultiplierButton);  // 10x, 100x, 1000x, MAX
  EXPECT_EQ(scene().savings->_textMultiplier->text, "MAX");
  Tap(scene().savingsDepositButton);
  EXPECT_FALSE(scene().savingsDepositButton->GetComponent<engine::Button>()->interactable);
  stall.Step(2.5);
  EXPECT_FLOAT_EQ(Saved(), 1300000.0f) << "never past the goal";
  EXPECT_FLOAT_EQ(GameDataManager::GetTotalGoldCollected(0), 300000.0f);
  EXPECT_TRUE(Shown(scene().endingPanels[0]));
  stall.Step(4.5);  // the ending ends by itself
  EXPECT_FALSE(Shown(scene().endingPanels[0]));
  ASSERT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);

  Tap(scene().episodesButton);
  EXPECT_FALSE(Shown(second->_unlockBar));
  EXPECT_EQ(platform::SaveStore::Instance().Load<int>("EpisodeUnlock_002", 0), 1);
  Tap(scene().episodeCards[1]);
  EXPECT_EQ(GameController::EpisodeSelectId, 1);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);
  EXPECT_TRUE(Shown(scene().intro2Panel));
}

}  // namespace
