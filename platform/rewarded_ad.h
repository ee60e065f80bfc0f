#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads_sdk.h"

namespace platform {

// One loaded rewarded ad; it can be shown once.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  RewardedAd(std::weak_ptr<AdsSdk::State> sdk, std::shared_ptr<const std::string> adUnitId);

  bool CanShowAd() const { return !shown_.load(); }
  const std::string& adUnitId() const { return *adUnitId_; }
  // Shows the ad: when the settings say the reward is earned, onUserEarnedReward
  // runs (on the completion thread), then onClosed. Nothing when it was shown already, and
  // nothing at all (the ad used up) when the settings say the show fails.
  void Show(std::function<void()> onUserEarnedReward, std::function<void()> onClosed = {});

  // The SDK's own: its load's answer goes through the ad it made for it.
  void HoldLoadCallback(engine::Action1<std::shared_ptr<RewardedAd>> onLoaded);
  void TellLoaded(bool filled);
  std::shared_ptr<AdsSdk::State> sdk() const { return sdk_.lock(); }

 private:
  void EndShow(bool earned);

  std::weak_ptr<AdsSdk::State> sdk_;
  std::shared_ptr<const std::string> adUnitId_;  // the SDK's kept copy
  std::atomic<bool> shown_{false};
  engine::Action1<std::shared_ptr<RewardedAd>> onLoaded_;  // until the load is told
  std::function<void()> onReward_;                         // the show's, until it ends
  std::function<void()> onClosed_;
};

}  // namespace platform
