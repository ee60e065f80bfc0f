#include "services/ads_controller.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/log.h"
#include "platform/ads_sdk.h"
#include "platform/banner_view.h"
#include "platform/interstitial_ad.h"
#include "platform/main_thread_dispatcher.h"
#include "platform/rewarded_ad.h"

namespace com::tavrilo::ads {

struct AdsController::Shared {
  // Guards both held ads: completions write them on the SDK's thread while the main thread
  // asks whether they can be shown.
  mutable std::mutex _mutex;
  std::shared_ptr<platform::RewardedAd> _rewardBasedVideo;
  std::shared_ptr<platform::InterstitialAd> _interstitial;
  // Main thread only: the wrapper, null once it is gone.
  AdsController* _owner = nullptr;
  // Any thread: cleared when the wrapper goes, so a late completion stores nothing.
  std::atomic<bool> _alive{true};
};

AdsController::AdsController() : _shared(std::make_shared<Shared>()) { _shared->_owner = this; }

AdsController::~AdsController() {
  _shared->_alive = false;
  _shared->_owner = nullptr;
}

platform::AdsSdk& AdsController::Sdk() const {
  return _sdk != nullptr ? *_sdk : platform::AdsSdk::Instance();
}

namespace {

// Raises one of the wrapper's loaded events on the main thread, if the wrapper is still there.
template <HubEvent<> AdsController::*Event, class SharedState>
void RaiseOnMainThread(std::weak_ptr<SharedState> weak) {
  platform::MainThreadDispatcher::Instance().RunOnMainThread([weak = std::move(weak)] {
    std::shared_ptr<SharedState> shared = weak.lock();
    if (shared && shared->_owner != nullptr) (shared->_owner->*Event).Raise();
  });
}

}  // namespace

platform::DeferredObservable<bool> AdsController::Init() {
  std::weak_ptr<Shared> weak = _shared;
  // Subscribed on the main thread.
  return platform::DeferredObservable<bool>(
      [weak](platform::DeferredObservable<bool>::Observer observer) {
        std::shared_ptr<Shared> shared = weak.lock();
        if (!shared || shared->_owner == nullptr) return platform::Subscription{};
        AdsController& self = *shared->_owner;
        self._currentAdsID = self._androidAdsId;
        self.Sdk().Initialize([observer = std::move(observer)](bool) {
          observer.Next(true);
          observer.Completed();
        });
        StartRewardedRequest(weak);
        return platform::Subscription{};  // nothing to undo
      });
}

bool AdsController::IsRewardedVideoReady() const {
  std::lock_guard lock(_shared->_mutex);
  return _shared->_rewardBasedVideo && _shared->_rewardBasedVideo->CanShowAd();
}

void AdsController::RequestRewardedVideo() { StartRewardedRequest(_shared); }

void AdsController::StartRewardedRequest(const std::weak_ptr<Shared>& shared) {
  platform::MainThreadDispatcher::Instance().RunOnMainThread([weak = shared] {
    std::shared_ptr<Shared> s = weak.lock();
    if (s && s->_owner != nullptr) s->_owner->LoadRewardedOnMainThread();
  });
}

void AdsController::LoadRewardedOnMainThread() {
#if PULZEN_DEV_BUILD
  engine::Log::Info("init rewarded video ads");
#endif
  if (IsRewardedVideoReady()) return;
  // Two requests before the first load completes both load; the later completion decides.
  std::weak_ptr<Shared> weak = _shared;
  Sdk().LoadRewardedAd(_androidAdsId._rewardedID, [weak](std::shared_ptr<platform::RewardedAd> ad) {
    std::shared_ptr<Shared> s = weak.lock();
    if (!s || !s->_alive) return;
    {
      std::lock_guard lock(s->_mutex);
      s->_rewardBasedVideo = std::move(ad);  // none when the load failed
    }
    RaiseOnMainThread<&AdsController::OnRewardedVideoLoaded>(weak);
  });
}

// A shown ad's reward, kept outside the wrapper as a shared handle would keep it: a reward
// earned after the wrapper went still runs its callback. The ad is handed only a ticket to
// its place (two numbers, which a std::function keeps without room of its own), so a show
// makes nothing. A place is free again once its reward ran or its ad is gone (a show that
// never pays: the ad took the ticket with it).
class AdsController::PendingRewards {
 public:
  struct Ticket {
    std::uint32_t place;
    std::uint32_t generation;
    void operator()() const { Rewards().Pay(*this); }
  };

  static PendingRewards& Rewards() {
    // Never destroyed (a late completion on the SDK's thread may still ask after exit), and
    // made in static room, not on the heap at the first show.
    alignas(PendingRewards) static std::byte room[sizeof(PendingRewards)];
    static PendingRewards* rewards = ::new (room) PendingRewards();
    return *rewards;
  }

  // A ticket for the reward, or none when every place is held (the caller keeps the
  // reward itself then).
  std::optional<Ticket> Hold(engine::Action& callback, const std::weak_ptr<Shared>& shared,
                             const std::shared_ptr<platform::RewardedAd>& ad) {
    std::lock_guard lock(_mutex);
    for (std::uint32_t i = 0; i < kPlaces; ++i) {
      Place& p = _places[i];
      if (p.held && !p.ad.expired()) continue;
      p.held = true;
      ++p.generation;
      p.callback = std::move(callback);
      p.shared = shared;
      p.ad = ad;
      return Ticket{i, p.generation};
    }
    return std::nullopt;
  }

 private:
  static constexpr std::uint32_t kPlaces = 4;
  struct Place {
    engine::Action callback;
    std::weak_ptr<Shared> shared;
    std::weak_ptr<platform::RewardedAd> ad;
    std::uint32_t generation = 0;
    bool held = false;
  };

  void Pay(const Ticket& ticket) {
    engine::Action callback;
    std::weak_ptr<Shared> shared;
    {
      std::lock_guard lock(_mutex);
      Place& p = _places[ticket.place];
      if (!p.held || p.generation != ticket.generation) return;
      p.held = false;
      callback = std::move(p.callback);  // leaves the place empty
      shared = std::move(p.shared);
      p.ad.reset();
    }
    if (callback) callback();
    AdsController::StartRewardedRequest(shared);
  }

  std::mutex _mutex;
  std::array<Place, kPlaces> _places;
};

void AdsController::ShowRewardedVideo(engine::Action callback) {
  std::shared_ptr<platform::RewardedAd> ad;
  {
    std::lock_guard lock(_shared->_mutex);
    if (_shared->_rewardBasedVideo && _shared->_rewardBasedVideo->CanShowAd()) {
      ad = _shared->_rewardBasedVideo;
    }
  }
  if (!ad) return;
  std::weak_ptr<Shared> weak = _shared;
  static_assert(std::is_trivially_copyable_v<PendingRewards::Ticket> &&
                    sizeof(PendingRewards::Ticket) <= sizeof(void*) * 2,
                "a std::function keeps the ticket in its own room only when it is this small");
  if (const auto ticket = PendingRewards::Rewards().Hold(callback, weak, ad)) {
    ad->Show(*ticket);
    return;
  }
  ad->Show([weak, callback = std::move(callback)] {
    if (callback) callback();
    StartRewardedRequest(weak);
  });
}

bool AdsController::IsInterstitialReady() const {
  std::lock_guard lock(_shared->_mutex);
  return _shared->_interstitial && _shared->_interstitial->CanShowAd();
}

void AdsController::RequestInterstitial() {
  if (IsInterstitialReady()) return;
  std::weak_ptr<Shared> weak = _shared;
  Sdk().LoadInterstitialAd(_androidAdsId._interstitialID,
                           [weak](std::shared_ptr<platform::InterstitialAd> ad) {
                             std::shared_ptr<Shared> s = weak.lock();
                             if (!s || !s->_alive) return;
                             {
                               std::lock_guard lock(s->_mutex);
                               s->_interstitial = std::move(ad);
                             }
                             RaiseOnMainThread<&AdsController::OnInterstitialLoaded>(weak);
                           });
}

void AdsController::ShowInterstitial(std::function<void()> callback) {
  (void)callback;  // an interstitial reports nothing back
  std::shared_ptr<platform::InterstitialAd> ad;
  {
    std::lock_guard lock(_shared->_mutex);
    if (_shared->_interstitial && _shared->_interstitial->CanShowAd()) ad = _shared->_interstitial;
  }
  if (ad) ad->Show();
}

void AdsController::RequestBanner() {
  if (!_currentAdsID) {
    engine::Log::Warning("Ads: a banner was asked for before the ads were started; none is made");
    return;
  }
  DestroyBanner();
  _bannerView = Sdk().CreateBanner(_currentAdsID->_bannerID, platform::AdsSdk::BannerPosition::Top);
  _bannerView->LoadAd();  // a plain request: no keywords, extras or test devices
}

void AdsController::HideBanner() {
  if (_bannerView) _bannerView->Hide();
}

void AdsController::DestroyBanner() {
  if (!_bannerView) return;
  _bannerView->Destroy();
  _bannerView.reset();
}

}  // namespace com::tavrilo::ads
