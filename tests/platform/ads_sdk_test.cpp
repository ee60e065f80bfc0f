/*
 * Drives the ad SDK through loading, showing, banners and settings, and checks both the callbacks
 * and the events it records. Most tests use main-thread delivery: a request only queues its
 * completion, and NextFrame drains the dispatcher to run it, so a check before the drain sees the
 * state in between. The dispatcher is shared by the whole process, so the fixture clears it around
 * each test. The worker tests use no frames for the SDK's completions and call WaitIdle before
 * they read what a callback wrote. The settings tests parse JSON text or load a file from a folder
 * set for the test.
 */
#include "platform/ads_sdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "platform/banner_view.h"
#include "platform/data_folder.h"
#include "platform/interstitial_ad.h"
#include "platform/main_thread_dispatcher.h"
#include "platform/rewarded_ad.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

// A different id for each android format lets a test ask for the wrong one. With the default fill
// of 1.0 a load of the right unit succeeds, so a test that doesn't concern filling can rely on
// getting its ad.
AdsSettings Settings(double fill = 1.0, AdsCallbackThread thread = AdsCallbackThread::Main) {
  AdsSettings s;
  s.android.rewardedId = "unit-rewarded";
  s.android.interstitialId = "unit-interstitial";
  s.android.bannerId = "unit-banner";
  s.ios.rewardedId = "unit-rewarded-ios";
  s.fillRate = fill;
  s.callbackThread = thread;
  return s;
}

// The queue is emptied before and after each test because queued callbacks capture a test's locals
// by reference. One left over would run in a later test, when those locals are gone.
class AdsMain : public ::testing::Test {
 protected:
  void SetUp() override { MainThreadDispatcher::Instance().Clear(); }
  void TearDown() override { MainThreadDispatcher::Instance().Clear(); }
  static void NextFrame() { MainThreadDispatcher::Instance().Drain(); }

  // Returns the loaded ad, or null when the load failed. The callback captures locals by
  // reference, which holds because NextFrame runs it before this method returns. It therefore
  // needs an SDK set to main-thread delivery.
  std::shared_ptr<RewardedAd> LoadRewarded(AdsSdk& sdk, std::string unit = "unit-rewarded") {
    std::shared_ptr<RewardedAd> got;
    bool called = false;
    sdk.LoadRewardedAd(unit, [&](std::shared_ptr<RewardedAd> ad) {
      called = true;
      got = std::move(ad);
    });
    EXPECT_FALSE(called);  // main-thread delivery: never inside the call
    NextFrame();
    EXPECT_TRUE(called);
    return got;
  }
};

TEST_F(AdsMain, RewardedAdLoadsShowsOncePaysThenCloses) {
  AdsSdk sdk(Settings());
  auto ad = LoadRewarded(sdk);
  ASSERT_NE(ad, nullptr);
  EXPECT_TRUE(ad->CanShowAd());
  std::vector<const char*> order;
  // The ad is used up as soon as Show is called, but both handlers wait for the next drain, the
  // reward before the close.
  ad->Show([&] { order.push_back("earned"); }, [&] { order.push_back("closed"); });
  EXPECT_FALSE(ad->CanShowAd());
  EXPECT_TRUE(order.empty());
  NextFrame();
  EXPECT_EQ(order, (std::vector<const char*>{"earned", "closed"}));
  // A second Show runs no handler, even after a drain, and is recorded as ShowRefused instead.
  ad->Show([&] { order.push_back("again"); });
  NextFrame();
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(sdk.Count(AdsEventKind::ShowRefused, AdFormat::Rewarded), 1u);
}

TEST_F(AdsMain, AShowThatFailsUsesTheAdUpAndCallsNothing) {
  auto settings = Settings();
  settings.showFails = true;
  AdsSdk sdk(settings);
  auto ad = LoadRewarded(sdk);
  ASSERT_NE(ad, nullptr);
  bool earned = false, closed = false;
  ad->Show([&] { earned = true; }, [&] { closed = true; });
  NextFrame();
  EXPECT_FALSE(earned);
  EXPECT_FALSE(closed);
  // A failed show spends the ad just as a successful one does, so the player needs a new load
  // before trying again.
  EXPECT_FALSE(ad->CanShowAd());
  EXPECT_EQ(sdk.Count(AdsEventKind::ShowFailed, AdFormat::Rewarded), 1u);
  EXPECT_EQ(sdk.Count(AdsEventKind::Shown), 0u);
}

TEST_F(AdsMain, TheListenerHearsEachEventOnceAndCanBeRemoved) {
  AdsSdk sdk(Settings());
  std::vector<AdsEventKind> heard;
  sdk.SetListener([&](const AdsEvent& e) { heard.push_back(e.kind); });
  auto ad = LoadRewarded(sdk);
  ASSERT_NE(ad, nullptr);
  // Show accepts an empty reward handler, and the reward is still recorded as an event.
  ad->Show({});
  NextFrame();
  EXPECT_EQ(heard, (std::vector<AdsEventKind>{AdsEventKind::LoadRequested, AdsEventKind::Loaded,
                                              AdsEventKind::Shown, AdsEventKind::RewardEarned,
                                              AdsEventKind::Closed}));
  // An empty function takes the listener away. The load after it would otherwise add LoadRequested
  // and Loaded to the five events heard so far.
  sdk.SetListener({});
  LoadRewarded(sdk);
  EXPECT_EQ(heard.size(), 5u);
}

TEST_F(AdsMain, ClosedEarlyGivesNoReward) {
  auto settings = Settings();
  // The ad is shown but ends without a reward, so only the close handler runs. Code that resumes
  // after an ad has to rely on closed and not on earned.
  settings.rewardEarned = false;
  AdsSdk sdk(settings);
  auto ad = LoadRewarded(sdk);
  ASSERT_NE(ad, nullptr);
  bool earned = false, closed = false;
  ad->Show([&] { earned = true; }, [&] { closed = true; });
  NextFrame();
  EXPECT_FALSE(earned);
  EXPECT_TRUE(closed);
}

struct FillCase {
  const char* name;
  double fill;
  const char* unit;
  bool loads;
};

// Adds the parameter to AdsMain and not to a bare TestWithParam, because the cases need
// LoadRewarded and the cleared dispatcher.
class AdsFill : public AdsMain, public ::testing::WithParamInterface<FillCase> {};

TEST_P(AdsFill, LoadFillsOrFailsWithNull) {
  AdsSdk sdk(Settings(GetParam().fill));
  auto ad = LoadRewarded(sdk, GetParam().unit);
  EXPECT_EQ(ad != nullptr, GetParam().loads);
  // Either outcome must be recorded exactly once, so a refused unit such as the empty one counts
  // as LoadFailed and is not dropped silently.
  EXPECT_EQ(sdk.Count(GetParam().loads ? AdsEventKind::Loaded : AdsEventKind::LoadFailed,
                      AdFormat::Rewarded),
            1u);
}

// Only the NoFill case fails through the fill rate. The last three have a fill of 1.0 and fail
// because the unit is not an android rewarded unit.
INSTANTIATE_TEST_SUITE_P(Cases, AdsFill,
                         ::testing::Values(FillCase{"Full", 1.0, "unit-rewarded", true},
                                           FillCase{"NoFill", 0.0, "unit-rewarded", false},
                                           FillCase{"EmptyUnit", 1.0, "", false},
                                           FillCase{"OtherKindsUnit", 1.0, "unit-banner", false},
                                           // only the android block's units are served
                                           FillCase{"IosUnit", 1.0, "unit-rewarded-ios", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each run builds its own SDK from equal settings, so the two must give the same 32 results. The
// two counts at the end rule out a rate of 0.5 that fills all loads or none, which would also
// repeat exactly.
TEST_F(AdsMain, PartialFillIsTheSameForTheSameSeed) {
  auto run = [&] {
    AdsSdk sdk(Settings(0.5));
    std::vector<bool> fills;
    for (int i = 0; i < 32; ++i) fills.push_back(LoadRewarded(sdk) != nullptr);
    return fills;
  };
  auto first = run();
  EXPECT_EQ(first, run());
  EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
  EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

TEST_F(AdsMain, InitializeCompletesWithTrueEachTime) {
  AdsSdk sdk(Settings());
  int completions = 0;
  // Adding ok counts only completions that came with true, so a total of 2 means that both calls
  // succeeded, the second one included.
  sdk.Initialize([&](bool ok) { completions += ok; });
  sdk.Initialize([&](bool ok) { completions += ok; });
  // Calling Initialize is not enough: the flag turns true only when the queued completion has been
  // drained.
  EXPECT_FALSE(sdk.isInitialized());
  NextFrame();
  EXPECT_TRUE(sdk.isInitialized());
  EXPECT_EQ(completions, 2);
}

// A long session: the record keeps the latest events in order and stops growing.
TEST_F(AdsMain, TheRecordKeepsTheLatestEventsInOrderOnceFull) {
  AdsSdk sdk(Settings());
  constexpr int kMade = 3000;                     // past the record's room twice
  std::vector<std::shared_ptr<BannerView>> kept;  // alive: one event each
  for (int i = 0; i < kMade; ++i) {
    // The two units alternate, so the id of a kept event tells whether its banner had an even or
    // an odd number.
    kept.push_back(
        sdk.CreateBanner(i % 2 == 0 ? "unit-banner" : "unit-other", AdsSdk::BannerPosition::Top));
  }
  const auto events = sdk.events();
  ASSERT_FALSE(events.empty());
  ASSERT_LT(events.size(), static_cast<std::size_t>(kMade));
  // All kept events are banner creations, so the index of an event can be turned into the number
  // of its banner below.
  EXPECT_EQ(sdk.Count(AdsEventKind::BannerCreated), events.size());
  // The number of the oldest banner still in the record. If 1000 events were kept, it would be
  // 3000 - 1000 = 2000, and events[0] would have to name the even unit. A record read from the
  // wrong end of its storage would break the alternation at the seam.
  const int first = kMade - static_cast<int>(events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    ASSERT_EQ(events[i].adUnitId,
              (first + static_cast<int>(i)) % 2 == 0 ? "unit-banner" : "unit-other")
        << i;
  }
  // Clearing a record that has already wrapped must start it afresh, so that the next event is the
  // first and only one.
  sdk.ClearEvents();
  kept.push_back(sdk.CreateBanner("unit-banner", AdsSdk::BannerPosition::Top));
  ASSERT_EQ(sdk.events().size(), 1u);
  EXPECT_EQ(sdk.events()[0].kind, AdsEventKind::BannerCreated);
}

TEST_F(AdsMain, BannersAreCountedUntilDestroyed) {
  AdsSdk sdk(Settings());
  auto first = sdk.CreateBanner("unit-banner", AdsSdk::BannerPosition::Top);
  first->LoadAd();
  EXPECT_TRUE(first->isVisible());
  first->Hide();
  EXPECT_FALSE(first->isVisible());
  first->Destroy();
  auto second = sdk.CreateBanner("unit-banner", AdsSdk::BannerPosition::Top);
  // The first banner's pointer is still held here, so the count of 1 shows that Destroy itself
  // takes a banner off the count.
  EXPECT_EQ(sdk.liveBannerCount(), 1);
  second.reset();  // dropping the last reference destroys it too
  EXPECT_EQ(sdk.liveBannerCount(), 0);
}

TEST_F(AdsMain, InterstitialShowsOnce) {
  AdsSdk sdk(Settings());
  std::shared_ptr<InterstitialAd> ad;
  sdk.LoadInterstitialAd("unit-interstitial", [&](auto a) { ad = std::move(a); });
  NextFrame();
  ASSERT_NE(ad, nullptr);
  int closed = 0;
  ad->Show([&] { ++closed; });
  // Called before the drain, while the first show's close is still queued. It must not add a
  // second close.
  ad->Show([&] { ++closed; });
  NextFrame();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ad->CanShowAd());
}

struct SettingsCase {
  const char* json;
  AdsCallbackThread thread;
  double fill;
};

class AdsSettingsText : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(AdsSettingsText, ReadsIdsAndSimulation) {
  // FromJson gives an empty optional for text it refuses. All the cases here are accepted, as a
  // bad value inside the object falls back without failing the whole text.
  auto s = AdsSettings::FromJson(GetParam().json);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->callbackThread, GetParam().thread);
  EXPECT_EQ(s->fillRate, GetParam().fill);
}

// An unknown thread name reads as Main. A fill rate that is out of range (7), not a number
// ("half") or absent reads as 1.0, so a mistake in the simulation block does not stop ads from
// loading.
INSTANTIATE_TEST_SUITE_P(
    Texts, AdsSettingsText,
    ::testing::Values(
        SettingsCase{R"({"rewarded_id": "r", "simulation": {"callback_thread": "worker"}})",
                     AdsCallbackThread::Worker, 1.0},
        SettingsCase{R"({"simulation": {"callback_thread": "elsewhere", "fill_rate": 0.25}})",
                     AdsCallbackThread::Main, 0.25},
        SettingsCase{R"({"simulation": {"fill_rate": 7}})", AdsCallbackThread::Main, 1.0},
        SettingsCase{R"({"simulation": {"fill_rate": "half"}})", AdsCallbackThread::Main, 1.0},
        SettingsCase{R"({})", AdsCallbackThread::Main, 1.0}));

TEST(AdsSettingsText, ReadsBothBlocksTheTokenAndTheShowOutcome) {
  auto s = AdsSettings::FromJson(R"({
      "android": {"app_id": "a-app", "banner_id": "a-b", "interstitial_id": "a-i",
                  "rewarded_id": "a-r"},
      "ios": {"rewarded_id": "i-r"},
      "unused_network_token": "token",
      "simulation": {"show_fails": true, "reward_earned": false}})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->android.appId, "a-app");
  EXPECT_EQ(s->android.bannerId, "a-b");
  EXPECT_EQ(s->android.interstitialId, "a-i");
  EXPECT_EQ(s->android.rewardedId, "a-r");
  EXPECT_EQ(s->ios.rewardedId, "i-r");
  EXPECT_TRUE(s->ios.appId.empty());  // what a block leaves out is empty
  EXPECT_EQ(s->unusedNetworkToken, "token");
  EXPECT_TRUE(s->showFails);
  EXPECT_FALSE(s->rewardEarned);

  auto noBlocks = AdsSettings::FromJson(R"({"simulation": {}})");
  ASSERT_TRUE(noBlocks);
  EXPECT_TRUE(noBlocks->android.rewardedId.empty());
  EXPECT_TRUE(noBlocks->ios.bannerId.empty());
}

TEST(AdsSettingsText, BadTextIsRefused) {
  engine::LogCapture log;
  EXPECT_FALSE(AdsSettings::FromJson("{ nope").has_value());
  // This is valid JSON, but the settings have to be an object at the top level.
  EXPECT_FALSE(AdsSettings::FromJson("[]").has_value());
}

TEST(AdsSettingsFile, ACorruptFileGivesOneWarningNamingItAndNoIds) {
  TempFolder folder;
  // The text breaks off before its two closing braces. The id in it could be read by eye, but a
  // file that does not parse must give no ids at all.
  WriteBytes(folder / "ads.json", R"({"android": {"rewarded_id": "r")");
  DataFolder::SetSettingsFolder(folder.path());
  engine::LogCapture log;
  const AdsSettings s = AdsSettings::Load();
  // Put back before the checks, because a failed ASSERT returns at once and would leave later
  // tests reading from this folder. The last Load of this test also needs the default folder
  // again.
  DataFolder::SetSettingsFolder({});
  EXPECT_TRUE(s.android.rewardedId.empty());
  EXPECT_TRUE(s.android.interstitialId.empty());
  EXPECT_TRUE(s.android.bannerId.empty());
  ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, (folder / "ads.json").string()));

  // The shipped file fills the android units.
  EXPECT_FALSE(AdsSettings::Load().android.rewardedId.empty());
}

// Completions on the SDK's own thread, as a real SDK may deliver them.
TEST(AdsWorkerThreaded, CompletionsArriveOffTheMainThreadAfterTheDelay) {
  auto settings = Settings(1.0, AdsCallbackThread::Worker);
  settings.loadDelaySeconds = 0.02;
  AdsSdk sdk(settings);
  // These flags are written on the SDK's thread and read on this one, hence atomic. The callback
  // sets loaded last, after ad has been stored.
  std::atomic<bool> loadedOffMain{false}, earnedOffMain{false};
  std::shared_ptr<RewardedAd> ad;
  std::atomic<bool> loaded{false};
  const auto mainId = std::this_thread::get_id();
  sdk.LoadRewardedAd("unit-rewarded", [&](std::shared_ptr<RewardedAd> a) {
    loadedOffMain = std::this_thread::get_id() != mainId;
    ad = std::move(a);
    loaded = true;
  });
  // Returns only once the delayed completion has run, so the checks need no sleep or polling.
  sdk.WaitIdle();
  ASSERT_TRUE(loaded.load());
  EXPECT_TRUE(loadedOffMain.load());
  ASSERT_NE(ad, nullptr);
  // The earned handler runs on the worker: the game's callback must switch back itself.
  std::vector<int> onMain;
  ad->Show([&] {
    earnedOffMain = std::this_thread::get_id() != mainId;
    // Post only queues the inner callback. That is why onMain is still empty after WaitIdle and is
    // filled by Drain on the main thread.
    MainThreadDispatcher::Instance().Post([&] { onMain.push_back(1); });
  });
  sdk.WaitIdle();
  EXPECT_TRUE(earnedOffMain.load());
  EXPECT_TRUE(onMain.empty());
  MainThreadDispatcher::Instance().Drain();
  EXPECT_EQ(onMain, std::vector<int>{1});
}

TEST(AdsWorkerThreaded, DestroyingTheSdkDropsPendingCompletions) {
  auto settings = Settings(1.0, AdsCallbackThread::Worker);
  // Long enough that the load is still pending when the SDK leaves its scope right after the
  // request. The counter is declared outside that scope, so it outlives the SDK and can be read
  // afterwards.
  settings.loadDelaySeconds = 5.0;
  std::atomic<int> calls{0};
  {
    AdsSdk sdk(settings);
    sdk.LoadRewardedAd("unit-rewarded", [&](auto) { ++calls; });
  }
  EXPECT_EQ(calls.load(), 0);
}

}  // namespace
}  // namespace platform
