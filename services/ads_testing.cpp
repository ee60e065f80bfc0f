/*
 * Drives a wrapper of its own from the panel's buttons. Start subscribes to the SDK start-up and
 * asks for both ad kinds; while the panel is enabled, loaded events switch the matching buttons
 * on. An earned reward hops to the main thread, closes the confirmation window, asks for another
 * ad and adds coins.
 */
#include "services/ads_testing.h"

#include <string>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/text.h"
#include "platform/main_thread_dispatcher.h"

namespace {

constexpr int kRewardedCoins = 100;
constexpr int kInterstitialCoins = 10;

}  // namespace

void AdsTesting::Awake() { ShowCoins(); }

void AdsTesting::Start() {
  // Init is deferred, so without Subscribe the SDK would not start and RequestBanner would only
  // warn, having no ids in use.
  _adsController.Init().Subscribe();
  _adsController.RequestInterstitial();
  _adsController.RequestRewardedVideo();
}

void AdsTesting::OnEnable() {
  _adsController.OnInterstitialLoaded.Add<&AdsTesting::OnInterstitialLoaded>(this);
  _adsController.OnRewardedVideoLoaded.Add<&AdsTesting::OnRewardedVideoLoaded>(this);
}

void AdsTesting::OnDisable() {
  _adsController.OnInterstitialLoaded.Remove<&AdsTesting::OnInterstitialLoaded>(this);
  _adsController.OnRewardedVideoLoaded.Remove<&AdsTesting::OnRewardedVideoLoaded>(this);
}

// Raised after a failed load too, so an enabled button does not prove an ad is held; the wrapper
// checks again when showing.
void AdsTesting::OnInterstitialLoaded() {
  const engine::Ref<AdsTesting> self(this);
  platform::MainThreadDispatcher::Instance().RunOnMainThread([self] {
    AdsTesting* panel = self.Get();
    if (panel != nullptr && panel->_interstitialButton)
      panel->_interstitialButton->interactable = true;
  });
}

void AdsTesting::OnRewardedVideoLoaded() {
  const engine::Ref<AdsTesting> self(this);
  platform::MainThreadDispatcher::Instance().RunOnMainThread([self] {
    AdsTesting* panel = self.Get();
    if (panel != nullptr && panel->_rewardedButton) panel->_rewardedButton->interactable = true;
  });
}

void AdsTesting::ShowBanner() { _adsController.RequestBanner(); }

void AdsTesting::HideBanner() { _adsController.HideBanner(); }

void AdsTesting::ShowRewardedVideo() {
  // The reward comes on the SDK's thread; only the weak handle travels with it.
  const engine::Ref<AdsTesting> self(this);
  _adsController.ShowRewardedVideo([self] {
    platform::MainThreadDispatcher::Instance().RunOnMainThread([self] {
      AdsTesting* panel = self.Get();
      // The panel may be destroyed between the reward and this queued step, in which case no coins
      // are added.
      if (panel == nullptr) return;
      if (panel->_confirmationWindow) panel->_confirmationWindow->SetActive(false);
      panel->_adsController.RequestRewardedVideo();
      panel->AddCoin(kRewardedCoins);
    });
  });
}

void AdsTesting::ShowInterstitial() {
  // The wrapper never calls an interstitial's callback, so this pays nothing.
  const engine::Ref<AdsTesting> self(this);
  _adsController.ShowInterstitial([self] {
    platform::MainThreadDispatcher::Instance().RunOnMainThread([self] {
      AdsTesting* panel = self.Get();
      if (panel == nullptr) return;
      panel->_adsController.RequestInterstitial();
      panel->AddCoin(kInterstitialCoins);
    });
  });
}

// Main thread only, since it rewrites the label: from 0, one rewarded ad gives 0 + 100 and shows
// "100".
void AdsTesting::AddCoin(int amount) {
  engine::Log::Info("ADD COIN = " + std::to_string(amount));
  coinValue += amount;
  ShowCoins();
  engine::Log::Info("TOTAL COIN NOW " + std::to_string(coinValue));
}

void AdsTesting::ShowCoins() {
  if (_coinText) _coinText->text = std::to_string(coinValue);
}
