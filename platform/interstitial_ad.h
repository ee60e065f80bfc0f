#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads_sdk.h"

namespace platform {

// One loaded interstitial ad; it can be shown once.
class InterstitialAd {
 public:
  InterstitialAd(std::weak_ptr<AdsSdk::State> sdk, std::string adUnitId);

  bool CanShowAd() const { return !shown_.load(); }
  const std::string& adUnitId() const { return adUnitId_; }
  void Show(std::function<void()> onClosed = {});

 private:
  std::weak_ptr<AdsSdk::State> sdk_;
  std::string adUnitId_;
  std::atomic<bool> shown_{false};
};

}  // namespace platform
