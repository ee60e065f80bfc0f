/*
 * Answers ad requests inside the process: the settings and a seeded random draw decide whether a
 * load fills, and a callback worker delivers the answer after a set delay. Everything shared lives
 * in one State behind a mutex, which ads, banners and pending callbacks reach as well as the SDK
 * object. Steps along the way are recorded in a bounded event list and told to the listener.
 * Listener and completion callbacks run with the mutex free, so they may call back into the SDK.
 */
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
void AdsSdk::State::Record(AdsEventKind kind, AdFormat format, std::string_view unit) {
  std::shared_ptr<const AdsSdk::Listener> tell;
  const std::string* kept = nullptr;
  {
    std::lock_guard lock(mutex);
    // The raw pointer is still good after the lock is dropped: the string sits in its own shared
    // allocation, which stays put when units grows.
    kept = UnitLocked(unit).get();
    if (events.size() < kKeptEvents) {
      events.push_back({kind, format, kept});
    } else {
      // A full list is a ring with firstEvent at the oldest entry: if that is slot 0, the new
      // event overwrites slot 0 and slot 1 becomes the oldest.
      events[firstEvent] = {kind, format, kept};  // the oldest goes
      firstEvent = (firstEvent + 1) % kKeptEvents;
    }
    // Sharing ownership keeps this listener alive through the call below, even if SetListener
    // replaces it meanwhile.
    tell = listener;
  }
  if (tell && *tell) (*tell)(AdsEvent{kind, format, *kept});
}

// Gives one shared copy of each distinct unit id, adding it on first sight. The caller must hold
// the mutex, and must copy the result or take the string's address before letting go of it.
const std::shared_ptr<const std::string>& AdsSdk::State::UnitLocked(std::string_view unit) {
  for (const auto& kept : units) {
    if (*kept == unit) return kept;
  }
  return units.emplace_back(std::make_shared<const std::string>(unit));
}

std::shared_ptr<const std::string> AdsSdk::State::Unit(std::string_view unit) {
  std::lock_guard lock(mutex);
  return UnitLocked(unit);
}

bool AdsSdk::State::DecideFillLocked(AdFormat format, std::string_view unit, bool& knownUnit) {
  const AdUnitIds& ids = settings.android;
  const std::string& configured = format == AdFormat::Rewarded       ? ids.rewardedId
                                  : format == AdFormat::Interstitial ? ids.interstitialId
                                                                     : ids.bannerId;
  // An empty id is unknown even when the configured one is empty too. An unknown unit skips the
  // draw, so it does not shift the random sequence for later loads.
  knownUnit = !unit.empty() && unit == configured;
  return knownUnit && DrawFillLocked();
}

bool AdsSdk::State::DrawFillLocked() {
  // Rates at or beyond the ends are settled without touching the generator. In between, the draw
  // lies in [0, 1): at a rate of 0.25 a draw of 0.1 fills and one of 0.25 does not.
  if (settings.fillRate >= 1.0) return true;
  if (settings.fillRate <= 0.0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(random) < settings.fillRate;
}

void AdsSdk::State::DeliverLater(double delaySeconds, AdsCallbackThread thread,
                                 std::function<void()> fn) {
  // Under the lock: the SDK's end takes the worker away under it.
  std::lock_guard lock(mutex);
  // Once the destructor has taken the worker, fn is dropped without being called.
  if (worker) worker->Deliver(delaySeconds, thread == AdsCallbackThread::Worker, std::move(fn));
}

AdsSdk& AdsSdk::Instance() {
  static AdsSdk* sdk = new AdsSdk();  // lives to the end of the process
  return *sdk;
}

AdsSdk::AdsSdk() : AdsSdk(AdsSettings{}) {}

AdsSdk::AdsSdk(AdsSettings settings) : state_(std::make_shared<State>()) {
  // The seed has to be read before settings is moved from on the next line.
  state_->random.seed(settings.seed);
  state_->settings = std::move(settings);
  state_->worker = std::make_unique<CallbackWorker>();
  state_->events.reserve(State::kKeptEvents);
}

AdsSdk::~AdsSdk() {
  std::unique_ptr<CallbackWorker> worker;
  {
    std::lock_guard lock(state_->mutex);
    // From here on DeliverLater finds no worker, while ads or banners that outlive the SDK object
    // can still use the State.
    worker = std::move(state_->worker);
  }
  worker.reset();  // outside the lock: a completion running there may take it
}

void AdsSdk::SetSettings(AdsSettings settings) {
  std::lock_guard lock(state_->mutex);
  // Reseeding restarts the sequence, so the same seed, settings and order of loads give the same
  // fills again.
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
  // Weak, because the State owns the worker that holds this callback: a strong pointer would make
  // a cycle for as long as the callback waits.
  std::weak_ptr<State> weak = state_;
  state_->Deliver(s.loadDelaySeconds, s.callbackThread, [weak, onComplete = std::move(onComplete)] {
    auto state = weak.lock();
    if (!state) return;
    {
      std::lock_guard lock(state->mutex);
      // Set before the event and the callback, so both already see isInitialized() return true.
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

// Ad objects come from blocks kept for them: each load makes one, and an ad seldom outlives
// the next load, so a few blocks serve a whole session. Any thread may make or free one.
template <class T>
struct KeptBlocks {
  using value_type = T;
  KeptBlocks() = default;
  template <class U>
  KeptBlocks(const KeptBlocks<U>&) noexcept {}  // NOLINT: rebinding, as allocators do
  T* allocate(std::size_t n) {
    if (n == 1) {
      // std::allocate_shared rebinds the allocator, so T is here the library's block holding both
      // the reference counts and the ad. Each T has its own list, so any block taken from it has
      // the right size.
      if (void* block = Kept().Take()) return static_cast<T*>(block);
    }
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1 && Kept().Keep(p)) return;
    ::operator delete(p);
  }
  // All instances are equal because the list is static: a block taken through one may be given
  // back through another.
  friend bool operator==(const KeptBlocks&, const KeptBlocks&) { return true; }

 private:
  struct List {
    static constexpr std::size_t kMost = 8;
    std::mutex mutex;
    std::vector<void*> blocks;
    // Reserving up front means Keep never allocates, which the noexcept deallocate relies on.
    List() { blocks.reserve(kMost); }
    void* Take() {
      std::lock_guard lock(mutex);
      if (blocks.empty()) return nullptr;
      void* block = blocks.back();
      blocks.pop_back();
      return block;
    }
    bool Keep(void* block) {
      std::lock_guard lock(mutex);
      if (blocks.size() >= kMost) return false;
      blocks.push_back(block);
      return true;
    }
  };
  // Lives to the end of the process: an ad may go after the statics.
  static List& Kept() {
    static List* list = new List();
    return *list;
  }
};

// Settles the outcome at request time and delivers it later, so a SetSettings call in between does
// not change the answer to a load already under way. An unknown unit takes the same road and delay
// as an unlucky draw, ending in LoadFailed.
template <class Ad>
void Load(const std::shared_ptr<AdsSdk::State>& state, AdFormat format, std::string_view id,
          engine::Action1<std::shared_ptr<Ad>> onLoaded) {
  bool known = false;
  bool fills = false;
  double delaySeconds = 0.0;
  AdsCallbackThread thread = AdsCallbackThread::Main;
  std::shared_ptr<const std::string> unit = state->Unit(id);
  // Recorded before anything is handed to the worker, so the request comes ahead of its answer in
  // the event list.
  state->Record(AdsEventKind::LoadRequested, format, *unit);
  {
    std::lock_guard lock(state->mutex);
    fills = state->DecideFillLocked(format, *unit, known);
    delaySeconds = state->settings.loadDelaySeconds;
    thread = state->settings.callbackThread;
  }
  if (!known) {
    engine::Log::Warning(std::string("Ads: no ") + AdsSdk::FormatName(format) +
                         " unit with that id; the load fails");
  }
  // Made now, so that it carries the callback to the answer (and is dropped when the load
  // fails): what is handed on is small.
  std::shared_ptr<Ad> ad = std::allocate_shared<Ad>(KeptBlocks<Ad>{}, state, std::move(unit));
  ad->HoldLoadCallback(std::move(onLoaded));
  state->Deliver(delaySeconds, thread, [ad = std::move(ad), format, fills] {
    // Empty when the SDK's state is gone; the load then ends without an event or a callback.
    std::shared_ptr<AdsSdk::State> s = ad->sdk();
    if (!s) return;
    // Recorded before the callback runs, so code reacting to the load already finds the event.
    s->Record(fills ? AdsEventKind::Loaded : AdsEventKind::LoadFailed, format, ad->adUnitId());
    ad->TellLoaded(fills);
  });
}

}  // namespace

void AdsSdk::LoadRewardedAd(std::string_view adUnitId,
                            engine::Action1<std::shared_ptr<RewardedAd>> onLoaded) {
  Load<RewardedAd>(state_, AdFormat::Rewarded, adUnitId, std::move(onLoaded));
}

void AdsSdk::LoadInterstitialAd(std::string_view adUnitId,
                                engine::Action1<std::shared_ptr<InterstitialAd>> onLoaded) {
  Load<InterstitialAd>(state_, AdFormat::Interstitial, adUnitId, std::move(onLoaded));
}

std::shared_ptr<BannerView> AdsSdk::CreateBanner(std::string adUnitId, BannerPosition position) {
  {
    std::lock_guard lock(state_->mutex);
    // Counted before the event goes out, so a listener that reads liveBannerCount() sees the new
    // banner included.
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
  // Locals are destroyed in reverse order, so declaring this before the lock frees the mutex
  // first, and the old listener's captures may then run any destructor. An empty listener is
  // stored as null, which Record skips.
  std::shared_ptr<const Listener> old;  // let go of outside the lock
  std::lock_guard lock(state_->mutex);
  old = std::exchange(state_->listener, std::move(next));
}

std::vector<AdsEvent> AdsSdk::events() const {
  std::lock_guard lock(state_->mutex);
  std::vector<AdsEvent> events;
  events.reserve(state_->events.size());
  const std::size_t n = state_->events.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Unrolls the ring, oldest first: with 4 entries and firstEvent at 1 the order is 1, 2, 3, 0.
    // Until the list has filled up firstEvent is 0 and this is plain order.
    const State::Recorded& e = state_->events[(state_->firstEvent + i) % n];
    events.push_back({e.kind, e.format, *e.unit});
  }
  return events;
}

std::size_t AdsSdk::Count(AdsEventKind kind, AdFormat format) const {
  std::lock_guard lock(state_->mutex);
  return static_cast<std::size_t>(
      std::count_if(state_->events.begin(), state_->events.end(), [&](const State::Recorded& e) {
        // AdFormat::None matches every format here. Only events still in the list count, so
        // overwritten ones are not included.
        return e.kind == kind && (format == AdFormat::None || e.format == format);
      }));
}

void AdsSdk::ClearEvents() {
  std::lock_guard lock(state_->mutex);
  state_->events.clear();
  // Needed along with the clear: Record appends again from slot 0, and a leftover index would make
  // events() start in the wrong place.
  state_->firstEvent = 0;
}

void AdsSdk::WaitIdle() {
  CallbackWorker* worker = nullptr;
  {
    std::lock_guard lock(state_->mutex);
    worker = state_->worker.get();
  }
  // Waits with the mutex free, since the callbacks being waited for take it themselves. The
  // pointer does not keep the worker alive, so the SDK object must outlast the wait.
  if (worker != nullptr) worker->WaitIdle();
}

}  // namespace platform
