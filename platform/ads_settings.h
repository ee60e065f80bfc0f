#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class AdsCallbackThread { Main, Worker };

// The ids of one platform's ads account.
struct AdUnitIds {
  std::string appId;
  std::string bannerId;
  std::string interstitialId;
  std::string rewardedId;
};

// The ads settings file (data/settings/ads.json):
// { "android": { "app_id": "...", "banner_id": "...", "interstitial_id": "...",
//                "rewarded_id": "..." },
//   "ios": { the same },
//   "unused_network_token": "",
//   "simulation": { "fill_rate": 1.0, "load_delay_seconds": 0.5, "reward_earned": true,
//                   "show_fails": false, "callback_thread": "main" | "worker", "seed": 1 } }
// The local simulation fills only the android block's units.
struct AdsSettings {
  AdUnitIds android;
  AdUnitIds ios;
  // A second ad network's access token: held for the account, never used or logged.
  std::string unusedNetworkToken;
  double fillRate = 1.0;          // chance that a load succeeds, 0..1
  double loadDelaySeconds = 0.0;  // real time before a load or the start-up completes
  bool rewardEarned = true;       // a shown rewarded ad pays out (false: closed early)
  bool showFails = false;         // a show fails: no reward, no close, the ad is used up
  AdsCallbackThread callbackThread = AdsCallbackThread::Main;
  std::uint64_t seed = 1;  // fill draws

  // Missing fields and blocks keep their defaults; nullopt (and a warning) for bad text.
  static std::optional<AdsSettings> FromJson(std::string_view text);
  static std::optional<AdsSettings> FromFile(const std::filesystem::path& file);
  // The settings file in use (DataFolder::SettingsFile): a missing or unreadable one gives
  // one warning naming it and settings with every id empty, so no load ever fills.
  static AdsSettings Load();
};

}  // namespace platform
