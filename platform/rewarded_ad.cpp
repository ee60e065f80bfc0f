#include "platform/rewarded_ad.h"

#include "platform/ads_sdk_state.h"

namespace platform {

RewardedAd::RewardedAd(std::weak_ptr<AdsSdk::State> sdk,
                       std::shared_ptr<const std::string> adUnitId)
    : sdk_(std::move(sdk)), adUnitId_(std::move(adUnitId)) {}

void RewardedAd::HoldLoadCallback(engine::Action1<std::shared_ptr<RewardedAd>> onLoaded) {
  onLoaded_ = std::move(onLoaded);
}

void RewardedAd::TellLoaded(bool filled) {
  const engine::Action1<std::shared_ptr<RewardedAd>> tell = std::move(onLoaded_);
  onLoaded_ = nullptr;
  tell(filled ? shared_from_this() : nullptr);
}

void RewardedAd::Show(std::function<void()> onUserEarnedReward, std::function<void()> onClosed) {
  auto state = sdk_.lock();
  if (!state) return;
  if (shown_.exchange(true)) {
    state->Record(AdsEventKind::ShowRefused, AdFormat::Rewarded, *adUnitId_);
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
    state->Record(AdsEventKind::ShowFailed, AdFormat::Rewarded, *adUnitId_);
    return;
  }
  state->Record(AdsEventKind::Shown, AdFormat::Rewarded, *adUnitId_);
  // Shown once: the ad keeps the show's callbacks until its end.
  onReward_ = std::move(onUserEarnedReward);
  onClosed_ = std::move(onClosed);
  state->Deliver(0.0, thread, [self = shared_from_this(), earned] { self->EndShow(earned); });
}

void RewardedAd::EndShow(bool earned) {
  const std::function<void()> reward = std::move(onReward_);
  const std::function<void()> closed = std::move(onClosed_);
  auto s = sdk_.lock();
  if (!s) return;
  // The reward comes while the ad is still up, then the close.
  if (earned) {
    s->Record(AdsEventKind::RewardEarned, AdFormat::Rewarded, *adUnitId_);
    if (reward) reward();
  }
  s->Record(AdsEventKind::Closed, AdFormat::Rewarded, *adUnitId_);
  if (closed) closed();
}

}  // namespace platform
