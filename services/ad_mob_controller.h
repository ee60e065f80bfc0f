#pragma once

#include <functional>
#include <string>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/single_instance.h"
#include "services/ads_controller.h"

namespace engine {
class Text;
}

// The one component through which the game talks to advertising. Rewarded ads are loaded,
// shown and pay out; the game shows no banner and no interstitial, so those calls do
// nothing. It keeps no ad logic of its own: it forwards to the wrapper it owns.
//
// ShowRewardedAds' callback is called with true only when the reward is earned, never with
// false, and possibly on a thread other than the main thread: callers switch to the main
// thread before touching game state. Every operation is called on the main thread.
class AdMobController : public engine::Component {
 public:
  static inline engine::SingleInstance<AdMobController> Instance;

  // What the next rewarded ad is watched for; written by callers just before showing.
  REWARDEDADS_TYPE _rewardedAds = REWARDEDADS_TYPE::BONUS_COIN;
  // The wrapper, configured by the scene assembly; the stage selection listens to its
  // rewarded-ad loaded event through it.
  com::tavrilo::ads::AdsController _adsController;
  // An on-screen debug label of the scene; the facade never writes it.
  engine::Ref<engine::Text> _tDebug;

  bool isRewardedAdsReady() const;
  bool CheckIsRewardedReady() const;
  void ShowRewardedAds(std::function<void(bool)> callback);
  // Loads a rewarded ad unless one is held that can still be shown.
  void RequestGoogleRewardedAds();

  // The interstitial's readiness: the facade never asks for one, so always false.
  bool isVideoAdsReady() const;
  // These do nothing: no interstitial or banner is ever shown. ShowVideoAds never calls back.
  void ShowVideoAds(std::function<void(bool)> callback);
  void ShowInterstitial();
  void RequestInterstitial();
  void RequestBanner();

  // The second ad network's access token from the ads settings: held, never used or shown.
  void SetUnusedNetworkToken(std::string token) { _unusedNetworkToken = std::move(token); }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameStart();

  std::string _unusedNetworkToken;
};
