// The ads test panel: its buttons wake up with their loads, a rewarded ad pays 100 test
// coins, an interstitial pays nothing.
#include "services/ads_testing.h"

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/text.h"
#include "platform/banner_view.h"
#include "tests/services/ads_world.h"

namespace {

using platform::AdFormat;
using platform::AdsEventKind;

// The text, buttons and window it wires are kept as fields, so a case can check them directly
// after calling the panel's methods.
class AdsTestingTest : public test::AdsWorldTest {
 protected:
  // The panel as the development build lays it out, the buttons asleep until their loads.
  AdsTesting* MakePanel() {
    engine::GameObject* go = world.Create("AdsTesting");
    // The object stays inactive until the SDK, text and buttons are wired. The zero in the coin
    // text is expected before a frame has run, so the text must be in place when SetActive(true)
    // is reached.
    go->SetActive(false);
    auto* panel = go->AddComponent<AdsTesting>();
    Configure(panel->_adsController);
    coins = world.Create("Coins", go)->AddComponent<engine::Text>();
    interstitial = world.Create("Interstitial", go)->AddComponent<engine::Button>();
    rewarded = world.Create("Rewarded", go)->AddComponent<engine::Button>();
    // Both buttons start off, so finding them on later shows that something turned them on.
    interstitial->interactable = false;
    rewarded->interactable = false;
    confirmation = world.Create("Confirmation", go);
    panel->_coinText = coins;
    panel->_interstitialButton = interstitial;
    panel->_rewardedButton = rewarded;
    panel->_confirmationWindow = confirmation;
    go->SetActive(true);
    return panel;
  }

  engine::Text* coins = nullptr;
  engine::Button* interstitial = nullptr;
  engine::Button* rewarded = nullptr;
  engine::GameObject* confirmation = nullptr;
};

TEST_F(AdsTestingTest, ARewardedAdPaysAHundredAndAnInterstitialNothing) {
  AdsTesting* panel = MakePanel();
  // No frame has been stepped yet, so this zero can't depend on Start.
  EXPECT_EQ(coins->text, "0");
  world.StepFrames(1);  // Start: the SDK, an interstitial and two rewarded loads
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Interstitial), 1u);
  EXPECT_EQ(Count(AdsEventKind::LoadRequested, AdFormat::Rewarded), 2u);
  EXPECT_FALSE(rewarded->interactable);
  Settle();
  EXPECT_TRUE(interstitial->interactable);
  EXPECT_TRUE(rewarded->interactable);

  panel->ShowInterstitial();
  Settle();
  EXPECT_EQ(Count(AdsEventKind::Shown, AdFormat::Interstitial), 1u);
  EXPECT_EQ(panel->coinValue, 0);
  EXPECT_EQ(coins->text, "0");
  // This must come before the rewarded ad, whose payment writes the very words that are ruled out
  // here.
  EXPECT_FALSE(world.log().Contains("ADD COIN"));

  panel->ShowRewardedVideo();
  Settle();
  EXPECT_EQ(panel->coinValue, 100);
  EXPECT_EQ(coins->text, "100");
  EXPECT_TRUE(world.log().Contains("ADD COIN = 100"));
  EXPECT_TRUE(world.log().Contains("TOTAL COIN NOW 100"));
  EXPECT_FALSE(confirmation->activeSelf());
  EXPECT_TRUE(panel->_adsController.IsRewardedVideoReady());  // the next one is in

  // The second show uses the ad loaded after the first, and 100 + 100 = 200 proves that the
  // payment adds to the total.
  panel->ShowRewardedVideo();
  Settle();
  EXPECT_EQ(coins->text, "200");
  EXPECT_TRUE(world.log().Contains("TOTAL COIN NOW 200"));
}

TEST_F(AdsTestingTest, TheBannerButtonsDriveOneBanner) {
  AdsTesting* panel = MakePanel();
  world.StepFrames(1);
  panel->ShowBanner();
  panel->ShowBanner();
  EXPECT_EQ(sdk->liveBannerCount(), 1);
  // Stops the case here if there is no banner, since the next lines dereference it.
  ASSERT_NE(panel->_adsController.bannerView(), nullptr);
  EXPECT_TRUE(panel->_adsController.bannerView()->isVisible());
  // Hiding keeps the view: it is read again afterwards.
  panel->HideBanner();
  EXPECT_FALSE(panel->_adsController.bannerView()->isVisible());
}

}  // namespace
