#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/action.h"
#include "platform/ads_settings.h"

namespace platform {

class RewardedAd;
class InterstitialAd;
class BannerView;

enum class AdFormat { None, Rewarded, Interstitial, Banner };
enum class AdsEventKind {
  Initialize,
  Initialized,
  LoadRequested,
  Loaded,
  LoadFailed,
  Shown,
  ShowRefused,  // shown already
  ShowFailed,   // the show did not happen; the ad is used up
  RewardEarned,
  Closed,
  BannerCreated,
  BannerShown,
  BannerHidden,
  BannerDestroyed,
};
// The id is the SDK's own copy: it lasts as long as the SDK.
struct AdsEvent {
  AdsEventKind kind;
  AdFormat format;
  std::string_view adUnitId;
};

// Local stand-in for the mobile-ads SDK. Completions arrive after the load
// delay on the thread the settings name: "main" goes through the
// MainThreadDispatcher (so, at the earliest, at the next frame), "worker" runs
// them on the SDK's own thread. A load fails for an empty ad-unit id or one other
// than the android block's id of that kind and, by the fill rate, at random
// (seeded). Any thread may call it.
class AdsSdk {
 public:
  struct State;  // shared with the ad objects

  // The shared SDK. It starts with no ad units (nothing fills) until the game's assembly
  // hands it the settings file's values.
  static AdsSdk& Instance();

  AdsSdk();
  explicit AdsSdk(AdsSettings settings);
  ~AdsSdk();  // stops the worker; completions not yet delivered are dropped
  AdsSdk(const AdsSdk&) = delete;
  AdsSdk& operator=(const AdsSdk&) = delete;

  void SetSettings(AdsSettings settings);
  AdsSettings settings() const;

  // Each call starts the SDK again and completes with true.
  void Initialize(std::function<void(bool)> onComplete);
  bool isInitialized() const;

  // Completes with the ad, or with null when the load failed.
  void LoadRewardedAd(std::string_view adUnitId,
                      engine::Action1<std::shared_ptr<RewardedAd>> onLoaded);
  void LoadInterstitialAd(std::string_view adUnitId,
                          engine::Action1<std::shared_ptr<InterstitialAd>> onLoaded);
  // A banner view at the top or bottom of the screen; LoadAd() fills it.
  enum class BannerPosition { Top, Bottom };
  std::shared_ptr<BannerView> CreateBanner(std::string adUnitId, BannerPosition position);
  int liveBannerCount() const;

  // Hears every event as it is recorded, on the thread that records it (a completion's
  // thread included), outside the SDK's lock. One listener; an empty one removes it.
  using Listener = std::function<void(const AdsEvent&)>;
  void SetListener(Listener listener);

  std::vector<AdsEvent> events() const;
  std::size_t Count(AdsEventKind kind, AdFormat format = AdFormat::None) const;
  void ClearEvents();
  // Blocks until every completion due on the worker has run or been handed to
  // the main thread (tests; never call it from a completion).
  void WaitIdle();

  static const char* FormatName(AdFormat format);

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform
