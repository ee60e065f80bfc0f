#pragma once

#include <functional>
#include <memory>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/single_instance.h"

namespace platform {
class AdsSdk;
}

// The advertising facade: rewarded-ad readiness and showing. Its completion callback is
// called with true only when the reward is earned, never with false, and possibly on a
// thread other than the main thread: callers switch to the main thread before touching
// game state.
class AdMobController : public engine::Component {
 public:
  static inline engine::SingleInstance<AdMobController> Instance;

  // What the next rewarded ad is watched for; written by callers just before showing.
  REWARDEDADS_TYPE _rewardedAds = REWARDEDADS_TYPE::BONUS_COIN;

  AdMobController();

  bool isRewardedAdsReady() const;
  void ShowRewardedAds(std::function<void(bool)> callback);
  // Loads a rewarded ad unless one is held that can still be shown.
  void RequestGoogleRewardedAds();

  // The SDK used; the shared one unless set before the facade starts (tests).
  platform::AdsSdk* _sdk = nullptr;

 protected:
  void Awake() override;
  void Start() override;

 private:
  struct Held;  // the held ad, shared with completions that may outlive the facade
  platform::AdsSdk& Sdk() const;

  std::shared_ptr<Held> _held;
};
