#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/saved_game.h"

namespace platform {

enum class GamesCallbackThread { Main, Worker };

// Settings of the local games service (data/settings/games_service.json):
// { "ids": { "served_dish_10": "<18 characters>", ..., "ending": "...", "leaderboard": "..." },
//   "simulation": { "sign_in": "success" | "failure",
//                   "open" | "read" | "commit": "success" | "timeout" | "internal_error" |
//                                               "not_authenticated" | "bad_input",
//                   "conflict": false, "delay_seconds": 0.0, "callback_thread": "main" | "worker",
//                   "lock_wait_seconds": 2.0 } }
// An outcome may also be a list: the calls take its entries in turn, the last one repeating.
// A commit under "conflict" meets a newer copy than the one it opened, as when another
// device saved in between.
struct GamesServiceSettings {
  // The names of the ids: seven achievements, then the leaderboard.
  static constexpr std::array<std::string_view, 7> kAchievementNames = {
      "served_dish_10",   "served_dish_50",   "served_dish_100", "served_dish_500",
      "served_dish_1000", "served_dish_2000", "ending"};
  static constexpr std::string_view kLeaderboardName = "leaderboard";
  static constexpr std::size_t kIdLength = 18;

  // False when the file was missing or damaged: every call answers unavailable.
  bool usable = true;
  std::vector<std::pair<std::string, std::string>> ids;  // name, id

  std::vector<bool> signIn = {true};
  std::vector<SavedGameStatus> open = {SavedGameStatus::Success};
  std::vector<SavedGameStatus> read = {SavedGameStatus::Success};
  std::vector<SavedGameStatus> commit = {SavedGameStatus::Success};
  bool conflict = false;
  double delaySeconds = 0.0;  // real time before a result arrives
  GamesCallbackThread callbackThread = GamesCallbackThread::Main;
  double lockWaitSeconds = 2.0;  // how long a request waits for the cloud folder's lock

  // Where and when results arrive; unusable settings answer on the main thread at once.
  struct Delivery {
    double delaySeconds = 0.0;
    bool onWorker = false;
    double lockWaitSeconds = 2.0;
  };
  Delivery delivery() const;

  // The id of a name, empty when unknown.
  std::string Id(std::string_view name) const;
  // The name of an id, empty when unknown.
  std::string NameOf(std::string_view id) const;
  bool IsAchievement(std::string_view id) const;
  bool IsLeaderboard(std::string_view id) const;

  // Settings that answer unavailable to every call.
  static GamesServiceSettings Unusable();
  // A file with every id and a well-formed simulation block; otherwise one warning and
  // Unusable(). Missing simulation entries keep their defaults.
  static GamesServiceSettings FromJson(std::string_view text, std::string_view source);
  static GamesServiceSettings FromFile(const std::filesystem::path& file);
};

}  // namespace platform
