/*
 * Turns the ads settings JSON into an AdsSettings value. Both readers parse the text into a tree
 * and hand it to FromRoot, which starts from a default AdsSettings and passes the simulation's own
 * defaults as fallbacks. Text that doesn't parse, or whose root is not an object, gives nullopt.
 * Load replaces a nullopt with plain defaults, so its callers get settings in either case.
 */
#include "platform/ads_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "platform/data_folder.h"
#include "platform/json.h"

namespace platform {

namespace {

constexpr std::string_view kSource = "ads settings";

// Reads one platform's ids. A block of the wrong type costs only its own ids, which stay empty;
// the other platform's block and the simulation are still read.
AdUnitIds ReadIds(const nlohmann::json& root, const char* block, std::string_view source) {
  AdUnitIds ids;
  const nlohmann::json* found = Json::Find(root, block);
  if (found == nullptr) return ids;  // a missing block: every id empty
  if (!found->is_object()) {
    engine::Log::Warning(std::string(source) + ": \"" + block + "\" is not an object");
    return ids;
  }
  const Json::Place place{source, block};
  ids.appId = Json::Get<std::string>(*found, "app_id", std::string(), place);
  ids.bannerId = Json::Get<std::string>(*found, "banner_id", std::string(), place);
  ids.interstitialId = Json::Get<std::string>(*found, "interstitial_id", std::string(), place);
  ids.rewardedId = Json::Get<std::string>(*found, "rewarded_id", std::string(), place);
  return ids;
}

std::optional<AdsSettings> FromRoot(const nlohmann::json& root, std::string_view source) {
  if (!root.is_object()) {
    engine::Log::Warning(std::string(source) + ": expected a JSON object");
    return std::nullopt;
  }
  AdsSettings s;
  s.android = ReadIds(root, "android", source);
  s.ios = ReadIds(root, "ios", source);
  s.unusedNetworkToken = Json::Get<std::string>(root, "unused_network_token", std::string(),
                                                Json::Place{source, "settings"});
  if (const auto* sim = Json::Find(root, "simulation")) {
    const Json::Place place{source, "simulation"};
    if (!sim->is_object())
      engine::Log::Warning(std::string(source) + ": \"simulation\" is not an object");
    double fill = Json::Get<double>(*sim, "fill_rate", s.fillRate, place);
    // Checked before the clamp, as std::clamp would pass a NaN through. A rate of 1.7 becomes 1.0
    // and -0.2 becomes 0.0; one that isn't finite counts as 1.0.
    s.fillRate = std::isfinite(fill) ? std::clamp(fill, 0.0, 1.0) : 1.0;
    double delay = Json::Get<double>(*sim, "load_delay_seconds", s.loadDelaySeconds, place);
    // Here 90 seconds is cut to 60, -1 becomes 0, and a value that isn't finite means no delay.
    s.loadDelaySeconds = std::isfinite(delay) ? std::clamp(delay, 0.0, 60.0) : 0.0;
    s.rewardEarned = Json::Get<bool>(*sim, "reward_earned", s.rewardEarned, place);
    s.showFails = Json::Get<bool>(*sim, "show_fails", s.showFails, place);
    std::string thread = Json::Get<std::string>(*sim, "callback_thread", "main", place);
    if (thread == "worker") {
      s.callbackThread = AdsCallbackThread::Worker;
    } else {
      // An unknown word still gives the main thread; only the warning sets it apart from "main".
      if (thread != "main") {
        engine::Log::Warning(std::string(source) + ": callback_thread \"" + thread +
                             "\" unknown; using main");
      }
      s.callbackThread = AdsCallbackThread::Main;
    }
    s.seed = Json::Get<std::uint64_t>(*sim, "seed", s.seed, place);
  }
  return s;
}

}  // namespace

std::optional<AdsSettings> AdsSettings::FromJson(std::string_view text) {
  auto root = Json::Parse(text, kSource);
  if (!root) return std::nullopt;
  return FromRoot(*root, kSource);
}

std::optional<AdsSettings> AdsSettings::FromFile(const std::filesystem::path& file) {
  auto root = Json::ParseFile(file);
  if (!root) return std::nullopt;
  return FromRoot(*root, file.string());
}

AdsSettings AdsSettings::Load() {
  // The reader has said what was wrong with the file, naming it.
  const std::filesystem::path file = DataFolder::SettingsFile("ads.json");
  if (std::optional<AdsSettings> read = FromFile(file)) return *read;
  return AdsSettings{};
}

}  // namespace platform
