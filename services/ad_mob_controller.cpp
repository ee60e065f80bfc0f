#include "services/ad_mob_controller.h"

#include <utility>

#include "core/event_manager.h"

void AdMobController::Awake() { Instance.Register(this); }

void AdMobController::Start() {
  // Subscribing starts the SDK and the first rewarded load; its result is of no interest.
  _adsController.Init().Subscribe([](bool) {});
  RequestBanner();
  RequestInterstitial();
  // The first load has not completed yet, so this is a second one; the later completion
  // decides what is held.
  RequestGoogleRewardedAds();
}

void AdMobController::OnEnable() {
  EventManager::onGameStartEvent.Add<&AdMobController::OnGameStart>(this);
}

void AdMobController::OnDisable() {
  EventManager::onGameStartEvent.Remove<&AdMobController::OnGameStart>(this);
}

void AdMobController::OnGameStart() {}  // the stage start makes no advertising call

bool AdMobController::isRewardedAdsReady() const { return _adsController.IsRewardedVideoReady(); }

bool AdMobController::CheckIsRewardedReady() const { return _adsController.IsRewardedVideoReady(); }

void AdMobController::ShowRewardedAds(std::function<void(bool)> callback) {
  // Called once the reward is earned, on the SDK's thread; never when nothing pays.
  _adsController.ShowRewardedVideo([callback = std::move(callback)] {
    if (callback) callback(true);
  });
}

void AdMobController::RequestGoogleRewardedAds() { _adsController.RequestRewardedVideo(); }

bool AdMobController::isVideoAdsReady() const { return _adsController.IsInterstitialReady(); }

void AdMobController::ShowVideoAds(std::function<void(bool)> callback) { (void)callback; }

void AdMobController::ShowInterstitial() {}

void AdMobController::RequestInterstitial() {}

void AdMobController::RequestBanner() {}
