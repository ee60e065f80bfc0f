#include "platform/ads_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "platform/json.h"

namespace platform {

std::optional<AdsSettings> AdsSettings::FromJson(std::string_view text) {
  auto root = Json::ParseObject(text, "ads settings");
  if (!root) return std::nullopt;
  AdsSettings s;
  s.appId = Json::GetString(*root, "app_id");
  s.bannerId = Json::GetString(*root, "banner_id");
  s.interstitialId = Json::GetString(*root, "interstitial_id");
  s.rewardedId = Json::GetString(*root, "rewarded_id");
  if (const auto* sim = Json::Find(*root, "simulation")) {
    double fill = Json::Get<double>(*sim, "fill_rate", s.fillRate);
    s.fillRate = std::isfinite(fill) ? std::clamp(fill, 0.0, 1.0) : 1.0;
    double delay = Json::Get<double>(*sim, "load_delay_seconds", s.loadDelaySeconds);
    s.loadDelaySeconds = std::isfinite(delay) ? std::clamp(delay, 0.0, 60.0) : 0.0;
    s.rewardEarned = Json::Get<bool>(*sim, "reward_earned", s.rewardEarned);
    std::string thread = Json::GetString(*sim, "callback_thread", "main");
    if (thread == "worker") {
      s.callbackThread = AdsCallbackThread::Worker;
    } else {
      if (thread != "main") {
        engine::Log::Warning("ads settings: callback_thread \"" + thread +
                             "\" unknown; using main");
      }
      s.callbackThread = AdsCallbackThread::Main;
    }
    s.seed = Json::Get<std::uint64_t>(*sim, "seed", s.seed);
  }
  return s;
}

std::optional<AdsSettings> AdsSettings::FromFile(const std::filesystem::path& file) {
  auto root = Json::ParseFile(file);
  if (!root) return std::nullopt;
  return FromJson(root->dump());
}

}  // namespace platform
