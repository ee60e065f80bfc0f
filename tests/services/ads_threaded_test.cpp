// Ads whose completions come on the SDK's own thread: what a caller grants happens on the
// main thread, loaded events reach their handlers there, and a completion that arrives
// after its owner is gone does nothing to it. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "platform/main_thread_dispatcher.h"
#include "services/ad_mob_controller.h"
#include "services/ads_testing.h"
#include "tests/services/ads_world.h"

namespace {

using platform::AdFormat;
using platform::AdsCallbackThread;
using platform::AdsEventKind;

// What a caller keeps in game state, changed only on the main thread.
class RewardHolder : public engine::Component {
 public:
  int diamonds = 0;
  std::thread::id grantedOn;
};

class AdsThreaded : public test::AdsWorldTest {
 protected:
  // Long enough that the two start-up loads are both out before either completes.
  explicit AdsThreaded(double loadDelay = 0.05) {
    platform::AdsSettings settings = Settings();
    settings.callbackThread = AdsCallbackThread::Worker;
    settings.loadDelaySeconds = loadDelay;
    UseSdk(settings);
  }
};

TEST_F(AdsThreaded, AWorkerRewardReachesTheCallersStateOnlyOnTheMainThread) {
  auto* facade = MakeOwner<AdMobController>("AdMobController");
  auto* holder = world.Create("Holder")->AddComponent<RewardHolder>();
  world.StepFrames(1);
  Settle();
  ASSERT_TRUE(facade->isRewardedAdsReady());

  std::atomic<bool> calledOffMain{false};
  const engine::Ref<RewardHolder> ref(holder);
  facade->ShowRewardedAds([&calledOffMain, ref](bool result) {
    calledOffMain = !platform::MainThreadDispatcher::Instance().IsMainThread();
    platform::MainThreadDispatcher::Instance().Post([ref, result] {
      if (RewardHolder* h = ref.Get(); h != nullptr && result) {
        h->diamonds += 5;
        h->grantedOn = std::this_thread::get_id();
      }
    });
  });
  sdk->WaitIdle();  // earned on the worker; nothing granted yet
  EXPECT_TRUE(calledOffMain.load());
  EXPECT_EQ(holder->diamonds, 0);

  world.StepFrames(1);
  EXPECT_EQ(holder->diamonds, 5);
  EXPECT_EQ(holder->grantedOn, std::this_thread::get_id());
  Settle();
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Rewarded), 3u);
  EXPECT_TRUE(facade->isRewardedAdsReady());
}

TEST_F(AdsThreaded, LoadedEventsAndTheTestPanelsRewardChangeTheScreenOnTheMainThread) {
  engine::GameObject* go = world.Create("AdsTesting");
  go->SetActive(false);
  auto* panel = go->AddComponent<AdsTesting>();
  Configure(panel->_adsController);
  auto* button = world.Create("Rewarded", go)->AddComponent<engine::Button>();
  auto* coins = world.Create("Coins", go)->AddComponent<engine::Text>();
  button->interactable = false;
  panel->_rewardedButton = button;
  panel->_coinText = coins;
  go->SetActive(true);
  world.StepFrames(1);

  sdk->WaitIdle();  // stored on the worker: ready at once, the button not touched yet
  EXPECT_TRUE(panel->_adsController.IsRewardedVideoReady());
  EXPECT_FALSE(button->interactable);
  world.StepFrames(1);
  EXPECT_TRUE(button->interactable);

  panel->ShowRewardedVideo();
  sdk->WaitIdle();
  EXPECT_EQ(panel->coinValue, 0);
  EXPECT_EQ(coins->text, "0");
  world.StepFrames(1);
  EXPECT_EQ(panel->coinValue, 100);
  EXPECT_EQ(coins->text, "100");
}

// The start-up loads take a while on the worker, so they are still out when the scene goes.
class AdsTornDownThreaded : public AdsThreaded {
 protected:
  AdsTornDownThreaded() : AdsThreaded(0.2) {}
};

TEST_F(AdsTornDownThreaded, ACompletionAfterTheFacadeAndThePanelAreGoneDoesNothing) {
  auto* facade = MakeOwner<AdMobController>("AdMobController");
  auto* panel = MakeOwner<AdsTesting>("AdsTesting");
  world.StepFrames(1);
  const std::size_t requested = Count(AdsEventKind::LoadRequested, AdFormat::Rewarded);
  EXPECT_EQ(requested, 4u);  // two each
  EXPECT_EQ(Count(AdsEventKind::Loaded, AdFormat::Rewarded), 0u);

  engine::Destroy(&facade->gameObject());
  engine::Destroy(&panel->gameObject());
  world.StepFrames(1);  // gone at the end of the frame
  EXPECT_EQ(AdMobController::Instance.Get(), nullptr);

  Settle();  // the loads complete on the worker and hand their events to the main thread
  EXPECT_EQ(Count(AdsEventKind::Loaded, AdFormat::Rewarded), 4u);
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Rewarded), requested);
}

TEST_F(AdsThreaded, ARewardEarnedAfterTheSceneIsGoneGrantsNothing) {
  auto* facade = MakeOwner<AdMobController>("AdMobController");
  auto* holder = world.Create("Holder")->AddComponent<RewardHolder>();
  world.StepFrames(1);
  Settle();
  ASSERT_TRUE(facade->isRewardedAdsReady());
  std::atomic<int> earned{0};
  const engine::Ref<RewardHolder> ref(holder);
  facade->ShowRewardedAds([&earned, ref](bool) {
    ++earned;
    platform::MainThreadDispatcher::Instance().Post([ref] {
      if (RewardHolder* h = ref.Get()) h->diamonds += 5;
    });
  });
  world.Shutdown();  // the whole scene goes while the reward may still be on its way
  sdk->WaitIdle();
  platform::MainThreadDispatcher::Instance().Drain();
  EXPECT_LE(earned.load(), 1);
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Rewarded), 2u);
}

}  // namespace
