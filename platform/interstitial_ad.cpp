#include "platform/interstitial_ad.h"

#include "platform/ads_sdk_state.h"

namespace platform {

InterstitialAd::InterstitialAd(std::weak_ptr<AdsSdk::State> sdk, std::string adUnitId)
    : sdk_(std::move(sdk)), adUnitId_(std::move(adUnitId)) {}

void InterstitialAd::Show(std::function<void()> onClosed) {
  auto state = sdk_.lock();
  if (!state) return;
  if (shown_.exchange(true)) {
    state->Record(AdsEventKind::ShowRefused, AdFormat::Interstitial, adUnitId_);
    return;
  }
  bool fails;
  AdsCallbackThread thread;
  {
    std::lock_guard lock(state->mutex);
    fails = state->settings.showFails;
    thread = state->settings.callbackThread;
  }
  if (fails) {
    state->Record(AdsEventKind::ShowFailed, AdFormat::Interstitial, adUnitId_);
    return;
  }
  state->Record(AdsEventKind::Shown, AdFormat::Interstitial, adUnitId_);
  std::weak_ptr<AdsSdk::State> weak = sdk_;
  state->Deliver(0.0, thread, [weak, unit = adUnitId_, onClosed = std::move(onClosed)] {
    auto s = weak.lock();
    if (!s) return;
    s->Record(AdsEventKind::Closed, AdFormat::Interstitial, unit);
    if (onClosed) onClosed();
  });
}

}  // namespace platform
