// Extra time: bought with diamonds at a doubling price, or diamonds from a rewarded ad
// whose completion comes on the ads thread.
#include <thread>

#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/image.h"
#include "engine/text.h"
#include "screens/ui_extra_time.h"
#include "screens/ui_pop_up_reward.h"
#include "services/ad_mob_controller.h"
#include "stage/stage_manager.h"
#include "tests/stage/stage_scene.h"

namespace {

class ExtraTimeTest : public test::StageSceneTest {
 protected:
  ExtraTimeTest() {
    StoreRulesForReplay(test::StoredRules{});  // 350 s
  }

  void OpenPopup() { controller->ChangePopUpDialog(POPUP_DIALOG::ADDTIME); }

  // The ads thread has delivered everything due (the first load at start-up included).
  void SettleAds() {
    ads->WaitIdle();
    world.StepFrames(1);
  }
};

TEST_F(ExtraTimeTest, EachPurchaseAddsThirtySecondsAndDoublesThePrice) {
  PlayStage();
  GameDataManager::Diamond = 15.0f;

  OpenPopup();
  stage->PurchaseAddExtratimeWithDiamond();
  EXPECT_EQ(GameDataManager::Diamond, 10.0f);
  EXPECT_EQ(extraTime->_diamondReq, 10.0f);
  EXPECT_EQ(stage->_time, 350.0f);  // the time comes a frame later
  world.StepFrames(1);
  EXPECT_EQ(controller->_curPopupDialog, POPUP_DIALOG::NONE);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
  const float afterFirst = stage->_time;
  EXPECT_NEAR(afterFirst, 380.0f, 0.05f);

  OpenPopup();
  stage->PurchaseAddExtratimeWithDiamond();  // exactly the 10 it costs
  world.StepFrames(1);
  EXPECT_EQ(GameDataManager::Diamond, 0.0f);
  EXPECT_EQ(extraTime->_diamondReq, 20.0f);
  EXPECT_NEAR(stage->_time, afterFirst + 30.0f, 0.05f);
  EXPECT_EQ(Plays("sfxButtonOK"), 4u);  // two per purchase

  OpenPopup();
  const float before = stage->_time;
  stage->PurchaseAddExtratimeWithDiamond();  // 0 of 20: refused without a sound
  world.StepFrames(1);
  EXPECT_EQ(GameDataManager::Diamond, 0.0f);
  EXPECT_EQ(extraTime->_diamondReq, 20.0f);
  EXPECT_EQ(controller->_curPopupDialog, POPUP_DIALOG::ADDTIME);
  EXPECT_EQ(Plays("sfxButtonOK"), 4u);
  EXPECT_NEAR(stage->_time, before - 1.0f / 64.0f, 1e-4f);

  PlayStage();  // the next stage starts at the first price again
  EXPECT_EQ(extraTime->_diamondReq, 5.0f);
}

TEST_F(ExtraTimeTest, ExtraTimeReopensTheStall) {
  PlayStage();
  StageManager::_storeClose = true;
  stage->_isTimesUp = true;
  stage->AddTime();
  EXPECT_FALSE(StageManager::_storeClose);
  EXPECT_FALSE(stage->_isTimesUp);
  EXPECT_EQ(audio().currentMusic(), "mskIngameLoop");
}

TEST_F(ExtraTimeTest, AnUnlimitedStageStaysUnlimited) {
  test::StoredRules rules;
  rules.mode = "SERVE_inf_TIME";
  StoreRulesForReplay(rules);
  PlayStage();
  stage->AddTime();
  EXPECT_EQ(stage->_time, test::kNoLimit);
}

TEST_F(ExtraTimeTest, NothingIsSoldOrAddedWhileNoStageRuns) {
  GameDataManager::Diamond = 50.0f;
  stage->PurchaseAddExtratimeWithDiamond();  // before any stage
  stage->AddTime();
  world.StepFrames(2);
  EXPECT_EQ(GameDataManager::Diamond, 50.0f);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::TITLE_SCREEN);

  PlayStage();
  stage->GameMissionComplete();  // the stage is over: the result screen shows
  const float left = stage->_time;
  stage->PurchaseAddExtratimeWithDiamond();
  stage->AddTime();
  world.StepFrames(2);
  EXPECT_EQ(GameDataManager::Diamond, 50.0f);
  EXPECT_EQ(extraTime->_diamondReq, 5.0f);
  EXPECT_EQ(stage->_time, left);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::RESULT);
}

TEST_F(ExtraTimeTest, RewardedAdPaysFiveDiamondsOnTheMainThread) {
  PlayStage();
  SettleAds();
  ASSERT_TRUE(adFacade->isRewardedAdsReady());
  OpenPopup();
  const float time = stage->_time;

  stage->AddTimeShowRewardedAds();
  EXPECT_EQ(adFacade->_rewardedAds, REWARDEDADS_TYPE::DOUBLE_COIN);
  EXPECT_EQ(Plays("sfxButtonOK"), 1u);
  ads->WaitIdle();  // the reward has been earned on the ads thread
  EXPECT_EQ(GameDataManager::Diamond, 0.0f);

  world.StepFrames(4);  // the switch to the main thread, then two frames
  EXPECT_EQ(GameDataManager::Diamond, 5.0f);
  ASSERT_EQ(hub.diamondChangeThreads.size(), 1u);
  EXPECT_EQ(hub.diamondChangeThreads[0], std::this_thread::get_id());
  EXPECT_EQ(Plays("sfxBonusReward"), 1u);
  EXPECT_EQ(reward->_rewardText->text, "5");
  EXPECT_EQ(reward->_rewardImage->sprite, "diamond");
  EXPECT_EQ(GameController::CurPopupDialog, POPUP_DIALOG::POPUP_REWARDS);
  EXPECT_NEAR(stage->_time, time - 4.0f / 64.0f, 1e-4f);  // diamonds, not time
}

TEST_F(ExtraTimeTest, AnAdClosedBeforeItsRewardPaysNothing) {
  platform::AdsSettings settings = ads->settings();
  settings.rewardEarned = false;
  ads->SetSettings(settings);
  PlayStage();
  SettleAds();
  stage->AddTimeShowRewardedAds();
  ads->WaitIdle();
  world.StepFrames(4);
  EXPECT_EQ(GameDataManager::Diamond, 0.0f);
  EXPECT_EQ(Plays("sfxBonusReward"), 0u);
}

TEST_F(ExtraTimeTest, WithoutAnAdReadyOnlyTheRefusalSoundPlays) {
  SettleAds();
  platform::AdsSettings settings = ads->settings();
  settings.fillRate = 0.0;
  ads->SetSettings(settings);
  adFacade->ShowRewardedAds(nullptr);  // uses up the held ad; the next load finds no fill
  ads->WaitIdle();
  world.StepFrames(1);
  SettleAds();
  ASSERT_FALSE(adFacade->isRewardedAdsReady());

  PlayStage();
  stage->AddTimeShowRewardedAds();
  EXPECT_EQ(Plays("sfxButtonBack"), 1u);
  EXPECT_EQ(Plays("sfxButtonOK"), 0u);
}

TEST_F(ExtraTimeTest, AFailedAdResultOnlyLogs) {
  PlayStage();
  std::thread([this] { stage->HandleShowRewardedVideoAdsResult(false); }).join();
  world.StepFrames(4);
  EXPECT_TRUE(world.log().Contains("Rewarded Ads Failed"));
  EXPECT_EQ(GameDataManager::Diamond, 0.0f);
}

}  // namespace
