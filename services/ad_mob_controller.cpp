#include "services/ad_mob_controller.h"

#include <mutex>
#include <utility>

#include "engine/log.h"
#include "engine/ref.h"
#include "platform/ads_sdk.h"
#include "platform/main_thread_dispatcher.h"
#include "platform/rewarded_ad.h"

struct AdMobController::Held {
  mutable std::mutex mutex;
  std::shared_ptr<platform::RewardedAd> ad;
};

AdMobController::AdMobController() : _held(std::make_shared<Held>()) {}

void AdMobController::Awake() { Instance.Register(this); }

platform::AdsSdk& AdMobController::Sdk() const {
  return _sdk ? *_sdk : platform::AdsSdk::Instance();
}

void AdMobController::Start() {
  Sdk().Initialize([](bool) {});
  RequestGoogleRewardedAds();
}

bool AdMobController::isRewardedAdsReady() const {
  std::lock_guard lock(_held->mutex);
  return _held->ad && _held->ad->CanShowAd();
}

void AdMobController::RequestGoogleRewardedAds() {
  if (isRewardedAdsReady()) return;
  platform::AdsSdk& sdk = Sdk();
  std::weak_ptr<Held> held = _held;
  sdk.LoadRewardedAd(sdk.settings().rewardedId, [held](std::shared_ptr<platform::RewardedAd> ad) {
    // May run on the SDK's thread; only the held slot is touched.
    if (std::shared_ptr<Held> h = held.lock()) {
      std::lock_guard lock(h->mutex);
      h->ad = std::move(ad);
    }
  });
}

void AdMobController::ShowRewardedAds(std::function<void(bool)> callback) {
  std::shared_ptr<platform::RewardedAd> ad;
  {
    std::lock_guard lock(_held->mutex);
    if (_held->ad && _held->ad->CanShowAd()) ad = _held->ad;
  }
  if (!ad) return;  // nothing shown, nothing called back
  engine::Ref<AdMobController> self(this);
  ad->Show([callback = std::move(callback), self] {
    if (callback) callback(true);
    // The next load is asked for on the main thread.
    platform::MainThreadDispatcher::Instance().Post([self] {
      if (AdMobController* facade = self.Get()) facade->RequestGoogleRewardedAds();
    });
  });
}
