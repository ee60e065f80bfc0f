#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads_sdk.h"

namespace platform {

// One loaded rewarded ad; it can be shown once.
class RewardedAd {
 public:
  RewardedAd(std::weak_ptr<AdsSdk::State> sdk, std::string adUnitId);

  bool CanShowAd() const { return !shown_.load(); }
  const std::string& adUnitId() const { return adUnitId_; }
  // Shows the ad: when the settings say the reward is earned, onUserEarnedReward
  // runs (on the completion thread), then onClosed. Nothing when it was shown already, and
  // nothing at all (the ad used up) when the settings say the show fails.
  void Show(std::function<void()> onUserEarnedReward, std::function<void()> onClosed = {});

 private:
  std::weak_ptr<AdsSdk::State> sdk_;
  std::string adUnitId_;
  std::atomic<bool> shown_{false};
};

}  // namespace platform
