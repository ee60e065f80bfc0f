// The advertising facade over the local ads SDK: the two start-up loads, a rewarded ad paying
// only once its reward is earned, the next load only after a reward, and the banner and
// interstitial calls that do nothing.
#include "services/ad_mob_controller.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/services/ads_world.h"

namespace {

using platform::AdFormat;
using platform::AdsCallbackThread;
using platform::AdsEventKind;

struct Outcome {
  const char* name;
  double fill;
  bool rewardEarned;
  bool showFails;
  AdsCallbackThread thread;
  bool ready;  // a rewarded ad is held once the start-up loads are in
  bool pays;   // showing it ends in the reward
};

void PrintTo(const Outcome& o, std::ostream* os) { *os << o.name; }

class AdFacadeOutcome : public test::AdsWorldTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(AdFacadeOutcome, PaysOnlyOnceTheRewardIsEarnedAndLoadsAgainOnlyThen) {
  const Outcome& o = GetParam();
  platform::AdsSettings settings = Settings();
  settings.fillRate = o.fill;
  settings.rewardEarned = o.rewardEarned;
  settings.showFails = o.showFails;
  settings.callbackThread = o.thread;
  // On the worker a load could complete before the second start-up request is made.
  if (o.thread == AdsCallbackThread::Worker) settings.loadDelaySeconds = 0.05;
  UseSdk(settings);
  auto* facade = MakeOwner<AdMobController>("AdMobController");
  world.StepFrames(1);  // Start

  EXPECT_EQ(AdMobController::Instance.Get(), facade);
  EXPECT_EQ(sdk->Count(AdsEventKind::Initialize), 1u);
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Rewarded), 2u);
  Settle();
  EXPECT_EQ(facade->isRewardedAdsReady(), o.ready);
  EXPECT_EQ(facade->CheckIsRewardedReady(), o.ready);
  EXPECT_FALSE(facade->isVideoAdsReady());

  // The banner and interstitial calls reach nothing, and the video callback never comes.
  int videoCalls = 0;
  facade->RequestBanner();
  facade->RequestInterstitial();
  facade->ShowInterstitial();
  facade->ShowVideoAds([&](bool) { ++videoCalls; });

  std::vector<bool> results;
  std::thread::id paidOn;
  facade->ShowRewardedAds([&](bool result) {
    results.push_back(result);
    paidOn = std::this_thread::get_id();
  });
  Settle();

  EXPECT_EQ(Count(AdsEventKind::Shown, AdFormat::Rewarded), o.ready && !o.showFails ? 1u : 0u);
  EXPECT_EQ(results, o.pays ? std::vector<bool>{true} : std::vector<bool>{});
  if (o.pays && o.thread == AdsCallbackThread::Worker) {
    EXPECT_NE(paidOn, std::this_thread::get_id());  // the caller switches, not the facade
  }
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Rewarded), o.pays ? 3u : 2u);
  EXPECT_EQ(facade->isRewardedAdsReady(), o.pays);
  EXPECT_FALSE(facade->isVideoAdsReady());
  EXPECT_EQ(videoCalls, 0);
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Banner}) {
    EXPECT_EQ(Count(AdsEventKind::LoadRequested, format), 0u);
    EXPECT_EQ(Count(AdsEventKind::Shown, format), 0u);
  }
  EXPECT_EQ(sdk->liveBannerCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdFacadeOutcome,
    ::testing::Values(Outcome{"Filled", 1.0, true, false, AdsCallbackThread::Main, true, true},
                      Outcome{"NotFilled", 0.0, true, false, AdsCallbackThread::Main, false, false},
                      Outcome{"ClosedEarly", 1.0, false, false, AdsCallbackThread::Main, true,
                              false},
                      Outcome{"ShowFails", 1.0, true, true, AdsCallbackThread::Main, true, false},
                      Outcome{"Worker", 1.0, true, false, AdsCallbackThread::Worker, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

using AdFacadeTest = test::AdsWorldTest;

TEST_F(AdFacadeTest, AnAdShownWithoutACallbackStillAsksForTheNextOne) {
  auto* facade = MakeOwner<AdMobController>("AdMobController");
  world.StepFrames(1);
  Settle();
  facade->ShowRewardedAds(nullptr);
  Settle();
  EXPECT_EQ(Count(AdsEventKind::RewardEarned, AdFormat::Rewarded), 1u);
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Rewarded), 3u);
  EXPECT_TRUE(facade->isRewardedAdsReady());
}

TEST_F(AdFacadeTest, ASecondShowOfTheSameAdShowsNothing) {
  auto* facade = MakeOwner<AdMobController>("AdMobController");
  world.StepFrames(1);
  Settle();
  int calls = 0;
  platform::AdsSettings noFill = Settings();
  noFill.fillRate = 0.0;  // the load after the reward finds nothing
  sdk->SetSettings(noFill);
  facade->ShowRewardedAds([&](bool) { ++calls; });
  facade->ShowRewardedAds([&](bool) { ++calls; });  // the held ad is used up already
  Settle();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Count(AdsEventKind::Shown, AdFormat::Rewarded), 1u);
  EXPECT_FALSE(facade->isRewardedAdsReady());
}

}  // namespace
