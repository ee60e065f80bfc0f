#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/callback_worker.h"
#include "platform/games_service.h"
#include "platform/games_service_settings.h"

namespace platform {

enum class GamesEventKind {
  Activated,
  SignedIn,
  SignInFailed,
  SignedOut,
  AchievementReported,
  AchievementUnlocked,
  ReportRefused,
  AchievementsShown,
  ScoreReported,
  LeaderboardShown,
  ShowRefused,
  Opened,
  OpenFailed,
  Read,
  ReadFailed,
  Committed,
  CommitFailed,
  ConflictSettled,
  DamagedFileSetAside,
};
struct GamesEvent {
  GamesEventKind kind;
  std::string subject;  // achievement or leaderboard id, saved-game name, file
  SavedGameStatus status = SavedGameStatus::Success;
};

// One achievement as the service's own screen lists it.
struct AchievementState {
  std::string name;  // the settings' name
  std::string id;
  double progress = 0.0;  // percent
  bool unlocked = false;
};

// The games service simulated over a cloud folder, so that a second device is a second data
// folder sharing that folder:
//   <folder>/saved_games/<name>.save   one versioned file per saved game
//   <folder>/achievements.json         progress and unlocks by id
//   <folder>/leaderboards.json         the best score by id
// Every file is written to a temporary file and renamed under the folder's lock; a damaged
// one is set aside (renamed, never deleted) and read as absent. Sign-in belongs to the run.
// Outcomes, conflicts, delay and delivery thread come from the settings.
class LocalGamesService : public GamesService {
 public:
  struct State;  // shared with results still on their way

  // The shared service: settings from DataFolder::Content()/settings/games_service.json, the
  // cloud folder set by UseCloudFolder or else "cloud" in the current data folder.
  static LocalGamesService& Shared();
  // The runner's cloud folder; an empty path goes back to the data folder's.
  static void UseCloudFolder(std::filesystem::path folder);
  static std::filesystem::path DefaultFolder();

  LocalGamesService(GamesServiceSettings settings, std::filesystem::path folder);
  ~LocalGamesService() override;  // results not yet delivered are dropped

  // Told of every event as it is recorded, on the thread that records it (a worker's
  // results on the worker); an empty one removes it.
  using Listener = std::function<void(const GamesEvent&)>;

  void SetSettings(GamesServiceSettings settings);
  // A new run of the game: these settings, nobody signed in, the platform not activated,
  // the script from its start and the record empty. Results still on their way from the
  // last run arrive as usual.
  void StartRun(GamesServiceSettings settings);
  void SetListener(Listener listener);
  GamesServiceSettings settings() const;
  // The name of an achievement or leaderboard id into `name` (empty when unknown), without a
  // copy of the settings: a caller that keeps `name` makes nothing once it has room.
  void NameOf(std::string_view id, std::string& name) const;
  void SetFolder(std::filesystem::path folder);
  std::filesystem::path folder() const;

  void Activate() override;
  void Authenticate(SignInCallback onDone) override;
  bool IsAuthenticated() const override;
  void SignOut() override;
  void ReportProgress(std::string_view achievementId, double progress,
                      ReportCallback onDone) override;
  void ShowAchievementsUI() override;
  void ReportScore(std::int64_t score, std::string_view leaderboardId,
                   ReportCallback onDone) override;
  void ShowLeaderboardUI(std::string leaderboardId) override;
  void OpenWithAutomaticConflictResolution(std::string name, DataSource source,
                                           ConflictResolutionStrategy strategy,
                                           OpenCallback onOpened) override;
  void ReadBinaryData(const SavedGameMetadata& game, ReadCallback onRead) override;
  void CommitUpdate(const SavedGameMetadata& game, SavedGameMetadataUpdate update,
                    std::span<const std::uint8_t> data, CommitCallback onCommitted) override;

  // The service's own screens: called on the caller's thread with "achievements" or the
  // leaderboard id ("" for all) when one is shown.
  void SetScreenHandler(std::function<void(const std::string& screen)> handler);
  // The seven achievements as stored in the cloud folder (the achievements screen).
  std::vector<AchievementState> Achievements() const;

  std::vector<GamesEvent> events() const;
  std::size_t Count(GamesEventKind kind) const;
  void ClearEvents();
  // Blocks until every result due on the worker has been delivered or handed to the main
  // thread (tests; never from a callback).
  void WaitIdle();
  // Blocks until every file write asked for so far is done (quitting: the process may end
  // right after). Results on their way are not waited for.
  void FinishWrites();
  // The same for the shared service, if it was ever made.
  static void FinishSharedWrites();

 private:
  std::shared_ptr<State> state_;
  CallbackWorker worker_;  // after state_: stops before the state goes
};

}  // namespace platform
