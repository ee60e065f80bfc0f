#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/hub_event.h"
#include "engine/action.h"
#include "platform/deferred_observable.h"
#include "services/ads_setting.h"

namespace platform {
class AdsSdk;
class BannerView;
}  // namespace platform

namespace com::tavrilo::ads {

// The thin layer over the mobile-ads SDK: starts it, loads and shows rewarded,
// interstitial and banner ads, and tells listeners when a load has finished. It is a plain
// object embedded in its owner and lives as long as that owner; main thread, except that
// the readiness checks may be asked from anywhere.
//
// The SDK may complete on its own thread. A load's completion stores the ad there (under
// one lock, so readiness is true at once) and raises the loaded event after switching to
// the main thread, where its handlers (components) are. The earned-reward handler calls
// the caller's callback on the SDK's thread: callers switch before touching game state.
// Completions hold only a weak handle to the wrapper: once it is gone they do nothing to it.
class AdsController {
 public:
  // The ids used on Android; the other platform's are kept beside them and not read.
  AdsSetting _androidAdsId;
  AdsSetting _iosAdsId;

  // Raised on the main thread after each load of that kind, a failed one too.
  HubEvent<> OnInterstitialLoaded;
  HubEvent<> OnRewardedVideoLoaded;

  // The SDK used; the shared one unless set before Init (tests).
  platform::AdsSdk* _sdk = nullptr;

  AdsController();
  ~AdsController();
  AdsController(const AdsController&) = delete;
  AdsController& operator=(const AdsController&) = delete;

  // Nothing happens until it is subscribed. Each subscription takes the Android ids as the
  // ones in use, starts the SDK (whose completion emits true, then completes) and starts
  // the rewarded request. Its handle has nothing to undo.
  platform::DeferredObservable<bool> Init();

  bool IsRewardedVideoReady() const;
  void RequestRewardedVideo();
  // Shows the held rewarded ad if it can be shown: once the reward is earned, `callback`
  // runs (on the SDK's thread) and the next rewarded ad is asked for. Otherwise nothing.
  // A small function: a caller's own callback passed on in it needs no room of its own.
  void ShowRewardedVideo(engine::Action callback);

  bool IsInterstitialReady() const;
  // Loads an interstitial unless a showable one is held.
  void RequestInterstitial();
  // Shows the held interstitial if it can be shown; `callback` is never called.
  void ShowInterstitial(std::function<void()> callback);

  // A new banner at the top of the screen with the banner id in use (the old one destroyed
  // first). Before Init was subscribed there is no id in use: a warning, nothing else.
  void RequestBanner();
  void HideBanner();
  void DestroyBanner();

  // The ids in use: none until Init was subscribed.
  const std::optional<AdsSetting>& currentAdsID() const { return _currentAdsID; }
  const std::shared_ptr<platform::BannerView>& bannerView() const { return _bannerView; }

 private:
  struct Shared;         // the held ads and their lock, reached by completions through weak handles
  class PendingRewards;  // shown ads' rewards, kept past the wrapper

  platform::AdsSdk& Sdk() const;
  // The rewarded request: switches to the main thread first (at once when already there).
  static void StartRewardedRequest(const std::weak_ptr<Shared>& shared);
  void LoadRewardedOnMainThread();

  std::shared_ptr<Shared> _shared;
  std::optional<AdsSetting> _currentAdsID;
  std::shared_ptr<platform::BannerView> _bannerView;
};

}  // namespace com::tavrilo::ads
