// Saved progress must survive the game being killed at any moment, and a damaged save or
// preference file must never cost the player a crash or the old bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay_player.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/log.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "screens/stage_button.h"
#include "stage/stage_manager.h"
#include "tests/play/stall_world.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

void WriteLine(int fd, const char* what, double value) {
  char line[64];
  const int n = std::snprintf(line, sizeof line, "%s %.17g\n", what, value);
  // One write per line: a pipe keeps writes this small whole.
  if (n > 0) (void)!::write(fd, line, static_cast<std::size_t>(n));
}

// While a player plays: where it tells the values about to be written to its wallets and
// diamonds, as "<what>~ <value>". A kill can land between a write and its report, and a
// spend leaves the stored value below the last one reported.
int g_pendingFd = -1;

// Changes made while a stage's outcome is held, or inside a store's group (a cloud copy's
// merge), are stored when it ends, so they are told then.
bool WritesHeld() {
  return GameDataManager::StageOutcomeOpen() || platform::SaveStore::Instance().grouping() ||
         platform::PreferenceStore::Instance().grouping();
}

// Lines "<what> <value>" written to the parent after the change is stored.
class ChangeReporter {
 public:
  explicit ChangeReporter(int fd) : _fd(fd) {}
  void Report(const char* what, double value) {
    if (WritesHeld()) {
      _held[what] = value;
      return;
    }
    WriteLine(_fd, what, value);
  }
  // After each frame: what was held is stored once the outcome or group has ended.
  void Flush() {
    if (WritesHeld()) return;
    for (const auto& [what, value] : _held) WriteLine(_fd, what.c_str(), value);
    _held.clear();
  }
  // The hub announces a wallet or diamond change after it is stored (or held). Each
  // episode keeps a wallet of its own, and the coin bar shows the selected one's.
  void OnWallet() {
    static constexpr const char* kWallets[] = {"wallet", "wallet2", "wallet3"};
    const int e = GameController::EpisodeSelectId;
    if (e >= 0 && e < GameDataManager::kEpisodeCount)
      Report(kWallets[e], GameDataManager::GetTotalGoldCollected(e));
  }
  void OnDiamond() { Report("diamond", GameDataManager::GetTotalDiamondCollected()); }

 private:
  int _fd;
  std::map<std::string, double> _held;
};

// The child: the autoplay player plays the stall (banking coins, winning stages) while
// saved progress is also changed every frame, until the child is killed.
[[noreturn]] void PlayUntilKilled(const fs::path& folder, int fd, std::uint64_t seed) {
  ChangeReporter reporter(fd);
  g_pendingFd = fd;
  EventManager::onUpdateTotalUICoinEvent.Add<&ChangeReporter::OnWallet>(&reporter);
  EventManager::onUpdateTotalUIDiamondEvent.Add<&ChangeReporter::OnDiamond>(&reporter);
  {
    play::StallWorld stall(seed, folder);
    app::BuildAutoplayPlayer(stall.world().engine(), stall.scene(), seed);
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    for (int frame = 0; frame < 64 * 600; ++frame) {
      stall.world().StepFrames(1);
      reporter.Flush();
      switch (rng() % 4) {
        case 0:
          GameDataManager::UpdateGold(static_cast<float>(1 + rng() % 50));
          break;
        case 1:
          GameDataManager::UpdateDiamond(1.0f, false);
          break;
        case 2:
          if (GameDataManager* data = GameDataManager::Instance.Get()) {
            data->_porridgeServe += 1.0f;
            data->SaveDataServePorridge();
            reporter.Report("serve", data->_porridgeServe);
          }
          break;
        default:
          GameDataManager::UpdateWinCount();
          reporter.Report("wins", GameDataManager::TotalWins);
          break;
      }
    }
  }
  ::_exit(0);
}

// The last value of each line's name, and where it came.
struct Reported {
  double value = 0.0;
  int line = 0;
};
std::map<std::string, Reported> LastReported(const std::string& text) {
  std::map<std::string, Reported> last;
  std::istringstream in(text);
  std::string what;
  double value = 0.0;
  for (int line = 0; in >> what >> value; ++line) last[what] = {value, line};
  return last;
}

bool HasAsideFile(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
  }
  return false;
}

// Forks a player, kills it `delay` after it started (or, while playing, after its first
// report: a busy machine may take long to start it), and returns everything it reported.
std::string PlayAndKill(const fs::path& folder, std::uint64_t seed, std::chrono::microseconds delay,
                        bool whilePlaying) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return {};
  }
  if (child == 0) {
    ::close(pipeFds[0]);
    PlayUntilKilled(folder, pipeFds[1], seed);
  }
  ::close(pipeFds[1]);
  std::string reported;
  char buf[4096];
  const auto started = std::chrono::steady_clock::now();
  const auto giveUp = started + std::chrono::seconds(60);
  auto deadline = whilePlaying ? giveUp : started + delay;
  // Keep the pipe drained while the child plays, so it never waits on a full pipe.
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{pipeFds[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) > 0) {
      const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
      if (n <= 0) break;
      if (reported.empty() && whilePlaying) deadline = std::chrono::steady_clock::now() + delay;
      reported.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) {
    reported.append(buf, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the player ended before it was killed";
  return reported;
}

class KilledWhilePlaying : public ::testing::TestWithParam<int> {};

// Ten kills in a row on one data folder: each new player starts from what the last one
// left. Every change a player reported must be in the stores, and they open cleanly.
TEST_P(KilledWhilePlaying, StoresOpenCleanlyWithEveryReportedChange) {
  TempFolder folder;
  std::mt19937 rng(static_cast<std::mt19937::result_type>(1000 + GetParam()));
  std::map<std::string, double> reported;
  for (int kill = 0; kill < 10; ++kill) {
    // Mostly while playing, now and then while the game starts (the first start writes
    // its defaults).
    const bool whilePlaying = kill % 4 != 0;
    const auto delay = std::chrono::microseconds(whilePlaying ? rng() % 400000 : rng() % 100000);
    const std::string text = PlayAndKill(folder.path(), rng(), delay, whilePlaying);
    const std::map<std::string, Reported> last = LastReported(text);
    for (const auto& [what, r] : last) {
      if (what.back() != '~') reported[what] = r.value;
    }

    engine::LogCapture log;
    platform::SaveStore save(folder.path());
    platform::PreferenceStore prefs(folder.path());
    ASSERT_FALSE(save.inMemoryOnly()) << "kill " << kill;
    ASSERT_FALSE(prefs.inMemoryOnly()) << "kill " << kill;
    EXPECT_FALSE(HasAsideFile(folder.path())) << "kill " << kill;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u)
        << "kill " << kill;
    const struct {
      const char* what;
      double stored;
    } checks[] = {
        {"wallet", save.Load<float>("TotalCoinCollect", 0.0f)},
        {"wallet2", save.Load<float>("TotalCoinCollect2", 0.0f)},
        {"wallet3", save.Load<float>("TotalCoinCollect3", 0.0f)},
        {"diamond", save.Load<float>("TotalDiamondCollect", 0.0f)},
        {"serve", save.Load<float>("PorridgeServe", 0.0f)},
        {"wins", static_cast<double>(prefs.GetInt("TotalGameWin", 0))},
    };
    for (const auto& c : checks) {
      const auto it = reported.find(c.what);
      if (it == reported.end()) continue;
      // The write the kill cut off from its report: a spend stores less than was reported.
      const auto told = last.find(c.what);
      const auto pending = last.find(std::string(c.what) + "~");
      if (pending != last.end() &&
          (told == last.end() || pending->second.line > told->second.line) &&
          c.stored == pending->second.value) {
        it->second = c.stored;
        continue;
      }
      // Otherwise values only grow; one more change may have been stored before the report.
      EXPECT_GE(c.stored, it->second) << c.what << ", kill " << kill;
    }
  }
  // The players did get to play: every kind of change was reported at least once.
  for (const char* what : {"wallet", "diamond", "serve", "wins"}) {
    EXPECT_TRUE(reported.count(what)) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(FiveRounds, KilledWhilePlaying, ::testing::Range(0, 5));

// ---- kills placed at the writes of a stage's outcome ---------------------------------------

// What the hook in the child is to do: die at the hit-th time the named point is reached,
// after telling the parent the progress before the outcome began and after it.
struct KillPlan {
  const char* point = nullptr;
  int hit = 0;
  int fd = -1;
  double wallet = 0.0;
  int stage = 0;
  int wins = 0;
};
KillPlan g_plan;

void TellProgress(const char* when) {
  const StageManager* stage = StageManager::Instance;
  char line[128];
  const int n = std::snprintf(line, sizeof line, "%s %.17g %d %d\n", when,
                              static_cast<double>(GameDataManager::GetTotalGoldCollected()),
                              stage ? stage->_curStage : -1, GameDataManager::TotalWins);
  if (n > 0) (void)!::write(g_plan.fd, line, static_cast<std::size_t>(n));
}

}  // namespace

// This test program's fault hook (the game itself has none).
extern "C" void pulzen_fault_point(const char* name) {
  if (g_pendingFd >= 0) {
    static constexpr const char* kPending[] = {"wallet~", "wallet2~", "wallet3~"};
    if (std::strcmp(name, "wallets: writing") == 0) {
      for (int e = 0; e < GameDataManager::kEpisodeCount; ++e)
        WriteLine(g_pendingFd, kPending[e], GameDataManager::GetTotalGoldCollected(e));
    } else if (std::strcmp(name, "diamonds: writing") == 0) {
      WriteLine(g_pendingFd, "diamond~", GameDataManager::GetTotalDiamondCollected());
    }
  }
  if (g_plan.point == nullptr) return;
  if (std::strcmp(name, "stage outcome: begun") == 0) TellProgress("before");
  if (std::strcmp(name, g_plan.point) == 0 && --g_plan.hit == 0) {
    TellProgress("after");
    ::raise(SIGKILL);
  }
}

namespace {

struct Progress {
  double wallet = -1.0;
  int stage = -1;
  int wins = -1;
  bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Progress& p) {
  return os << "wallet " << p.wallet << ", stage " << p.stage << ", wins " << p.wins;
}

struct PointCase {
  const char* point;
  bool visible;  // the outcome is seen in full at the next start (else not at all)
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.point; }

class KilledAtAnOutcomeWrite : public ::testing::TestWithParam<PointCase> {};

// The autoplay player wins stages; the child dies at one of the writes of a stage's outcome.
// The next start shows the progress of before the outcome or of after it, never a mix: the
// coins banked without the stage number and win count, or those without the coins.
TEST_P(KilledAtAnOutcomeWrite, LeavesAllOfTheOutcomeOrNone) {
  for (int hit : {1, 2}) {
    SCOPED_TRACE(::testing::Message() << "hit " << hit);
    TempFolder folder;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      g_plan = KillPlan{GetParam().point, hit, pipeFds[1]};
      {
        play::StallWorld stall(7, folder.path());
        app::BuildAutoplayPlayer(stall.world().engine(), stall.scene(), 7);
        for (int frame = 0; frame < 64 * 1800; ++frame) stall.world().StepFrames(1);
      }
      ::_exit(0);  // never got there: the parent sees it ended unkilled
    }
    ::close(pipeFds[1]);
    std::string told;
    char buf[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) {
      told.append(buf, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the player never reached " << GetParam().point;

    // The last "before" and "after" lines the child told.
    Progress before, after;
    std::istringstream lines(told);
    for (std::string when; lines >> when;) {
      Progress p;
      lines >> p.wallet >> p.stage >> p.wins;
      (when == "before" ? before : after) = p;
    }
    ASSERT_NE(after.stage, -1) << told;
    ASSERT_NE(before, after) << "the outcome changed nothing";

    engine::LogCapture log;
    play::StallWorld restart(7, folder.path());
    restart.world().StepFrames(1);  // the stage manager reads the stage number in Start
    const Progress found{static_cast<double>(GameDataManager::GetTotalGoldCollected()),
                         StageManager::Instance->_curStage, GameDataManager::TotalWins};
    const Progress& expected = GetParam().visible ? after : before;
    EXPECT_EQ(found, expected);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
    // The stage path opens at the stage after the last win that reached the stores.
    ASSERT_TRUE(restart.OpenStagePath());
    const engine::GameObject* current = restart.CurrentStageButton();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetComponent<StageButton>()->_id + 1, expected.stage);
  }
}

INSTANTIATE_TEST_SUITE_P(Points, KilledAtAnOutcomeWrite,
                         ::testing::Values(PointCase{"stage outcome: held", false},
                                           PointCase{"stage outcome: saved progress written", true},
                                           PointCase{"stage outcome: preferences written", true}),
                         [](const auto& info) {
                           std::string name = info.param.point;
                           name = name.substr(name.find(':') + 2);
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

// A second copy of the game on the same data folder (a window and a headless run) shows the
// saved progress, says once that it saves nothing, and never writes over the first copy.
TEST(SecondCopyOfTheGame, ShowsTheProgressAndWritesNothing) {
  TempFolder folder;
  {
    play::StallWorld first(1, folder.path());
    GameDataManager::UpdateGold(500.0f);
    GameDataManager::UpdateWinCount();
  }
  // The first copy, still running, holds the folder.
  const int held = ::open((folder / platform::DataFolder::kLockFileName).c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  {
    engine::LogCapture log;
    play::StallWorld second(1, folder.path());
    EXPECT_EQ(GameDataManager::GetTotalGoldCollected(0), 500.0f);
    EXPECT_EQ(GameDataManager::TotalWins, 1);
    GameDataManager::UpdateGold(100.0f);
    GameDataManager::UpdateWinCount();
    second.Shutdown();
    EXPECT_EQ(log.CountContaining("Another copy of the game"), 1u);
  }
  ::close(held);
  play::StallWorld next(1, folder.path());
  EXPECT_EQ(GameDataManager::GetTotalGoldCollected(0), 500.0f);
  EXPECT_EQ(GameDataManager::TotalWins, 1);
}

struct Damage {
  const char* name;
  const char* file;
  bool truncate;  // else overwrite with garbage
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedStoreFile : public ::testing::TestWithParam<Damage> {};

// The game starts with defaults for the damaged store, keeps the other store's values,
// and leaves the damaged bytes in a file of their own.
TEST_P(DamagedStoreFile, GameStartsWithDefaultsAndKeepsTheOldFile) {
  const Damage& damage = GetParam();
  TempFolder folder;
  {
    play::StallWorld stall(1, folder.path());
    GameDataManager::UpdateGold(500.0f);
    GameDataManager::UpdateWinCount();
  }
  const fs::path file = folder / damage.file;
  const std::string good = ReadBytes(file);
  ASSERT_GT(good.size(), 100u);
  const std::string bad =
      damage.truncate ? good.substr(0, good.size() / 3) : std::string(4096, '\x5a');
  WriteBytes(file, bad);

  engine::LogCapture log;
  play::StallWorld stall(1, folder.path());
  const bool saveDamaged = std::string(damage.file) == platform::SaveStore::kFileName;
  EXPECT_EQ(GameDataManager::GetTotalGoldCollected(0), saveDamaged ? 0.0f : 500.0f);
  EXPECT_EQ(GameDataManager::TotalWins, saveDamaged ? 1 : 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "starting with defaults"));
  // The fresh store holds the defaults of a first start.
  EXPECT_EQ(platform::SaveStore::Instance().Load<int>("EpisodeUnlock_001", 0), 1);
  EXPECT_FALSE(platform::SaveStore::Instance().inMemoryOnly());
  EXPECT_FALSE(platform::PreferenceStore::Instance().inMemoryOnly());

  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(std::string(damage.file) + ".corrupt-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm")) {
      aside.push_back(entry.path());
    }
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), bad);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreFile,
    ::testing::Values(Damage{"SaveTruncated", platform::SaveStore::kFileName, true},
                      Damage{"SaveGarbage", platform::SaveStore::kFileName, false},
                      Damage{"PrefsTruncated", platform::PreferenceStore::kFileName, true},
                      Damage{"PrefsGarbage", platform::PreferenceStore::kFileName, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
