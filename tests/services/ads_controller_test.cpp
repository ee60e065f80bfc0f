// The ads SDK wrapper: its deferred start-up, the held ads and their loaded events, the
// banner's one view, and the calls that must do nothing.
#include "services/ads_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/banner_view.h"
#include "tests/services/ads_world.h"

namespace {

using com::tavrilo::ads::AdsController;
using platform::AdFormat;
using platform::AdsEventKind;

// Counts the wrapper's loaded events (handlers are components, as in the game).
class LoadedRecorder : public engine::Component {
 public:
  AdsController* ads = nullptr;
  int interstitials = 0;
  int rewarded = 0;

 protected:
  void OnEnable() override {
    ads->OnInterstitialLoaded.Add<&LoadedRecorder::OnInterstitial>(this);
    ads->OnRewardedVideoLoaded.Add<&LoadedRecorder::OnRewarded>(this);
  }
  void OnDisable() override {
    ads->OnInterstitialLoaded.Remove<&LoadedRecorder::OnInterstitial>(this);
    ads->OnRewardedVideoLoaded.Remove<&LoadedRecorder::OnRewarded>(this);
  }

 private:
  void OnInterstitial() { ++interstitials; }
  void OnRewarded() { ++rewarded; }
};

class AdsControllerTest : public test::AdsWorldTest {
 protected:
  AdsControllerTest() {
    Configure(ads);
    engine::GameObject* go = world.Create("Recorder");
    go->SetActive(false);
    recorder = go->AddComponent<LoadedRecorder>();
    recorder->ads = &ads;
    go->SetActive(true);
  }
  void TearDown() override {
    recorder->gameObject().SetActive(false);
    AdsWorldTest::TearDown();
  }

  AdsController ads;
  LoadedRecorder* recorder = nullptr;
};

TEST_F(AdsControllerTest, InitDoesNothingUntilSubscribedAndEverySubscriptionStartsAgain) {
  platform::DeferredObservable<bool> init = ads.Init();
  Settle();
  EXPECT_EQ(sdk->Count(AdsEventKind::Initialize), 0u);
  EXPECT_FALSE(ads.currentAdsID().has_value());

  std::vector<std::string> seen;
  init.Subscribe([&](bool ok) { seen.push_back(ok ? "true" : "false"); },
                 [&] { seen.push_back("done"); })
      .Dispose();  // the handle has nothing to undo: the start-up goes on
  init.Subscribe();
  EXPECT_EQ(sdk->Count(AdsEventKind::Initialize), 2u);
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Rewarded), 2u);
  ASSERT_TRUE(ads.currentAdsID().has_value());
  EXPECT_EQ(ads.currentAdsID()->BANNER_ADS_ID(), kBannerId);
  Settle();
  EXPECT_EQ(seen, (std::vector<std::string>{"true", "done"}));
  EXPECT_TRUE(ads.IsRewardedVideoReady());
  EXPECT_EQ(recorder->rewarded, 2);
}

TEST_F(AdsControllerTest, AFailedLoadAfterAGoodOneDropsTheHeldAd) {
  ads.RequestRewardedVideo();  // fills
  platform::AdsSettings noFill = Settings();
  noFill.fillRate = 0.0;
  sdk->SetSettings(noFill);
  ads.RequestRewardedVideo();  // nothing is held yet, so this loads too, and fails
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Rewarded), 2u);
  world.StepFrames(1);  // both complete, in order
  EXPECT_FALSE(ads.IsRewardedVideoReady());
  EXPECT_EQ(recorder->rewarded, 2);  // a failed load is told too
  Settle();
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Rewarded), 2u);  // and not retried
}

TEST_F(AdsControllerTest, AHeldShowableAdIsNotLoadedAgain) {
  ads.RequestRewardedVideo();
  ads.RequestInterstitial();
  Settle();
  ASSERT_TRUE(ads.IsRewardedVideoReady());
  ASSERT_TRUE(ads.IsInterstitialReady());
  ads.RequestRewardedVideo();
  ads.RequestInterstitial();
  Settle();
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Rewarded), 1u);
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Interstitial), 1u);
  EXPECT_EQ(recorder->interstitials, 1);
}

TEST_F(AdsControllerTest, AnInterstitialIsShownButNeverCallsBack) {
  ads.RequestInterstitial();
  Settle();
  int calls = 0;
  ads.ShowInterstitial([&] { ++calls; });
  Settle();
  EXPECT_EQ(Count(AdsEventKind::Shown, AdFormat::Interstitial), 1u);
  EXPECT_EQ(Count(AdsEventKind::Closed, AdFormat::Interstitial), 1u);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(ads.IsInterstitialReady());
  ads.ShowInterstitial([&] { ++calls; });  // used up: nothing
  Settle();
  EXPECT_EQ(Count(AdsEventKind::Shown, AdFormat::Interstitial), 1u);
}

TEST_F(AdsControllerTest, WithoutAHeldAdShowingDoesNothing) {
  int calls = 0;
  ads.ShowRewardedVideo([&] { ++calls; });
  ads.ShowInterstitial([&] { ++calls; });
  Settle();
  EXPECT_EQ(sdk->Count(AdsEventKind::Shown), 0u);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Rewarded), 0u);
}

// A shown ad's reward is kept apart from the wrapper: one earned after the wrapper went
// still runs its callback (the caller's own handles decide what it grants), and nothing
// asks for the next ad.
TEST_F(AdsControllerTest, ARewardEarnedAfterTheWrapperIsGoneStillRunsItsCallback) {
  auto wrapper = std::make_unique<AdsController>();
  Configure(*wrapper);
  wrapper->RequestRewardedVideo();
  Settle();
  ASSERT_TRUE(wrapper->IsRewardedVideoReady());
  int calls = 0;
  wrapper->ShowRewardedVideo([&] { ++calls; });
  wrapper.reset();
  Settle();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Rewarded), 1u);
}

// Paying shows, shows closed early and failed shows in turn, more of them than the wrapper
// keeps rewards for at once: each paying show runs its own callback once, the others none.
TEST_F(AdsControllerTest, EveryShowPaysItsOwnCallbackOnlyWhenEarned) {
  struct Outcome {
    bool earned;
    bool fails;
  };
  constexpr Outcome kOutcomes[] = {{true, false}, {false, false}, {true, true}};
  constexpr int kShows = 12;
  std::vector<int> calls(kShows, 0);
  for (int i = 0; i < kShows; ++i) {
    const Outcome outcome = kOutcomes[i % 3];
    platform::AdsSettings settings = Settings();
    settings.rewardEarned = outcome.earned;
    settings.showFails = outcome.fails;
    sdk->SetSettings(settings);
    ads.RequestRewardedVideo();  // a show that paid has asked for the next one already
    Settle();
    ASSERT_TRUE(ads.IsRewardedVideoReady()) << "show " << i;
    ads.ShowRewardedVideo([&calls, i] { ++calls[static_cast<std::size_t>(i)]; });
    Settle();
  }
  for (int i = 0; i < kShows; ++i) {
    const Outcome outcome = kOutcomes[i % 3];
    EXPECT_EQ(calls[static_cast<std::size_t>(i)], outcome.earned && !outcome.fails ? 1 : 0)
        << "show " << i;
  }
}

TEST_F(AdsControllerTest, ANewBannerReplacesTheOldOneWhichIsDestroyedFirst) {
  ads.Init().Subscribe();
  ads.RequestBanner();
  const std::shared_ptr<platform::BannerView> first = ads.bannerView();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->adUnitId(), kBannerId);
  EXPECT_EQ(first->position(), platform::AdsSdk::BannerPosition::Top);

  ads.RequestBanner();
  EXPECT_TRUE(first->isDestroyed());
  EXPECT_EQ(sdk->liveBannerCount(), 1);
  std::vector<AdsEventKind> bannerSteps;
  for (const platform::AdsEvent& e : sdk->events()) {
    if (e.kind == AdsEventKind::BannerCreated || e.kind == AdsEventKind::BannerDestroyed) {
      bannerSteps.push_back(e.kind);
    }
  }
  EXPECT_EQ(bannerSteps,
            (std::vector<AdsEventKind>{AdsEventKind::BannerCreated, AdsEventKind::BannerDestroyed,
                                       AdsEventKind::BannerCreated}));

  ads.HideBanner();
  EXPECT_FALSE(ads.bannerView()->isVisible());
  ads.DestroyBanner();
  EXPECT_EQ(ads.bannerView(), nullptr);
  EXPECT_EQ(sdk->liveBannerCount(), 0);
  ads.HideBanner();  // none: nothing
  ads.DestroyBanner();
}

TEST_F(AdsControllerTest, ABannerAskedForBeforeStartUpWarnsAndMakesNone) {
  ads.RequestBanner();
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "banner"));
  EXPECT_EQ(ads.bannerView(), nullptr);
  EXPECT_EQ(sdk->Count(AdsEventKind::BannerCreated), 0u);
}

}  // namespace
