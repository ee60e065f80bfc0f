// The games service answering from its own thread: the cloud save, the controller and the
// sign-in button touch game state only on the main thread, and a result that arrives after
// its component is gone does nothing. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/event_manager.h"
#include "engine/game_object.h"
#include "services/button_gpg.h"
#include "services/google_play_service_controller.h"
#include "services/progress_string_codec.h"
#include "tests/services/games_world.h"

namespace {

using platform::GamesEventKind;

// Notes the thread each diamond and coin refresh is told on.
struct RefreshThreads {
  RefreshThreads() {
    EventManager::onUpdateTotalUIDiamondEvent.Add<&RefreshThreads::On>(this);
    EventManager::onUpdateTotalUICoinEvent.Add<&RefreshThreads::On>(this);
  }
  ~RefreshThreads() {
    EventManager::onUpdateTotalUIDiamondEvent.Remove<&RefreshThreads::On>(this);
    EventManager::onUpdateTotalUICoinEvent.Remove<&RefreshThreads::On>(this);
  }
  RefreshThreads(const RefreshThreads&) = delete;
  RefreshThreads& operator=(const RefreshThreads&) = delete;
  void On() { threads.push_back(std::this_thread::get_id()); }
  std::vector<std::thread::id> threads;
};

class CloudSaveThreaded : public test::GamesWorldTest {
 protected:
  CloudSaveThreaded() {
    BuildManagers();
    UseSettings(R"("callback_thread": "worker", "delay_seconds": 0.01)");
  }
};

TEST_F(CloudSaveThreaded, ALoadAndASaveFromTheWorkerChangeProgressOnlyOnTheMainThread) {
  ProgressRecord cloud;
  cloud.coinWalletEpisode1 = 900.0f;
  cloud.diamondTotal = 70.0f;
  cloud.ingredientLevels = {4, 5};
  PutInCloud(ProgressStringCodec::Encode(cloud));
  ASSERT_TRUE(SignIn());
  GameDataManager::UpdateDiamond(3.0f, false);  // before the load: given back after it
  RefreshThreads refreshes;
  cloudSave->LoadGameSaveUpgradeData();
  world.StepFrames(1);   // the routine opens
  Service().WaitIdle();  // opened on the worker; the read is asked on the main thread
  EXPECT_EQ(data->_ingrediendtUpgradeLevel[0], 1);
  Settle();
  EXPECT_EQ(data->_ingrediendtUpgradeLevel[0], 4);
  EXPECT_FLOAT_EQ(GameDataManager::Diamond, 73.0f);
  EXPECT_EQ(menu->loadOnce, 1);
  // The merge's own save went out and came back.
  EXPECT_EQ(Service().Count(GamesEventKind::Committed), 2u);  // the cloud's copy, then ours
  EXPECT_FALSE(cloudSave->isProcessing());
  ASSERT_FALSE(refreshes.threads.empty());
  for (const std::thread::id id : refreshes.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(CloudSaveThreaded, ResultsAfterTheCloudSaveIsGoneDoNothing) {
  ASSERT_TRUE(SignIn());
  cloudSave->LoadGameSaveUpgradeData();
  world.StepFrames(1);  // opening
  cloudSave->_isGameLoad = true;
  cloudSave->SaveDataSaveDataFormat(true);
  engine::Destroy(&cloudSave->gameObject());
  world.StepFrames(1);
  Settle();
  EXPECT_EQ(menu->loadOnce, 0);
  // The open and read were answered; nothing was committed after the manager went.
  EXPECT_EQ(Service().Count(GamesEventKind::Committed), 0u);
}

TEST_F(CloudSaveThreaded, TheSignInButtonHidesOnTheMainThreadAndNotAfterItIsGone) {
  auto* controller =
      world.Create("GooglePlayServiceController")->AddComponent<GooglePlayServiceController>();
  engine::GameObject* go = world.Create("SignIn");
  go->AddComponent<Button_GPG>()->TryLogin();
  Service().WaitIdle();  // signed in on the worker; the callback waits for the main thread
  EXPECT_TRUE(Service().IsAuthenticated());
  EXPECT_TRUE(go->activeSelf());
  world.StepFrames(1);
  EXPECT_FALSE(go->activeSelf());

  Service().SignOut();
  engine::GameObject* later = world.Create("SignInAgain");
  later->AddComponent<Button_GPG>()->TryLogin();
  engine::Destroy(&controller->gameObject());
  world.StepFrames(1);
  Settle();
  EXPECT_TRUE(later->activeSelf());  // the controller went before the answer came
}

}  // namespace
