/*
 * Reads the games service's settings from JSON, all or nothing. FromFile gets the text, FromJson
 * parses it, and Read fills a fresh object and returns the first problem it meets as text. A
 * problem at any stage ends in one warning and Unusable(), so half-read settings don't get out.
 * The lookups by name and id then search the `ids` list that Read filled.
 */
#include "platform/games_service_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/text_file.h"
#include "platform/json.h"

namespace platform {
namespace {

constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

bool IsIdForm(const std::string& id) {
  return id.size() == GamesServiceSettings::kIdLength &&
         std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
         });
}

// Exact, lower-case words only; anything else gives nullopt, which ReadScript turns into a refusal
// of the whole settings.
std::optional<SavedGameStatus> StatusFromText(const std::string& text) {
  if (text == "success") return SavedGameStatus::Success;
  if (text == "timeout") return SavedGameStatus::Timeout;
  if (text == "internal_error") return SavedGameStatus::InternalError;
  if (text == "not_authenticated") return SavedGameStatus::NotAuthenticated;
  if (text == "bad_input") return SavedGameStatus::BadInput;
  return std::nullopt;
}

std::optional<bool> SignInFromText(const std::string& text) {
  if (text == "success") return true;
  if (text == "failure") return false;
  return std::nullopt;
}

// A script entry: one text or a non-empty list of them, each read by `parse`. Empty and
// `problem` set when the entry is malformed; untouched `out` when it is absent.
template <class T, class Parse>
bool ReadScript(const nlohmann::json& sim, const char* key, Parse parse, std::vector<T>& out,
                std::string& problem) {
  const auto* v = Json::Find(sim, key);
  if (v == nullptr) return true;
  // Entries gather here first, so `out` keeps its default until the whole script has proved good.
  std::vector<T> script;
  auto take = [&](const nlohmann::json& entry) {
    if (!entry.is_string()) return false;
    auto value = parse(entry.get<std::string>());
    if (!value) return false;
    script.push_back(*value);
    return true;
  };
  // An empty list is refused because a script needs a last entry to repeat. "timeout" alone gives
  // one entry, ["timeout", "success"] two, and ["timeout", "later"] fails at the second.
  bool ok = v->is_array() ? !v->empty() : take(*v);
  if (v->is_array()) {
    for (const auto& entry : *v) ok = ok && take(entry);
  }
  if (!ok) {
    problem = std::string("simulation \"") + key + "\" is not a known outcome or list of them";
    return false;
  }
  out = std::move(script);
  return true;
}

bool ReadSeconds(const nlohmann::json& sim, const char* key, double& out, std::string& problem) {
  const auto* v = Json::Find(sim, key);
  if (v == nullptr) return true;
  // is_number comes first because get<double> throws on text. Both 0 and 60 are accepted.
  if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0.0 ||
      v->get<double>() > 60.0) {
    problem = std::string("simulation \"") + key + "\" is not a number of seconds from 0 to 60";
    return false;
  }
  out = v->get<double>();
  return true;
}

std::string Read(const nlohmann::json& root, GamesServiceSettings& s) {
  const auto* ids = Json::Find(root, "ids");
  if (ids == nullptr || !ids->is_object()) return "no \"ids\" object";
  // Appends in the order of the calls below: the achievements, then the leaderboard. Lookups take
  // the first match, so this order matters when two names share an id. Names in the file that
  // aren't asked for are ignored.
  auto readId = [&](std::string_view name) -> std::string {
    const auto* id = Json::Find(*ids, name);
    if (id == nullptr) return "no id for \"" + std::string(name) + "\"";
    if (!id->is_string() || !IsIdForm(id->get<std::string>())) {
      return "the id of \"" + std::string(name) + "\" is not 18 letters or digits";
    }
    s.ids.emplace_back(name, id->get<std::string>());
    return {};
  };
  for (std::string_view name : GamesServiceSettings::kAchievementNames) {
    if (auto problem = readId(name); !problem.empty()) return problem;
  }
  if (auto problem = readId(GamesServiceSettings::kLeaderboardName); !problem.empty()) {
    return problem;
  }

  // Without this block the defaults set in the struct stand: success everywhere, no delay, main
  // thread.
  const auto* sim = Json::Find(root, "simulation");
  if (sim == nullptr) return {};
  if (!sim->is_object()) return "\"simulation\" is not an object";
  std::string problem;
  // The chain stops at the first failure, so `problem` describes that one and later entries aren't
  // read.
  if (!ReadScript(*sim, "sign_in", SignInFromText, s.signIn, problem) ||
      !ReadScript(*sim, "open", StatusFromText, s.open, problem) ||
      !ReadScript(*sim, "read", StatusFromText, s.read, problem) ||
      !ReadScript(*sim, "commit", StatusFromText, s.commit, problem) ||
      !ReadSeconds(*sim, "delay_seconds", s.delaySeconds, problem) ||
      !ReadSeconds(*sim, "lock_wait_seconds", s.lockWaitSeconds, problem)) {
    return problem;
  }
  if (const auto* conflict = Json::Find(*sim, "conflict")) {
    if (!conflict->is_boolean()) return "simulation \"conflict\" is not true or false";
    s.conflict = conflict->get<bool>();
  }
  if (const auto* thread = Json::Find(*sim, "callback_thread")) {
    // Anything but these two exact texts is refused, a value that isn't text included.
    if (thread->is_string() && thread->get<std::string>() == "main") {
      s.callbackThread = GamesCallbackThread::Main;
    } else if (thread->is_string() && thread->get<std::string>() == "worker") {
      s.callbackThread = GamesCallbackThread::Worker;
    } else {
      return "simulation \"callback_thread\" is neither \"main\" nor \"worker\"";
    }
  }
  return {};
}

}  // namespace

// The empty braces give Delivery's own defaults: no delay, the main thread and a lock wait of 2
// seconds.
GamesServiceSettings::Delivery GamesServiceSettings::delivery() const {
  if (!usable) return {};
  return {delaySeconds, callbackThread == GamesCallbackThread::Worker, lockWaitSeconds};
}

std::string GamesServiceSettings::Id(std::string_view name) const {
  for (const auto& [n, id] : ids) {
    if (n == name) return id;
  }
  return {};
}

// Ids may repeat, as Read doesn't compare them; the first name wins. If "ending" and "leaderboard"
// had the same id, this would give "ending", IsAchievement true and IsLeaderboard false.
std::string GamesServiceSettings::NameOf(std::string_view id) const {
  for (const auto& [n, i] : ids) {
    if (i == id) return n;
  }
  return {};
}

bool GamesServiceSettings::IsAchievement(std::string_view id) const {
  if (id.empty()) return false;
  for (const auto& [n, i] : ids) {
    // The first name with this id, as NameOf gives it, without a copy.
    if (i == id) {
      return std::find(kAchievementNames.begin(), kAchievementNames.end(), n) !=
             kAchievementNames.end();
    }
  }
  return false;
}

// The empty id is ruled out first; in ShowLeaderboardUI it stands for every leaderboard, not for
// one.
bool GamesServiceSettings::IsLeaderboard(std::string_view id) const {
  return !id.empty() && NameOf(id) == kLeaderboardName;
}

// `ids` stays empty too, so Id and NameOf give "" and no id counts as an achievement or
// leaderboard.
GamesServiceSettings GamesServiceSettings::Unusable() {
  GamesServiceSettings s;
  s.usable = false;
  return s;
}

GamesServiceSettings GamesServiceSettings::FromJson(std::string_view text,
                                                    std::string_view source) {
  const std::string unusable = "; the games service is unavailable in this run";
  // Quietly: the one warning below says what went wrong.
  if (Json::NestsDeeperThan(text, Json::kMaxDepth)) {
    engine::Log::Warning(std::string(source) + ": nested too deeply" + unusable);
    return Unusable();
  }
  // The last argument turns exceptions off: malformed text comes back as a discarded value, tested
  // next.
  auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    engine::Log::Warning(std::string(source) + ": not a JSON object" + unusable);
    return Unusable();
  }
  GamesServiceSettings s;
  // On a problem `s` may already hold some ids or scripts, so it is dropped and a fresh Unusable()
  // returned.
  if (const std::string problem = Read(root, s); !problem.empty()) {
    engine::Log::Warning(std::string(source) + ": " + problem + unusable);
    return Unusable();
  }
  return s;
}

// FromJson gives its own warning about bad contents, so the one below is only for text that
// couldn't be had. An empty `why` is worded as there being no settings.
GamesServiceSettings GamesServiceSettings::FromFile(const std::filesystem::path& file) {
  std::string why;
  if (auto text = engine::TextFile::TryRead(file.string(), kMaxSettingsBytes, why)) {
    return FromJson(*text, file.string());
  }
  engine::Log::Warning(file.string() + ": " +
                       (why.empty() ? std::string("no games-service settings") : why) +
                       "; the games service is unavailable in this run");
  return Unusable();
}

}  // namespace platform
