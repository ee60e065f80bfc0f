#include "platform/rewarded_ad.h"

#include "platform/ads_sdk_state.h"

namespace platform {

RewardedAd::RewardedAd(std::weak_ptr<AdsSdk::State> sdk, std::string adUnitId)
    : sdk_(std::move(sdk)), adUnitId_(std::move(adUnitId)) {}

void RewardedAd::Show(std::function<void()> onUserEarnedReward, std::function<void()> onClosed) {
  auto state = sdk_.lock();
  if (!state) return;
  if (shown_.exchange(true)) {
    state->Record(AdsEventKind::ShowRefused, AdFormat::Rewarded, adUnitId_);
    return;
  }
  bool earned;
  bool fails;
  AdsCallbackThread thread;
  {
    std::lock_guard lock(state->mutex);
    earned = state->settings.rewardEarned;
    fails = state->settings.showFails;
    thread = state->settings.callbackThread;
  }
  if (fails) {
    // Used up without being seen: neither the reward nor the close ever comes.
    state->Record(AdsEventKind::ShowFailed, AdFormat::Rewarded, adUnitId_);
    return;
  }
  state->Record(AdsEventKind::Shown, AdFormat::Rewarded, adUnitId_);
  std::weak_ptr<AdsSdk::State> weak = sdk_;
  // The reward comes while the ad is still up, then the close.
  state->Deliver(
      0.0, thread,
      [weak, unit = adUnitId_, earned, onUserEarnedReward = std::move(onUserEarnedReward),
       onClosed = std::move(onClosed)] {
        auto s = weak.lock();
        if (!s) return;
        if (earned) {
          s->Record(AdsEventKind::RewardEarned, AdFormat::Rewarded, unit);
          if (onUserEarnedReward) onUserEarnedReward();
        }
        s->Record(AdsEventKind::Closed, AdFormat::Rewarded, unit);
        if (onClosed) onClosed();
      });
}

}  // namespace platform
