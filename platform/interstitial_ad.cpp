/*
 * Takes one interstitial ad from the answer of its load to the close of its single show, recording
 * each step of the show in the SDK state. That state is held weakly: once it is gone, a show or a
 * close returns with no event and no callback. Show() hands EndShow() to the state's delivery
 * together with a strong reference, which keeps the ad alive until the close.
 */
#include "platform/interstitial_ad.h"

#include "platform/ads_sdk_state.h"

namespace platform {

InterstitialAd::InterstitialAd(std::weak_ptr<AdsSdk::State> sdk,
                               std::shared_ptr<const std::string> adUnitId)
    : sdk_(std::move(sdk)), adUnitId_(std::move(adUnitId)) {}

void InterstitialAd::HoldLoadCallback(engine::Action1<std::shared_ptr<InterstitialAd>> onLoaded) {
  onLoaded_ = std::move(onLoaded);
}

void InterstitialAd::TellLoaded(bool filled) {
  // Moved out first, so whatever the callback captured, even this ad, is let go on return.
  const engine::Action1<std::shared_ptr<InterstitialAd>> tell = std::move(onLoaded_);
  onLoaded_ = nullptr;
  tell(filled ? shared_from_this() : nullptr);
}

void InterstitialAd::Show(std::function<void()> onClosed) {
  auto state = sdk_.lock();
  if (!state) return;
  // The exchange lets one caller through even when two threads show at once; a show that fails
  // below uses up the ad too.
  if (shown_.exchange(true)) {
    state->Record(AdsEventKind::ShowRefused, AdFormat::Interstitial, *adUnitId_);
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
    state->Record(AdsEventKind::ShowFailed, AdFormat::Interstitial, *adUnitId_);
    return;
  }
  state->Record(AdsEventKind::Shown, AdFormat::Interstitial, *adUnitId_);
  onClosed_ = std::move(onClosed);  // shown once: kept until the close
  state->Deliver(0.0, thread, [self = shared_from_this()] { self->EndShow(); });
}

void InterstitialAd::EndShow() {
  const std::function<void()> closed = std::move(onClosed_);
  auto s = sdk_.lock();
  if (!s) return;
  s->Record(AdsEventKind::Closed, AdFormat::Interstitial, *adUnitId_);
  if (closed) closed();
}

}  // namespace platform
