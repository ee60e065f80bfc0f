#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/saved_game.h"

namespace platform {

// What the game asks of the games service: sign-in, achievements, a leaderboard and saved
// games. Results come later, on the thread the service delivers on (the local service:
// its settings say), never inside the call. Calls come from the main thread.
class GamesService {
 public:
  using SignInCallback = std::function<void(bool signedIn)>;
  using ReportCallback = std::function<void(bool accepted)>;
  using OpenCallback = std::function<void(SavedGameStatus, SavedGameMetadata)>;
  using ReadCallback = std::function<void(SavedGameStatus, std::vector<std::uint8_t>)>;
  using CommitCallback = std::function<void(SavedGameStatus, SavedGameMetadata)>;

  // The local service over the cloud folder (LocalGamesService::Shared()).
  static GamesService& Instance();

  virtual ~GamesService() = default;

  // Sign-in. The platform is activated before the first authentication (again is harmless).
  virtual void Activate() = 0;
  virtual void Authenticate(SignInCallback onDone) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual void SignOut() = 0;

  // Achievements: progress in percent; 100 unlocks. False when signed out or unknown.
  virtual void ReportProgress(std::string_view achievementId, double progress,
                              ReportCallback onDone) = 0;
  virtual void ShowAchievementsUI() = 0;

  // Leaderboards: the best score is kept. An empty id shows every leaderboard.
  virtual void ReportScore(std::int64_t score, std::string_view leaderboardId,
                           ReportCallback onDone) = 0;
  virtual void ShowLeaderboardUI(std::string leaderboardId) = 0;

  // Saved games: names of letters, digits and "_"; data up to kMaxSavedGameBytes. Opening a
  // game never committed gives version 0 and no bytes.
  static constexpr std::size_t kMaxSavedGameBytes = 64 * 1024;
  static constexpr std::size_t kMaxNameLength = 100;
  static bool IsValidName(std::string_view name);

  virtual void OpenWithAutomaticConflictResolution(std::string name, DataSource source,
                                                   ConflictResolutionStrategy strategy,
                                                   OpenCallback onOpened) = 0;
  virtual void ReadBinaryData(const SavedGameMetadata& game, ReadCallback onRead) = 0;
  // A commit on a version older than the stored one is a conflict: the copy with the longer
  // played time stays, the new one on a tie. The callback gets the game as stored after it.
  // The bytes are copied in the call.
  virtual void CommitUpdate(const SavedGameMetadata& game, SavedGameMetadataUpdate update,
                            std::span<const std::uint8_t> data, CommitCallback onCommitted) = 0;
};

}  // namespace platform
