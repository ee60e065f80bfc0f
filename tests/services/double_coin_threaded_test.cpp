// The result's double coins when the rewarded ad completes on the ads SDK's own thread: the
// coins are paid once, on the main thread, a couple of frames later. Run under
// ThreadSanitizer too.
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/game_object.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "screens/ui_game_result.h"
#include "services/ad_mob_controller.h"
#include "tests/services/ads_world.h"
#include "tests/support/game_statics.h"

namespace {

class DoubleCoinThreaded : public test::AdsWorldTest {
 protected:
  DoubleCoinThreaded() {
    test::ResetGameStatics();
    platform::DataFolder::SetMemoryOnly();
    platform::SaveStore::CloseInstance();
    platform::PreferenceStore::CloseInstance();
    platform::AdsSettings settings = Settings();
    settings.callbackThread = platform::AdsCallbackThread::Worker;
    settings.loadDelaySeconds = 0.02;
    UseSdk(settings);
  }
  ~DoubleCoinThreaded() override {
    platform::SaveStore::CloseInstance();
    platform::PreferenceStore::CloseInstance();
  }
};

TEST_F(DoubleCoinThreaded, AWorkerCompletionPaysTheShownCoinsOnceOnTheMainThread) {
  world.Create("GameController")->AddComponent<GameController>();
  auto* facade = MakeOwner<AdMobController>("AdMobController");
  engine::GameObject* panel = world.Create("Result");
  auto* result = panel->AddComponent<UIGameResult>();
  engine::GameObject* offer = world.Create("DoubleCoin", panel);
  result->_doubleCoinReward = offer;
  world.StepFrames(1);
  Settle();
  ASSERT_TRUE(facade->isRewardedAdsReady());

  // A won result showing its offer: 1200 coins of the stage and a reward of 300.
  result->_coinCollected = 1200.0f;
  result->_goldReward = 300;
  offer->SetActive(true);
  const float wallet = GameDataManager::GetTotalGoldCollected();
  result->ShowRewardedAds();
  sdk->WaitIdle();  // earned on the worker: nothing paid from there
  EXPECT_EQ(GameDataManager::GetTotalGoldCollected(), wallet);
  EXPECT_EQ(facade->_rewardedAds, REWARDEDADS_TYPE::DOUBLE_COIN);

  world.StepFrames(4);
  EXPECT_EQ(GameDataManager::GetTotalGoldCollected(), wallet + 1500.0f);
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_EQ(GameController::CurPopupDialog, POPUP_DIALOG::POPUP_REWARDS);
  Settle();
  EXPECT_EQ(GameDataManager::GetTotalGoldCollected(), wallet + 1500.0f) << "paid once";
}

// The ad was watched to its end, but the player left the result before it paid: the coins
// are still paid.
TEST_F(DoubleCoinThreaded, ACompletionAfterTheResultWasLeftStillPays) {
  world.Create("GameController")->AddComponent<GameController>();
  MakeOwner<AdMobController>("AdMobController");
  engine::GameObject* panel = world.Create("Result");
  auto* result = panel->AddComponent<UIGameResult>();
  world.StepFrames(1);
  Settle();
  result->_coinCollected = 800.0f;
  result->_goldReward = 200;
  const float wallet = GameDataManager::GetTotalGoldCollected();
  result->ShowRewardedAds();
  panel->SetActive(false);
  sdk->WaitIdle();
  world.StepFrames(4);
  EXPECT_EQ(GameDataManager::GetTotalGoldCollected(), wallet + 1000.0f);
}

}  // namespace
