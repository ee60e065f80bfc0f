#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class AdsCallbackThread { Main, Worker };

// Settings of the local ads simulation (data/settings/ads.json):
// { "app_id": "...", "banner_id": "...", "interstitial_id": "...", "rewarded_id": "...",
//   "simulation": { "fill_rate": 1.0, "load_delay_seconds": 0.5, "reward_earned": true,
//                   "callback_thread": "main" | "worker", "seed": 1 } }
struct AdsSettings {
  std::string appId;
  std::string bannerId;
  std::string interstitialId;
  std::string rewardedId;
  double fillRate = 1.0;          // chance that a load succeeds, 0..1
  double loadDelaySeconds = 0.0;  // real time before a load or the start-up completes
  bool rewardEarned = true;       // a shown rewarded ad pays out (false: closed early)
  AdsCallbackThread callbackThread = AdsCallbackThread::Main;
  std::uint64_t seed = 1;  // fill draws

  // Missing fields keep their defaults; nullopt (and a warning) for bad text.
  static std::optional<AdsSettings> FromJson(std::string_view text);
  static std::optional<AdsSettings> FromFile(const std::filesystem::path& file);
};

}  // namespace platform
