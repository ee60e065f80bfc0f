#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads_sdk.h"

namespace platform {

// One loaded interstitial ad; it can be shown once.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  InterstitialAd(std::weak_ptr<AdsSdk::State> sdk, std::shared_ptr<const std::string> adUnitId);

  bool CanShowAd() const { return !shown_.load(); }
  const std::string& adUnitId() const { return *adUnitId_; }
  void Show(std::function<void()> onClosed = {});

  // The SDK's own: its load's answer goes through the ad it made for it.
  void HoldLoadCallback(engine::Action1<std::shared_ptr<InterstitialAd>> onLoaded);
  void TellLoaded(bool filled);
  std::shared_ptr<AdsSdk::State> sdk() const { return sdk_.lock(); }

 private:
  void EndShow();

  std::weak_ptr<AdsSdk::State> sdk_;
  std::shared_ptr<const std::string> adUnitId_;  // the SDK's kept copy
  std::atomic<bool> shown_{false};
  engine::Action1<std::shared_ptr<InterstitialAd>> onLoaded_;  // until the load is told
  std::function<void()> onClosed_;                             // the show's, until it ends
};

}  // namespace platform
