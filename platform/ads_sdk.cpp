#include "platform/ads_sdk.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/log.h"
#include "platform/ads_sdk_state.h"
#include "platform/banner_view.h"
#include "platform/interstitial_ad.h"
#include "platform/main_thread_dispatcher.h"
#include "platform/rewarded_ad.h"

namespace platform {
void AdsSdk::State::Record(AdsEventKind kind, AdFormat format, const std::string& unit) {
  std::shared_ptr<const AdsSdk::Listener> tell;
  {
    std::lock_guard lock(mutex);
    events.push_back({kind, format, unit});
    tell = listener;
  }
  if (tell && *tell) (*tell)(AdsEvent{kind, format, unit});
}

bool AdsSdk::State::DecideFillLocked(AdFormat format, const std::string& unit, bool& knownUnit) {
  const AdUnitIds& ids = settings.android;
  const std::string& configured = format == AdFormat::Rewarded       ? ids.rewardedId
                                  : format == AdFormat::Interstitial ? ids.interstitialId
                                                                     : ids.bannerId;
  knownUnit = !unit.empty() && unit == configured;
  return knownUnit && DrawFillLocked();
}

bool AdsSdk::State::DrawFillLocked() {
  if (settings.fillRate >= 1.0) return true;
  if (settings.fillRate <= 0.0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(random) < settings.fillRate;
}

void AdsSdk::State::Deliver(double delaySeconds, AdsCallbackThread thread,
                            std::function<void()> fn) {
  if (thread == AdsCallbackThread::Main && delaySeconds <= 0.0) {
    MainThreadDispatcher::Instance().Post([fn = std::move(fn)] { fn(); });
    return;
  }
  // Under the lock: the SDK's end takes the worker away under it.
  std::lock_guard lock(mutex);
  if (worker) worker->Deliver(delaySeconds, thread == AdsCallbackThread::Worker, std::move(fn));
}

AdsSdk& AdsSdk::Instance() {
  static AdsSdk* sdk = new AdsSdk();  // lives to the end of the process
  return *sdk;
}

AdsSdk::AdsSdk() : AdsSdk(AdsSettings{}) {}

AdsSdk::AdsSdk(AdsSettings settings) : state_(std::make_shared<State>()) {
  state_->random.seed(settings.seed);
  state_->settings = std::move(settings);
  state_->worker = std::make_unique<CallbackWorker>();
}

AdsSdk::~AdsSdk() {
  std::unique_ptr<CallbackWorker> worker;
  {
    std::lock_guard lock(state_->mutex);
    worker = std::move(state_->worker);
  }
  worker.reset();  // outside the lock: a completion running there may take it
}

void AdsSdk::SetSettings(AdsSettings settings) {
  std::lock_guard lock(state_->mutex);
  state_->random.seed(settings.seed);
  state_->settings = std::move(settings);
}

AdsSettings AdsSdk::settings() const {
  std::lock_guard lock(state_->mutex);
  return state_->settings;
}

void AdsSdk::Initialize(std::function<void(bool)> onComplete) {
  state_->Record(AdsEventKind::Initialize, AdFormat::None, "");
  AdsSettings s = settings();
  std::weak_ptr<State> weak = state_;
  state_->Deliver(s.loadDelaySeconds, s.callbackThread, [weak, onComplete = std::move(onComplete)] {
    auto state = weak.lock();
    if (!state) return;
    {
      std::lock_guard lock(state->mutex);
      state->initialized = true;
    }
    state->Record(AdsEventKind::Initialized, AdFormat::None, "");
    if (onComplete) onComplete(true);
  });
}

bool AdsSdk::isInitialized() const {
  std::lock_guard lock(state_->mutex);
  return state_->initialized;
}

const char* AdsSdk::FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Banner:
      return "banner";
    case AdFormat::None:
      break;
  }
  return "ad";
}

namespace {

template <class Ad>
void Load(const std::shared_ptr<AdsSdk::State>& state, AdFormat format, std::string unit,
          std::function<void(std::shared_ptr<Ad>)> onLoaded) {
  bool known = false;
  bool fills = false;
  AdsSettings settings;
  state->Record(AdsEventKind::LoadRequested, format, unit);
  {
    std::lock_guard lock(state->mutex);
    fills = state->DecideFillLocked(format, unit, known);
    settings = state->settings;
  }
  if (!known) {
    engine::Log::Warning(std::string("Ads: no ") + AdsSdk::FormatName(format) +
                         " unit with that id; the load fails");
  }
  std::weak_ptr<AdsSdk::State> weak = state;
  state->Deliver(settings.loadDelaySeconds, settings.callbackThread,
                 [weak, format, fills, unit = std::move(unit), onLoaded = std::move(onLoaded)] {
                   auto s = weak.lock();
                   if (!s) return;
                   std::shared_ptr<Ad> ad;
                   if (fills) ad = std::make_shared<Ad>(weak, unit);
                   s->Record(fills ? AdsEventKind::Loaded : AdsEventKind::LoadFailed, format, unit);
                   if (onLoaded) onLoaded(std::move(ad));
                 });
}

}  // namespace

void AdsSdk::LoadRewardedAd(std::string adUnitId,
                            std::function<void(std::shared_ptr<RewardedAd>)> onLoaded) {
  Load<RewardedAd>(state_, AdFormat::Rewarded, std::move(adUnitId), std::move(onLoaded));
}

void AdsSdk::LoadInterstitialAd(std::string adUnitId,
                                std::function<void(std::shared_ptr<InterstitialAd>)> onLoaded) {
  Load<InterstitialAd>(state_, AdFormat::Interstitial, std::move(adUnitId), std::move(onLoaded));
}

std::shared_ptr<BannerView> AdsSdk::CreateBanner(std::string adUnitId, BannerPosition position) {
  {
    std::lock_guard lock(state_->mutex);
    ++state_->liveBanners;
  }
  state_->Record(AdsEventKind::BannerCreated, AdFormat::Banner, adUnitId);
  return std::make_shared<BannerView>(state_, std::move(adUnitId), position);
}

int AdsSdk::liveBannerCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->liveBanners;
}

void AdsSdk::SetListener(Listener listener) {
  auto next = listener ? std::make_shared<const Listener>(std::move(listener)) : nullptr;
  std::shared_ptr<const Listener> old;  // let go of outside the lock
  std::lock_guard lock(state_->mutex);
  old = std::exchange(state_->listener, std::move(next));
}

std::vector<AdsEvent> AdsSdk::events() const {
  std::lock_guard lock(state_->mutex);
  return state_->events;
}

std::size_t AdsSdk::Count(AdsEventKind kind, AdFormat format) const {
  std::lock_guard lock(state_->mutex);
  return static_cast<std::size_t>(
      std::count_if(state_->events.begin(), state_->events.end(), [&](const AdsEvent& e) {
        return e.kind == kind && (format == AdFormat::None || e.format == format);
      }));
}

void AdsSdk::ClearEvents() {
  std::lock_guard lock(state_->mutex);
  state_->events.clear();
}

void AdsSdk::WaitIdle() {
  CallbackWorker* worker = nullptr;
  {
    std::lock_guard lock(state_->mutex);
    worker = state_->worker.get();
  }
  if (worker != nullptr) worker->WaitIdle();
}

}  // namespace platform
