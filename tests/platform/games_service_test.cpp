/*
 * Exercises LocalGamesService, which keeps saved games, achievements and leaderboard scores in a
 * folder that plays the cloud; two Device objects over one folder act as two devices. Results are
 * handed to MainThreadDispatcher, so the Device helpers make a call, run one frame and then return
 * what the callback received. The threaded tests instead let callbacks run on the service's worker
 * and wait with WaitIdle. Saved games follow the order sign in, open, read or commit, and a commit
 * closes the opened game. Settings texts script failures, delays and conflicts, and an fsync
 * replacement counts syncs of one watched folder.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "platform/data_folder.h"
#include "platform/folder_lock.h"
#include "platform/local_games_service.h"
#include "platform/main_thread_dispatcher.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

// Syncs of one folder (by its inode) made anywhere in this program: a rename is durable once
// its folder is synced.
std::atomic<ino_t> g_watchedFolder{0};
// Atomic because fsync may be called from a service's worker thread while the test reads the count
// on the main one.
std::atomic<int> g_watchedFolderSyncs{0};

}  // namespace
}  // namespace platform

// A definition in the program itself is found before the C library's, so calls made by the service
// land here as well. The call is counted if it concerns the watched folder and is then passed on,
// so files are still really synced.
extern "C" int fsync(int fd) {
  using Sync = int (*)(int);
  // RTLD_NEXT looks up the next definition after this one, the C library's; calling fsync by name
  // would recurse without end. The static is looked up once, and C++ guards that against two
  // threads arriving together.
  static const Sync real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
  struct stat st {};
  // Syncs of ordinary files are passed on uncounted, since the question is whether the folder
  // entry made by a rename was synced. A watched inode of 0 is the idle state.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_ino == platform::g_watchedFolder) {
    ++platform::g_watchedFolderSyncs;
  }
  // If the lookup failed, callers are told that the sync failed, so they don't take the data for
  // stored.
  return real != nullptr ? real(fd) : -1;
}

namespace platform {
namespace {

using std::chrono::milliseconds;

// These must match the texts in IdsJson. Each has 18 characters, the length that ids need; the
// ShortId settings case cuts one down to 10 and is refused.
constexpr const char* kServed10 = "TESTSERVED00000010";
constexpr const char* kEnding = "TESTENDING00000001";
constexpr const char* kBoard = "TESTBOARD000000001";

// Returns one member of an object without the surrounding braces, so callers can join it with a
// "simulation" member of their choice.
std::string IdsJson() {
  return R"("ids": {"served_dish_10": "TESTSERVED00000010", "served_dish_50": "TESTSERVED00000050",
    "served_dish_100": "TESTSERVED00000100", "served_dish_500": "TESTSERVED00000500",
    "served_dish_1000": "TESTSERVED00001000", "served_dish_2000": "TESTSERVED00002000",
    "ending": "TESTENDING00000001", "leaderboard": "TESTBOARD000000001"})";
}

// The argument is pasted in as a raw JSON value, for example {"conflict": true}. The default {}
// scripts nothing, so calls succeed by their own merits.
GamesServiceSettings Settings(const std::string& simulation = "{}") {
  engine::LogCapture quiet;
  auto s = GamesServiceSettings::FromJson(
      "{" + IdsJson() + R"(, "simulation": )" + simulation + "}", "test settings");
  // A mistyped simulation would make every later call answer Unavailable, far from its cause, so
  // it is reported here together with its text.
  EXPECT_TRUE(s.usable) << simulation;
  return s;
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string Text(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

// The status starts as Success, so it means something only once called is true. The Device helpers
// check that before they return a result.
struct Result {
  bool called = false;
  SavedGameStatus status = SavedGameStatus::Success;
  SavedGameMetadata game;
  std::string bytes;
};

// One device: a service over the shared cloud folder, its results taken a frame later.
class Device {
 public:
  // The cloud folder need not exist yet: the service makes its folders when it first writes.
  Device(const std::filesystem::path& cloud, GamesServiceSettings settings = Settings())
      : service(std::move(settings), cloud) {}

  // Drains the one dispatcher that all devices share, so a frame delivers the results of every
  // device. While the dispatcher waits for unfinished work, one frame is enough to get the result
  // of a call just made.
  static void NextFrame() { MainThreadDispatcher::Instance().Drain(); }

  // Activates first, since a sign-in without activation is refused. Calling this again on the same
  // device is allowed, and Round does so to take the next step of a sign-in script.
  bool SignIn() {
    service.Activate();
    bool result = false;
    bool called = false;
    service.Authenticate([&](bool ok) {
      called = true;
      result = ok;
    });
    EXPECT_FALSE(called);  // never inside the call
    // The callback writes to locals by reference, so the frame has to run before this function
    // returns. The other helpers follow the same pattern.
    NextFrame();
    EXPECT_TRUE(called);
    return result;
  }

  Result Open(const std::string& name = "gamedata000") {
    Result r;
    service.OpenWithAutomaticConflictResolution(name, DataSource::ReadCacheOrNetwork,
                                                ConflictResolutionStrategy::UseLongestPlaytime,
                                                [&](SavedGameStatus s, SavedGameMetadata g) {
                                                  r = {true, s, std::move(g), {}};
                                                });
    EXPECT_FALSE(r.called);
    NextFrame();
    EXPECT_TRUE(r.called);
    return r;
  }

  Result Read(const SavedGameMetadata& game) {
    Result r;
    service.ReadBinaryData(game, [&](SavedGameStatus s, std::vector<std::uint8_t> b) {
      r = {true, s, {}, Text(b)};
    });
    NextFrame();
    EXPECT_TRUE(r.called);
    return r;
  }

  // The game must come from an Open that hasn't been committed since. With the default update the
  // stored played time and description carry over.
  Result Commit(const SavedGameMetadata& game, const std::string& bytes,
                SavedGameMetadataUpdate update = {}) {
    Result r;
    service.CommitUpdate(game, std::move(update), Bytes(bytes),
                         [&](SavedGameStatus s, SavedGameMetadata g) {
                           r = {true, s, std::move(g), {}};
                         });
    NextFrame();
    EXPECT_TRUE(r.called);
    return r;
  }

  // Open, read: what another device finds.
  std::string Load(const std::string& name = "gamedata000") {
    // Opening anew gives the version now in the folder, including what another device wrote after
    // this one last looked.
    Result opened = Open(name);
    EXPECT_EQ(opened.status, SavedGameStatus::Success);
    return Read(opened.game).bytes;
  }

  // A callback that never came also yields false, so a true result proves both delivery and
  // acceptance.
  bool Report(const std::string& id, double progress) {
    bool accepted = false;
    service.ReportProgress(id, progress, [&](bool ok) { accepted = ok; });
    NextFrame();
    return accepted;
  }

  LocalGamesService service;
};

class GamesServiceTest : public ::testing::Test {
 protected:
  // The dispatcher outlives each test, so a result left over from one test would otherwise run in
  // the next, on objects that are gone.
  void SetUp() override { MainThreadDispatcher::Instance().Clear(); }
  void TearDown() override {
    MainThreadDispatcher::Instance().Clear();
    // One test turns waiting off. Restoring it here also covers the case where a failed assertion
    // leaves that test early.
    MainThreadDispatcher::Instance().SetWaitForUnfinished(true);
  }

  std::filesystem::path cloud() const { return temp.path() / "cloud"; }
  std::filesystem::path gameFile() const { return cloud() / "saved_games" / "gamedata000.save"; }
  // Lists what the service moved out of the way, known by ".damaged-" in the name. Both folders
  // are searched because tables lie in the cloud folder itself and saved games one level below.
  std::vector<std::filesystem::path> SetAside() const {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& dir : {cloud(), cloud() / "saved_games"}) {
      // A folder that doesn't exist sets the error code and ends its loop with no entries, where
      // the form without an error code would throw. Opening the next folder sets the code afresh.
      for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end;
           it.increment(ec)) {
        if (it->path().filename().string().find(".damaged-") != std::string::npos) {
          out.push_back(it->path());
        }
      }
    }
    return out;
  }

  TempFolder temp;
  engine::LogCapture log;
};

// Follows one saved game through versions 0, 1 and 2: opened new on the first device, written
// there, read and rewritten on the second, and read back on the first.
TEST_F(GamesServiceTest, SavedGameVersionsTravelToASecondDevice) {
  Device first(cloud());
  ASSERT_TRUE(first.SignIn());
  Result fresh = first.Open();
  ASSERT_EQ(fresh.status, SavedGameStatus::Success);
  // Version 0 marks a game that has no stored file yet. The first commit makes it 1, and each
  // commit that is written adds one.
  EXPECT_EQ(fresh.game.version, 0u);
  EXPECT_TRUE(fresh.game.isOpen);
  EXPECT_EQ(first.Read(fresh.game).bytes, "");  // never written: empty

  SavedGameMetadataUpdate update;
  update.playedTime = milliseconds(4000);
  update.description = "Stage 12";
  Result saved = first.Commit(fresh.game, "SAVE|1", update);
  ASSERT_EQ(saved.status, SavedGameStatus::Success);
  EXPECT_EQ(saved.game.version, 1u);
  EXPECT_FALSE(saved.game.isOpen);
  EXPECT_EQ(first.Read(saved.game).status, SavedGameStatus::BadInput);  // committed: closed

  Device second(cloud());
  ASSERT_TRUE(second.SignIn());
  Result there = second.Open();
  EXPECT_EQ(there.game.version, 1u);
  EXPECT_EQ(there.game.playedTime, milliseconds(4000));
  EXPECT_EQ(there.game.description, "Stage 12");
  EXPECT_EQ(second.Read(there.game).bytes, "SAVE|1");
  // An empty update keeps the opened metadata.
  Result again = second.Commit(there.game, "SAVE|2");
  EXPECT_EQ(again.game.version, 2u);
  EXPECT_EQ(again.game.playedTime, milliseconds(4000));
  // The first device last saw version 1, so this shows that opening reads the folder again and not
  // a remembered copy.
  EXPECT_EQ(first.Load(), "SAVE|2");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

// The first line of a saved game is the header as the JSON library dumps it, whatever the
// description holds (quotes, control characters, other scripts, bytes that aren't UTF-8),
// and what was written reads back on another device.
TEST_F(GamesServiceTest, TheHeaderLineIsTheLibrarysDumpOfTheMetadata) {
  // Covers the texts that a hand-built header could get wrong: an empty one, a long one, quotes
  // and backslashes, control characters, letters of several bytes, and bytes that form no valid
  // UTF-8.
  const std::vector<std::string> descriptions = {"",
                                                 "Stage 12",
                                                 std::string(300, 'd'),
                                                 "say \"hi\" \\ back",
                                                 "tab\tline\nbell\x07",
                                                 "caf\xc3\xa9 \xe6\x97\xa5",
                                                 "broken \xff\xfe end"};
  Device first(cloud());
  ASSERT_TRUE(first.SignIn());
  Device second(cloud());
  ASSERT_TRUE(second.SignIn());
  SavedGameMetadata open = first.Open().game;
  for (std::size_t i = 0; i < descriptions.size(); ++i) {
    SavedGameMetadataUpdate update;
    // The times run 7, 1007, 2007 and so on, so a header left over from an earlier round can't
    // pass for the new one.
    update.playedTime = milliseconds(1000 * static_cast<std::int64_t>(i) + 7);
    update.description = descriptions[i];
    // Built by appending: g++ 12 at -O3 misreads `"..." + std::string` as an overlapping copy.
    std::string data = "SAVE|";
    // The data has a line break of its own. For the first round it is "SAVE|0", a newline and one
    // control byte, 8 bytes in all, so a reader must split at the first newline and take the rest
    // by length.
    data.append(std::to_string(i)).append("\n\x01");
    Result saved = first.Commit(open, data, update);
    ASSERT_EQ(saved.status, SavedGameStatus::Success) << i;
    const std::string bytes = ReadBytes(gameFile());
    // Line breaks inside the description are escaped in JSON, so the first raw newline is the end
    // of the header.
    const auto newline = bytes.find('\n');
    ASSERT_NE(newline, std::string::npos) << i;
    // The library keeps object keys sorted, so the order written here doesn't matter. It dumps
    // them as description, modified_ms, played_time_ms, size, version.
    const nlohmann::json expected = {{"version", saved.game.version},
                                     {"played_time_ms", update.playedTime->count()},
                                     {"description", descriptions[i]},
                                     {"modified_ms", saved.game.lastModifiedMs},
                                     {"size", data.size()}};
    // The replace handler turns invalid UTF-8 into the replacement character; with the default
    // handler dump would throw on the last description.
    EXPECT_EQ(bytes.substr(0, newline),
              expected.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        << i;
    EXPECT_EQ(bytes.substr(newline + 1), data) << i;

    Result there = second.Open();
    EXPECT_EQ(there.game.version, saved.game.version) << i;
    EXPECT_EQ(there.game.playedTime, *update.playedTime) << i;
    // Compared with the header and not with the original text, because the invalid bytes of the
    // last description come back as replacement characters.
    EXPECT_EQ(there.game.description,
              nlohmann::json::parse(bytes.substr(0, newline))["description"])
        << i;
    EXPECT_EQ(second.Read(there.game).bytes, data) << i;
    // The commit closed the game, so the next round needs a newly opened one, which also starts
    // from the version just stored.
    open = first.Open().game;
  }
  // A header laid out otherwise (another writer's key order, spaces) still reads.
  WriteBytes(gameFile(),
             "{ \"version\": 3, \"size\": 2, \"played_time_ms\": 5, "
             "\"description\": \"x\", \"modified_ms\": 9 }\nab");
  Result other = second.Open();
  // The version is taken from the file as it stands, although it doesn't follow on from the
  // commits above. The size of 2 matches "ab".
  EXPECT_EQ(other.game.version, 3u);
  EXPECT_EQ(other.game.playedTime, milliseconds(5));
  EXPECT_EQ(other.game.description, "x");
  EXPECT_EQ(second.Read(other.game).bytes, "ab");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

struct ConflictCase {
  const char* name;
  bool forced;  // the settings' conflict, else a real one: both devices opened the same version
  // Played times in milliseconds. The larger one decides which copy stays; on equal times the
  // incoming one does.
  int storedPlayed;
  int incomingPlayed;
  bool incomingStays;
};

class GamesServiceConflict : public GamesServiceTest,
                             public ::testing::WithParamInterface<ConflictCase> {};

// Both ways into a conflict must end alike. In StoredLonger, 9000 against 5000 keeps "theirs" at
// version 1; in IncomingLonger, 5000 against 9000 stores "mine" as version 2.
TEST_P(GamesServiceConflict, TheLongerPlayedCopyStaysTiesToTheNewest) {
  const auto& c = GetParam();
  // The forced conflict is set for this device alone, so the other one's commit below goes through
  // as an ordinary write.
  Device mine(cloud(), Settings(c.forced ? R"({"conflict": true})" : "{}"));
  Device theirs(cloud());
  ASSERT_TRUE(mine.SignIn() && theirs.SignIn());
  Result mineOpened;
  // This game is opened at version 0. The other device then stores version 1, so the later commit
  // rests on a version that is no longer the current one.
  if (!c.forced) mineOpened = mine.Open();  // before the other device saves: goes stale
  SavedGameMetadataUpdate played;
  played.playedTime = milliseconds(c.storedPlayed);
  ASSERT_EQ(theirs.Commit(theirs.Open().game, "theirs", played).game.version, 1u);
  if (c.forced) mineOpened = mine.Open();  // up to date; the settings force the conflict

  played.playedTime = milliseconds(c.incomingPlayed);
  Result committed = mine.Commit(mineOpened.game, "mine", played);
  // Losing the conflict is still a success. The caller learns of it from the returned game, which
  // describes the copy that stayed and not the one it sent.
  EXPECT_EQ(committed.status, SavedGameStatus::Success);
  EXPECT_EQ(mine.service.Count(GamesEventKind::ConflictSettled), 1u);
  EXPECT_EQ(theirs.Load(), c.incomingStays ? "mine" : "theirs");
  // A losing commit writes nothing, so the version stays at 1; a winning one is stored on top of
  // it as 2.
  EXPECT_EQ(committed.game.version, c.incomingStays ? 2u : 1u);
  EXPECT_EQ(committed.game.playedTime,
            milliseconds(c.incomingStays ? c.incomingPlayed : c.storedPlayed));
}

INSTANTIATE_TEST_SUITE_P(Cases, GamesServiceConflict,
                         ::testing::Values(ConflictCase{"StoredLonger", false, 9000, 5000, false},
                                           ConflictCase{"IncomingLonger", false, 5000, 9000, true},
                                           ConflictCase{"Tie", false, 5000, 5000, true},
                                           ConflictCase{"ForcedStoredLonger", true, 9000, 0, false},
                                           ConflictCase{"ForcedTie", true, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Names become file names, so letters, digits and the underscore pass while dots, slashes, dashes,
// spaces and accented letters are refused. Name length and data size are each tried exactly at the
// limit and one past it.
TEST_F(GamesServiceTest, NamesAndSizeAreChecked) {
  Device device(cloud());
  ASSERT_TRUE(device.SignIn());
  const std::string longest(GamesService::kMaxNameLength, 'a');
  for (const std::string& bad : std::vector<std::string>{"", "a b", "../x", "x/y", "a.save",
                                                         "na\xc3\xafve", "a-b", longest + "a"}) {
    EXPECT_EQ(device.Open(bad).status, SavedGameStatus::BadInput) << bad;
  }
  EXPECT_EQ(device.Open(longest).status, SavedGameStatus::Success);
  EXPECT_EQ(device.Open("Game_01").status, SavedGameStatus::Success);

  Result opened = device.Open();
  const std::string full(GamesService::kMaxSavedGameBytes, 'x');
  // The size is checked before anything is written, so no file appears. The refused commit also
  // leaves the game open, and the same handle is used again two lines below.
  EXPECT_EQ(device.Commit(opened.game, full + "x").status, SavedGameStatus::BadInput);
  EXPECT_FALSE(std::filesystem::exists(gameFile()));
  EXPECT_EQ(device.Commit(opened.game, full).status, SavedGameStatus::Success);
  EXPECT_EQ(device.Load(), full);
  SavedGameMetadata forged = device.Open().game;
  // Metadata is a plain value that a caller can change after opening, so Commit has to check the
  // name again itself. Otherwise this one would lead out of the saved games folder.
  forged.name = "../escape";
  EXPECT_EQ(device.Commit(forged, "x").status, SavedGameStatus::BadInput);
}

struct DamageCase {
  const char* name;
  // Runs after one good commit, so the folder and a valid file at version 1 are there to be
  // spoiled.
  std::function<void(const std::filesystem::path&)> damage;  // done to the saved game's file
};

class GamesServiceDamage : public GamesServiceTest,
                           public ::testing::WithParamInterface<DamageCase> {};

// Whatever stands in place of a saved game is renamed, the game opens as if new, and play can go
// on. The player loses no bytes, since the old entry stays beside the new file.
TEST_P(GamesServiceDamage, IsSetAsideNeverDeletedAndReadsAsNew) {
  Device device(cloud());
  ASSERT_TRUE(device.SignIn());
  ASSERT_EQ(device.Commit(device.Open().game, "SAVE|good").status, SavedGameStatus::Success);
  GetParam().damage(gameFile());
  std::error_code ec;
  // symlink_status looks at the entry itself and doesn't follow a link, so links, pipes and
  // folders are seen as what they are.
  const auto type = std::filesystem::symlink_status(gameFile(), ec).type();
  // Only a regular file is read here. Opening a pipe that has no writer would block the test, and
  // a link would give its target's content.
  const std::string before =
      type == std::filesystem::file_type::regular ? ReadBytes(gameFile()) : "";

  Result opened = device.Open();
  ASSERT_EQ(opened.status, SavedGameStatus::Success);
  EXPECT_EQ(opened.game.version, 0u);
  EXPECT_EQ(device.Read(opened.game).bytes, "");
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), 1u);
  // The same type under the new name shows that the entry was moved; copying through a link, for
  // instance, would have left a regular file.
  EXPECT_EQ(std::filesystem::symlink_status(aside[0], ec).type(), type);
  if (type == std::filesystem::file_type::regular) {
    EXPECT_EQ(ReadBytes(aside[0]), before);
  }
  EXPECT_EQ(device.service.Count(GamesEventKind::DamagedFileSetAside), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is damaged"));
  // The next commit writes a fresh file.
  EXPECT_EQ(device.Commit(opened.game, "SAVE|new").game.version, 1u);
  EXPECT_EQ(device.Load(), "SAVE|new");
}

// Puts together the layout of a saved game file, one line of JSON and then the raw data, so a case
// can spoil one field and keep the rest valid.
std::string Header(const std::string& json, const std::string& data) { return json + "\n" + data; }

INSTANTIATE_TEST_SUITE_P(
    Damages, GamesServiceDamage,
    ::testing::Values(
        DamageCase{"Garbage", [](const auto& f) { WriteBytes(f, "\x01\x02 not a saved game"); }},
        DamageCase{"NoHeaderLine", [](const auto& f) { WriteBytes(f, "{\"version\": 1}"); }},
        DamageCase{"SizeDisagrees",
                   [](const auto& f) {
                     // The header promises 9 bytes and "short" has 5, as after a write that was
                     // cut off.
                     WriteBytes(f, Header(R"({"version":1,"played_time_ms":0,"description":"",)"
                                          R"("modified_ms":0,"size":9})",
                                          "short"));
                   }},
        DamageCase{"VersionAsText",
                   [](const auto& f) {
                     WriteBytes(f, Header(R"({"version":"1","played_time_ms":0,"description":"",)"
                                          R"("modified_ms":0,"size":1})",
                                          "x"));
                   }},
        DamageCase{"NegativePlayedTime",
                   [](const auto& f) {
                     WriteBytes(f, Header(R"({"version":1,"played_time_ms":-5,"description":"",)"
                                          R"("modified_ms":0,"size":1})",
                                          "x"));
                   }},
        DamageCase{"VersionZero",
                   [](const auto& f) {
                     // Version 0 stands for a game that was never stored, so a file that claims it
                     // contradicts itself.
                     WriteBytes(f, Header(R"({"version":0,"played_time_ms":0,"description":"",)"
                                          R"("modified_ms":0,"size":1})",
                                          "x"));
                   }},
        // The same faults in the writer's own layout.
        DamageCase{"SizeDisagreesAsWritten",
                   [](const auto& f) {
                     // Here the keys are in the sorted order of a dump, where the cases above use
                     // another order. A reader may take different paths for the two, and both must
                     // notice the fault.
                     WriteBytes(f, Header(R"({"description":"","modified_ms":0,)"
                                          R"("played_time_ms":0,"size":9,"version":1})",
                                          "short"));
                   }},
        DamageCase{"VersionZeroAsWritten",
                   [](const auto& f) {
                     WriteBytes(f, Header(R"({"description":"","modified_ms":0,)"
                                          R"("played_time_ms":0,"size":1,"version":0})",
                                          "x"));
                   }},
        DamageCase{"PlayedTimePastTheLimitAsWritten",
                   [](const auto& f) {
                     // The number is 2 to the power of 63, one more than a signed 64-bit count can
                     // hold. Converted without a check it would turn negative.
                     WriteBytes(f, Header(R"({"description":"","modified_ms":0,)"
                                          R"("played_time_ms":9223372036854775808,"size":1,)"
                                          R"("version":1})",
                                          "x"));
                   }},
        DamageCase{"CountTooLongAsWritten",
                   [](const auto& f) {
                     // This doesn't fit in 64 bits even without a sign, so adding up its digits
                     // would overflow.
                     WriteBytes(f, Header(R"({"description":"","modified_ms":0,)"
                                          R"("played_time_ms":0,"size":1,)"
                                          R"("version":99999999999999999999999})",
                                          "x"));
                   }},
        DamageCase{"TooLarge", [](const auto& f) { WriteBytes(f, std::string(100 * 1024, 'x')); }},
        DamageCase{"Folder",
                   [](const auto& f) {
                     // The file has to go first, because a directory can't be created over an
                     // existing file.
                     std::filesystem::remove(f);
                     std::filesystem::create_directory(f);
                   }},
        DamageCase{"LinkElsewhere",
                   [](const auto& f) {
                     // The link's target must not be read, nor moved.
                     const auto target = f.parent_path().parent_path().parent_path() / "secret";
                     // Three parents up from the saved game is the test's temporary folder, so the
                     // target lies outside the cloud folder.
                     WriteBytes(target, "not the game's");
                     std::filesystem::remove(f);
                     std::filesystem::create_symlink(target, f);
                   }},
        DamageCase{"Pipe",
                   [](const auto& f) {
                     std::filesystem::remove(f);
                     // Opening a pipe for reading blocks until something writes to it, so a
                     // service that opened the entry before looking at its type would hang here.
                     ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamesServiceTest, ALockedCloudFolderTimesOutAndWritesNothing) {
  // A short wait keeps the test quick, since each of the three calls under the lock has to run
  // into its time limit.
  Device device(cloud(), Settings(R"({"lock_wait_seconds": 0.05})"));
  ASSERT_TRUE(device.SignIn());
  // Opened before the lock is taken, because opening needs the lock too and the commit needs an
  // opened game.
  Result opened = device.Open();
  {
    // The lock is held until the end of this block. A wait of 0.0 suffices because no other holder
    // is left at this point.
    FolderLock other(cloud(), 0.0);  // another copy of the game in the middle of a write
    ASSERT_TRUE(other.held());
    EXPECT_EQ(device.Commit(opened.game, "SAVE|x").status, SavedGameStatus::Timeout);
    EXPECT_EQ(device.Open().status, SavedGameStatus::Timeout);
    EXPECT_FALSE(device.Report(kServed10, 100.0));
  }
  EXPECT_FALSE(std::filesystem::exists(gameFile()));
  // A commit that timed out leaves its game open, so the caller can try the same handle again once
  // the folder is free.
  EXPECT_EQ(device.Commit(opened.game, "SAVE|x").status, SavedGameStatus::Success);
}

struct ScriptCase {
  const char* name;
  const char* simulation;
  // The statuses of three rounds of sign-in, open, read, commit ("+" signed in, "-" not).
  std::vector<std::string> rounds;
};

// Sums up one round as text, such as "+ Success Success Timeout". A failed open ends the round,
// since there is no game to read or commit, so the read and commit scripts don't move on in that
// round.
std::string Round(Device& d) {
  std::string out = d.SignIn() ? "+" : "-";
  Result opened = d.Open();
  out += std::string(" ") + StatusName(opened.status);
  if (opened.status != SavedGameStatus::Success) return out;
  out += std::string(" ") + StatusName(d.Read(opened.game).status);
  out += std::string(" ") + StatusName(d.Commit(opened.game, "SAVE|x").status);
  return out;
}

class GamesServiceScript : public GamesServiceTest,
                           public ::testing::WithParamInterface<ScriptCase> {};

// A script gives one outcome per call and then stays on its last. The commits ["success",
// "timeout"] come out as Success, Timeout, Timeout over three rounds, and a single text such as
// "failure" repeats from the start.
TEST_P(GamesServiceScript, OutcomesComeInTurnTheLastRepeating) {
  Device device(cloud(), Settings(GetParam().simulation));
  std::vector<std::string> rounds;
  // The rounds share one device because the place in each script belongs to the service; a new
  // device would begin its scripts again.
  for (int i = 0; i < 3; ++i) rounds.push_back(Round(device));
  EXPECT_EQ(rounds, GetParam().rounds);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, GamesServiceScript,
    ::testing::Values(
        ScriptCase{"AllSucceed",
                   "{}",
                   {"+ Success Success Success", "+ Success Success Success",
                    "+ Success Success Success"}},
        ScriptCase{
            "SignInFailsFirst",
            R"({"sign_in": ["failure", "success"]})",
            {"- NotAuthenticated", "+ Success Success Success", "+ Success Success Success"}},
        ScriptCase{"OpenTimesOutThenWorks",
                   R"({"open": ["timeout", "internal_error", "success"]})",
                   {"+ Timeout", "+ InternalError", "+ Success Success Success"}},
        ScriptCase{"ReadAndCommitFail",
                   R"({"read": "internal_error", "commit": ["success", "timeout"]})",
                   {"+ Success InternalError Success", "+ Success InternalError Timeout",
                    "+ Success InternalError Timeout"}},
        ScriptCase{"SignInAlwaysFails",
                   R"({"sign_in": "failure"})",
                   {"- NotAuthenticated", "- NotAuthenticated", "- NotAuthenticated"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamesServiceTest, ScriptedCommitFailureWritesNothing) {
  Device device(cloud(), Settings(R"({"commit": "internal_error"})"));
  ASSERT_TRUE(device.SignIn());
  Result opened = device.Open();
  EXPECT_EQ(device.Commit(opened.game, "SAVE|x").status, SavedGameStatus::InternalError);
  // The scripted failure takes the place of the write, so it leaves nothing behind, unlike a
  // failure reported after the data was stored.
  EXPECT_FALSE(std::filesystem::exists(gameFile()));
  EXPECT_EQ(device.service.Count(GamesEventKind::CommitFailed), 1u);
}

TEST_F(GamesServiceTest, ACommitAskedForIsWrittenWhenTheServiceGoesBeforeItsResult) {
  bool told = false;
  {
    Device device(cloud());
    ASSERT_TRUE(device.SignIn());
    Result opened = device.Open();
    // No frame runs between this call and the end of the block, so the service is destroyed with
    // the write asked for and its result not yet delivered.
    device.service.CommitUpdate(opened.game, {}, Bytes("SAVE|quit"),
                                [&](SavedGameStatus, SavedGameMetadata) { told = true; });
  }  // quitting in the frame of the commit
  // A result still queued would run now. The flag is declared outside the block, so even a late
  // callback would have something valid to write to.
  Device::NextFrame();
  EXPECT_FALSE(told);  // the result went with the service, the write did not
  Device other(cloud());
  ASSERT_TRUE(other.SignIn());
  EXPECT_EQ(other.Load(), "SAVE|quit");
}

TEST_F(GamesServiceTest, ASaveIsInPlaceWhenToldAndItsFolderSyncedBeforeQuittingReturns) {
  Device device(cloud());
  ASSERT_TRUE(device.SignIn());
  Result first = device.Commit(device.Open().game, "SAVE|1");  // makes the folder
  ASSERT_EQ(first.status, SavedGameStatus::Success);
  // Lets the first save finish, its folder sync included, before counting starts; a late sync
  // would otherwise be credited to the second save.
  device.service.FinishWrites();
  struct stat folder {};
  ASSERT_EQ(::stat((cloud() / "saved_games").c_str(), &folder), 0);
  // The inode can be read only now, because the first commit is what creates the folder.
  g_watchedFolder = folder.st_ino;
  g_watchedFolderSyncs = 0;
  Result second = device.Commit(device.Open().game, "SAVE|2");
  EXPECT_EQ(second.status, SavedGameStatus::Success);
  // Read before FinishWrites on purpose: once a commit is reported as done, its content must
  // already be under the final name. The folder sync may follow later, but no later than the
  // return of FinishWrites.
  const std::string stored = ReadBytes(gameFile());
  EXPECT_TRUE(stored.ends_with("\nSAVE|2")) << stored;
  device.service.FinishWrites();
  // At least one and not exactly one, since further syncs of the folder do no harm.
  EXPECT_GE(g_watchedFolderSyncs.load(), 1);
  g_watchedFolder = 0;
}

TEST_F(GamesServiceTest, SignedOutOrNotActivatedNothingGoesThrough) {
  Device device(cloud());
  // Starts as true so that a false afterwards proves the callback ran.
  bool signedIn = true;
  device.service.Authenticate([&](bool ok) { signedIn = ok; });  // not activated yet
  Device::NextFrame();
  EXPECT_FALSE(signedIn);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "before the platform was activated"));

  int screens = 0;
  device.service.SetScreenHandler([&](const std::string&) { ++screens; });
  EXPECT_EQ(device.Open().status, SavedGameStatus::NotAuthenticated);
  EXPECT_FALSE(device.Report(kServed10, 100.0));
  device.service.ShowAchievementsUI();
  // An empty id is accepted once signed in, as a later test shows, so here it is the missing
  // sign-in that keeps the screen away.
  device.service.ShowLeaderboardUI("");
  EXPECT_EQ(screens, 0);

  ASSERT_TRUE(device.SignIn());
  Result opened = device.Open();
  device.service.SignOut();
  EXPECT_FALSE(device.service.IsAuthenticated());
  // The game was opened while signed in, so the commit is refused for the present state and not
  // for the handle.
  EXPECT_EQ(device.Commit(opened.game, "SAVE|x").status, SavedGameStatus::NotAuthenticated);
  EXPECT_FALSE(std::filesystem::exists(cloud() / "achievements.json"));
  EXPECT_FALSE(std::filesystem::exists(gameFile()));
}

TEST_F(GamesServiceTest, AchievementsAreKeptInTheCloudFolderAndWrittenOnlyWhenTheyChange) {
  Device device(cloud());
  ASSERT_TRUE(device.SignIn());
  EXPECT_TRUE(device.Report(kServed10, 40.0));
  EXPECT_TRUE(device.Report(kServed10, 100.0));
  // The unlock comes with the report of 100, not with the one of 40, and is recorded once.
  EXPECT_EQ(device.service.Count(GamesEventKind::AchievementUnlocked), 1u);
  struct stat before {};
  ASSERT_EQ(::stat((cloud() / "achievements.json").c_str(), &before), 0);
  EXPECT_TRUE(device.Report(kServed10, 100.0));  // again: nothing new
  EXPECT_TRUE(device.Report(kServed10, 30.0));   // lower: stays unlocked
  struct stat after {};
  ASSERT_EQ(::stat((cloud() / "achievements.json").c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);  // every write renames a new file in

  // NaN gives false in every ordered comparison, so a test such as "progress < 0" alone would let
  // it through.
  for (const double bad : {std::nan(""), -1.0}) EXPECT_FALSE(device.Report(kEnding, bad));
  EXPECT_FALSE(device.Report("NOTANACHIEVEMENT01", 100.0));
  EXPECT_FALSE(device.Report(kBoard, 100.0));  // a leaderboard id

  Device second(cloud());
  const auto list = second.service.Achievements();  // no sign-in needed to list
  // IdsJson has eight ids, seven of them achievements and one the leaderboard. The list follows
  // their order, so index 0 is served_dish_10 and index 6 is the ending.
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(list[0].name, "served_dish_10");
  EXPECT_TRUE(list[0].unlocked);
  EXPECT_EQ(list[0].progress, 100.0);
  EXPECT_FALSE(list[6].unlocked);
  // Reading an unlock from the file isn't an unlock, so a second device doesn't announce it again.
  EXPECT_EQ(second.service.Count(GamesEventKind::AchievementUnlocked), 0u);
}

// Each copy keeps the tables it last read or wrote; what another copy wrote since is what
// its next report starts from.
TEST_F(GamesServiceTest, TablesWrittenByAnotherCopyAreWhatTheNextReportStartsFrom) {
  Device first(cloud());
  Device second(cloud());
  ASSERT_TRUE(first.SignIn());
  ASSERT_TRUE(second.SignIn());
  EXPECT_TRUE(first.Report(kEnding, 20.0));
  EXPECT_TRUE(second.Report(kEnding, 80.0));
  // The first copy last knew 20, by which 50 would be progress. The file holds 80 by now, so the
  // report is accepted and the higher value stays.
  EXPECT_TRUE(first.Report(kEnding, 50.0));  // below the other copy's: it stays
  EXPECT_EQ(first.service.Achievements()[6].progress, 80.0);

  // Accepted means that the report was taken, not that it is the new best: a score of 20 below 30
  // is accepted too.
  auto score = [](Device& device, std::int64_t value) {
    bool accepted = false;
    device.service.ReportScore(value, kBoard, [&](bool ok) { accepted = ok; });
    Device::NextFrame();
    return accepted;
  };
  EXPECT_TRUE(score(first, 10));
  EXPECT_TRUE(score(second, 30));
  EXPECT_TRUE(score(first, 20));  // below the other copy's best: it stays
  EXPECT_EQ(ReadBytes(cloud() / "leaderboards.json"), R"({"best":{"TESTBOARD000000001":30}})");
}

// A report without a callback of an achievement already known unlocked (what each happy
// customer sends) lands in the next frame while its file is as it was seen, and in the folder
// of the call, once the worker has done the file work, when the file or the folder changes in
// between.
struct RepeatCase {
  const char* name;
  int change;  // 0 nothing, 1 the file removed, 2 another folder
  // How many unlocks the repeated report records: 1 when the removed file makes it count as new, 0
  // when the achievement is still stored as unlocked.
  std::size_t unlocked;
  int frames;  // until it is told
};

// Each case repeats a report and then changes something before the next frame. The result is
// expected in exactly the given frame, not a frame early.
TEST_F(GamesServiceTest, AnUnlockReportedAgainLandsNextFrameWhereItWasMade) {
  const RepeatCase cases[] = {
      {"unchanged", 0, 0, 1}, {"file removed", 1, 1, 2}, {"new folder", 2, 0, 2}};
  for (const RepeatCase& c : cases) {
    const auto mine = cloud() / c.name;
    const auto other = cloud() / (std::string(c.name) + "-other");
    Device device(mine);
    ASSERT_TRUE(device.SignIn());
    ASSERT_TRUE(device.Report(kServed10, 100.0));
    // The first report wrote the unlock. This second one finds it already there, and from then on
    // a repeat can take the quick way.
    EXPECT_TRUE(device.Report(kServed10, 100.0));  // now known unlocked
    device.service.ClearEvents();
    // Without a callback the event record is the one place to see the outcome, which is why it was
    // cleared just before.
    device.service.ReportProgress(kServed10, 100.0, {});
    EXPECT_EQ(device.service.Count(GamesEventKind::AchievementReported), 0u) << c.name;
    if (c.change == 1) std::filesystem::remove(mine / "achievements.json");
    if (c.change == 2) device.service.SetFolder(other);
    // Runs the frames that must stay silent. With frames at 1 this loop does nothing, and the
    // frame after it is the first and the deciding one.
    for (int frame = 1; frame < c.frames; ++frame) {
      Device::NextFrame();
      EXPECT_EQ(device.service.Count(GamesEventKind::AchievementReported), 0u) << c.name;
    }
    Device::NextFrame();
    EXPECT_EQ(device.service.Count(GamesEventKind::AchievementReported), 1u) << c.name;
    EXPECT_EQ(device.service.Count(GamesEventKind::AchievementUnlocked), c.unlocked) << c.name;
    // The report belongs to the folder in use when it was made. The unlock is there, put back if
    // the file was removed, and the new folder gets no file from a report it had no part in.
    EXPECT_TRUE(std::filesystem::exists(mine / "achievements.json")) << c.name;
    EXPECT_FALSE(std::filesystem::exists(other / "achievements.json")) << c.name;
  }
}

// Another copy sharing the folder changes the achievements file and then holds the folder's
// lock, as in the middle of its own write. An unlock reported again meanwhile waits for none
// of it in a frame: a window's frames go on, told nothing, until the worker has the lock and
// has put the unlock back in the file.
struct ChangedByAnotherCopy {
  const char* name;
  const char* bytes;  // written in place of the file; null removes it
  // Files expected to be moved aside: 1 for the cut-off JSON, 0 where the file is valid or gone.
  std::size_t setAside;
};

// The worker must wait for the lock, but frames must not. While the lock is held three frames pass
// with no event; after its release the worker writes the unlock and the next frame reports it.
TEST_F(GamesServiceTest, AnUnlockReportedAgainAfterAnotherCopysChangeWaitsForNothingInAFrame) {
  // One entry as it stands in the file. It is used to build the rewritten file and to check at the
  // end that the entry survived.
  const std::string ending =
      std::string("\"") + kEnding + "\":{\"progress\":50.0,\"unlocked\":false}";
  const std::string rewritten = "{\"achievements\":{" + ending + "}}";
  const ChangedByAnotherCopy cases[] = {
      {"rewritten without it", rewritten.c_str(), 0},
      {"removed", nullptr, 0},
      {"damaged", "{\"achievements\": [", 1},
  };
  MainThreadDispatcher& dispatcher = MainThreadDispatcher::Instance();
  for (const ChangedByAnotherCopy& c : cases) {
    const auto folder = cloud() / c.name;
    const auto file = folder / "achievements.json";
    Device device(folder);
    ASSERT_TRUE(device.SignIn());
    ASSERT_TRUE(device.Report(kServed10, 100.0));
    ASSERT_TRUE(device.Report(kServed10, 100.0));  // now known unlocked
    device.service.ClearEvents();
    if (c.bytes != nullptr) {
      WriteBytes(file, c.bytes);
    } else {
      std::filesystem::remove(file);
    }
    // In the waiting mode a frame would wait for the worker, which waits for the lock held below
    // by this same thread, so the test would stall.
    dispatcher.SetWaitForUnfinished(false);  // a window's frames
    {
      FolderLock other(folder, 0.0);
      ASSERT_TRUE(other.held());
      device.service.ReportProgress(kServed10, 100.0, {});
      // Several frames, because the quick way takes one and a result that slipped through might
      // need a second.
      for (int frame = 0; frame < 3; ++frame) Device::NextFrame();
      EXPECT_TRUE(device.service.events().empty()) << c.name;
    }
    // The lock was released at the end of the block, so the worker can finish. Its result is
    // queued by then, and the following frame delivers it.
    device.service.WaitIdle();
    Device::NextFrame();
    dispatcher.SetWaitForUnfinished(true);
    EXPECT_EQ(device.service.Count(GamesEventKind::AchievementReported), 1u) << c.name;
    // The changed file no longer held the unlock, so putting it back counts as a new unlock in all
    // three cases.
    EXPECT_EQ(device.service.Count(GamesEventKind::AchievementUnlocked), 1u) << c.name;
    EXPECT_EQ(device.service.Count(GamesEventKind::DamagedFileSetAside), c.setAside) << c.name;
    const std::string served =
        std::string("\"") + kServed10 + "\":{\"progress\":100.0,\"unlocked\":true}";
    EXPECT_NE(ReadBytes(file).find(served), std::string::npos) << c.name;
    // Compares addresses, not texts, to pick out the case built from this string. The string is
    // not changed after the table is made, so its address holds.
    if (c.bytes == rewritten.c_str()) {
      // The unlock is added to what the other copy wrote, whose own entry must not be lost.
      EXPECT_NE(ReadBytes(file).find(ending), std::string::npos) << c.name;
    }
  }
}

TEST_F(GamesServiceTest, TheRecordKeepsTheLatestEventsInOrderOnceFull) {
  Device device(cloud());
  constexpr int kShown = 9000;  // past the record's room twice
  // The device isn't signed in, so each call is refused and leaves one event with its number as
  // the subject.
  for (int i = 0; i < kShown; ++i) device.service.ShowLeaderboardUI(std::to_string(i));
  const auto events = device.service.events();
  ASSERT_FALSE(events.empty());
  ASSERT_LT(events.size(), static_cast<std::size_t>(kShown));
  EXPECT_EQ(device.service.Count(GamesEventKind::ShowRefused), events.size());
  // The events kept are the last ones. If 4000 were left of the 9000, the first would carry the
  // number 5000 and the others follow without a gap.
  const int first = kShown - static_cast<int>(events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    ASSERT_EQ(events[i].subject, std::to_string(first + static_cast<int>(i))) << i;
  }
  // Clearing a record that has already dropped old events must also reset where it starts, or the
  // next event would show up in the wrong place.
  device.service.ClearEvents();
  device.service.ShowLeaderboardUI("after");
  ASSERT_EQ(device.service.events().size(), 1u);
  EXPECT_EQ(device.service.events()[0].subject, "after");
}

TEST_F(GamesServiceTest, DamagedAchievementsAreSetAsideAndStartAgain) {
  Device device(cloud());
  ASSERT_TRUE(device.SignIn());
  // Signing in doesn't promise that the folder exists, and the damaged file is written by the test
  // itself.
  std::filesystem::create_directories(cloud());
  // The brackets are balanced, so the text is valid JSON nested 100000 levels deep. Code that
  // called itself once for each level would risk running out of stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const std::string& damaged :
       {std::string(R"({"achievements": {"TESTSERVED00000010": {"progress": "all"}}})"),
        R"({"achievements": {"TESTSERVED00000010": )" + deep + "}}"}) {
    // Removes what the previous round set aside, so that the count below is about this round's
    // file.
    for (const auto& old : SetAside()) std::filesystem::remove(old);
    WriteBytes(cloud() / "achievements.json", damaged);
    EXPECT_TRUE(device.Report(kEnding, 100.0));
    ASSERT_EQ(SetAside().size(), 1u);
    EXPECT_EQ(ReadBytes(SetAside()[0]), damaged);
    const auto list = device.service.Achievements();
    // The damaged file named this achievement, but nothing of it is taken over; the new table
    // holds just the one reported now.
    EXPECT_FALSE(list[0].unlocked);
    EXPECT_TRUE(list[6].unlocked);
    std::filesystem::remove(cloud() / "achievements.json");
  }
}

TEST_F(GamesServiceTest, LeaderboardKeepsTheBestAndScreensAreShownWhenSignedIn) {
  Device device(cloud());
  ASSERT_TRUE(device.SignIn());
  std::vector<std::string> screens;
  device.service.SetScreenHandler([&](const std::string& s) { screens.push_back(s); });
  std::vector<bool> accepted;
  // Three reports are made before a single frame runs, so their results queue up and must arrive
  // in the order of the calls. The best score goes from 10 over an ignored 5 to 12.
  for (const std::int64_t score : {10, 5, 12}) {
    device.service.ReportScore(score, kBoard, [&](bool ok) { accepted.push_back(ok); });
  }
  device.service.ReportScore(1, "NOTALEADERBOARD001", [&](bool ok) { accepted.push_back(ok); });
  Device::NextFrame();
  EXPECT_EQ(accepted, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(ReadBytes(cloud() / "leaderboards.json"), R"({"best":{"TESTBOARD000000001":12}})");
  device.service.ShowAchievementsUI();
  // The empty id is passed on to the screen as it is, whereas an id that is no leaderboard is
  // refused, as the last call of the four shows.
  device.service.ShowLeaderboardUI("");
  device.service.ShowLeaderboardUI(kBoard);
  device.service.ShowLeaderboardUI(kServed10);  // not a leaderboard
  EXPECT_EQ(screens, (std::vector<std::string>{"achievements", "", kBoard}));
  EXPECT_EQ(device.service.Count(GamesEventKind::ShowRefused), 1u);
}

// What a table file holds after a report, byte for byte what the JSON library writes for its
// content (another copy of the game, of any version, reads it so): numbers in the library's
// shortest form, keys in its order, and what another writer put there kept as it was.
struct TableCase {
  const char* name;
  // Decides which call is made, ReportProgress or ReportScore, and so which of the two value
  // fields below is used.
  const char* file;    // leaderboards.json when it names "best", else achievements.json
  const char* before;  // nullptr: no file
  const char* id;
  double progress;     // an achievement's report
  std::int64_t score;  // a leaderboard's
  // Parsed and dumped again before comparing, so the line breaks in the table don't matter, but
  // the kind of each number does: 50 stays 50 and isn't turned into 50.0.
  const char* after;   // the content after the report
};

// Each case reports one value on top of an existing or absent table and compares the whole file. A
// report of 2.0 / 3.0 must appear as 0.6666666666666666, and an entry written as 1E2 by someone
// else must come out as 100.0.
TEST_F(GamesServiceTest, TablesAreWrittenAsTheLibraryWritesThem) {
  const TableCase cases[] = {
      {"first report", "achievements.json", nullptr, kServed10, 40.0, 0,
       R"({"achievements":{"TESTSERVED00000010":{"progress":40.0,"unlocked":false}}})"},
      {"numbers of every form", "achievements.json",
       R"({"achievements":{"A1":{"progress":33.333333333333336,"unlocked":false},
           "A2":{"progress":1e-7,"unlocked":false},"A3":{"progress":0.1,"unlocked":true},
           "A4":{"progress":5e-324,"unlocked":false},"A5":{"progress":-0.0,"unlocked":false},
           "A6":{"progress":99.99999999999999,"unlocked":false},
           "A7":{"progress":1E2,"unlocked":true}}})",
       kServed10, 2.0 / 3.0, 0,
       R"({"achievements":{"A1":{"progress":33.333333333333336,"unlocked":false},
           "A2":{"progress":1e-7,"unlocked":false},"A3":{"progress":0.1,"unlocked":true},
           "A4":{"progress":5e-324,"unlocked":false},"A5":{"progress":-0.0,"unlocked":false},
           "A6":{"progress":99.99999999999999,"unlocked":false},
           "A7":{"progress":100.0,"unlocked":true},
           "TESTSERVED00000010":{"progress":0.6666666666666666,"unlocked":false}}})"},
      {"keys in order, an entry changed in place", "achievements.json",
       R"({"achievements":{"zz":{"progress":1.5,"unlocked":false},
           "TESTSERVED00000010":{"progress":10.0,"unlocked":false},
           "-x":{"progress":2.5,"unlocked":false},"_y":{"progress":3.5,"unlocked":false}}})",
       kServed10, 100.0, 0,
       R"({"achievements":{"zz":{"progress":1.5,"unlocked":false},
           "TESTSERVED00000010":{"progress":100.0,"unlocked":true},
           "-x":{"progress":2.5,"unlocked":false},"_y":{"progress":3.5,"unlocked":false}}})"},
      {"another writer's whole numbers", "achievements.json",
       R"({"achievements":{"TESTENDING00000001":{"progress":50,"unlocked":false}}})", kServed10,
       100.0, 0,
       R"({"achievements":{"TESTENDING00000001":{"progress":50,"unlocked":false},
           "TESTSERVED00000010":{"progress":100.0,"unlocked":true}}})"},
      // The entry reported is written with its two keys; the others stay as they were.
      {"another writer's keys", "achievements.json",
       R"({"version":2,"achievements":{"A":{"progress":1.0,"unlocked":false,"seen":"x"},
           "TESTENDING00000001":{"progress":5.0,"unlocked":false,"seen":"y"}}})",
       kEnding, 60.0, 0,
       R"({"version":2,"achievements":{"A":{"progress":1.0,"unlocked":false,"seen":"x"},
           "TESTENDING00000001":{"progress":60.0,"unlocked":false}}})"},
      {"ids to escape", "achievements.json",
       R"({"achievements":{"caf\u00e9":{"progress":1.0,"unlocked":false},
           "say \"hi\"\t\\":{"progress":2.0,"unlocked":true},
           "\u0001":{"progress":3.0,"unlocked":false}}})",
       kServed10, 10.0, 0,
       R"({"achievements":{"caf\u00e9":{"progress":1.0,"unlocked":false},
           "say \"hi\"\t\\":{"progress":2.0,"unlocked":true},
           "\u0001":{"progress":3.0,"unlocked":false},
           "TESTSERVED00000010":{"progress":10.0,"unlocked":false}}})"},
      {"first score", "leaderboards.json", nullptr, kBoard, 0.0, -7,
       R"({"best":{"TESTBOARD000000001":-7}})"},
      {"scores of every size", "leaderboards.json",
       R"({"best":{"B":-9223372036854775808,"C":9223372036854775807,"D":0,
           "TESTBOARD000000001":-12}})",
       kBoard, 0.0, -3,
       R"({"best":{"B":-9223372036854775808,"C":9223372036854775807,"D":0,
           "TESTBOARD000000001":-3}})"},
      {"a score past 64 signed bits", "leaderboards.json", R"({"best":{"B":18446744073709551615}})",
       kBoard, 0.0, 5, R"({"best":{"B":18446744073709551615,"TESTBOARD000000001":5}})"},
  };
  for (const TableCase& c : cases) {
    const auto folder = cloud() / c.name;
    // Made here because the table to start from is written before any service has used the folder.
    std::filesystem::create_directories(folder);
    if (c.before != nullptr) WriteBytes(folder / c.file, c.before);
    Device device(folder);
    ASSERT_TRUE(device.SignIn());
    bool accepted = false;
    if (std::string_view(c.file) == "leaderboards.json") {
      device.service.ReportScore(c.score, c.id, [&](bool ok) { accepted = ok; });
      Device::NextFrame();
    } else {
      accepted = device.Report(c.id, c.progress);
    }
    EXPECT_TRUE(accepted) << c.name;
    // The dump sorts keys by their bytes, so "-x" comes first, then the capital T of the reported
    // id, then "_y" and "zz", whatever order the table above gives them.
    EXPECT_EQ(ReadBytes(folder / c.file),
              nlohmann::json::parse(c.after).dump(-1, ' ', false,
                                                  nlohmann::json::error_handler_t::replace))
        << c.name;
    EXPECT_TRUE(SetAside().empty()) << c.name;
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

struct SettingsCase {
  const char* name;
  // Held as a string, not a pointer, because many of the texts are put together while the cases
  // are being built.
  std::string text;
  const char* warning;
};

class GamesServiceBadSettings : public GamesServiceTest,
                                public ::testing::WithParamInterface<SettingsCase> {};

// Unusable settings must not stop the game. They cost one warning when read, and after that the
// service answers each call without touching the disk or logging again.
TEST_P(GamesServiceBadSettings, OneWarningThenEveryCallIsUnavailable) {
  const auto settings = GamesServiceSettings::FromJson(GetParam().text, "games_service.json");
  EXPECT_FALSE(settings.usable);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, GetParam().warning));
  // Clears the warning from reading, so the count further down covers the use of the service
  // alone.
  log.Clear();

  Device device(cloud(), settings);
  EXPECT_FALSE(device.SignIn());
  EXPECT_FALSE(device.service.IsAuthenticated());
  Result opened = device.Open();
  // Unavailable and not NotAuthenticated, although the sign-in failed too: a caller can tell that
  // trying to sign in again won't help.
  EXPECT_EQ(opened.status, SavedGameStatus::Unavailable);
  // The failed open gave no real game, so this passes empty metadata, and the answer is still
  // Unavailable and not BadInput.
  EXPECT_EQ(device.Read(opened.game).status, SavedGameStatus::Unavailable);
  EXPECT_EQ(device.Commit(opened.game, "SAVE|x").status, SavedGameStatus::Unavailable);
  EXPECT_FALSE(device.Report(kServed10, 100.0));
  EXPECT_TRUE(device.service.Achievements().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);  // the one warning was enough
  // Even the cloud folder isn't created.
  EXPECT_FALSE(std::filesystem::exists(cloud()));
}

// The same text that Settings reads, but returned unparsed, since these cases expect the reading
// to fail.
std::string WithSimulation(const std::string& sim) {
  return "{" + IdsJson() + R"(, "simulation": )" + sim + "}";
}

// `text` with its first `from` replaced by `to` (built by appending: g++ 12 at -O3 takes
// std::string::replace here for an overlapping copy).
std::string Replaced(const std::string& text, const std::string& from, const char* to) {
  const auto at = text.find(from);
  // A text without the searched part comes back unchanged. The settings would then be usable and
  // the case would fail, so a stale search text can't go unnoticed.
  if (at == std::string::npos) return text;
  // Joins the part before the match, the new text and the part after it; the second append starts
  // at the given position and runs to the end.
  return text.substr(0, at).append(to).append(text, at + from.size());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GamesServiceBadSettings,
    ::testing::Values(
        SettingsCase{"NotJson", "{ \"ids\": ", "not a JSON object"},
        SettingsCase{"Array", "[]", "not a JSON object"},
        SettingsCase{"NoIds", R"({"simulation": {}})", "no \"ids\""},
        SettingsCase{"MissingId", R"({"ids": {"served_dish_10": "TESTSERVED00000010"}})",
                     "no id for \"served_dish_50\""},
        SettingsCase{"ShortId", Replaced(WithSimulation("{}"), "TESTENDING00000001", "TESTENDING"),
                     "the id of \"ending\""},
        SettingsCase{"IdNotText", Replaced(WithSimulation("{}"), "\"TESTBOARD000000001\"", "7"),
                     "the id of \"leaderboard\""},
        SettingsCase{"SimulationNotObject", WithSimulation("true"), "\"simulation\""},
        SettingsCase{"UnknownOutcome", WithSimulation(R"({"open": "maybe"})"), "\"open\""},
        SettingsCase{"EmptyScript", WithSimulation(R"({"sign_in": []})"), "\"sign_in\""},
        SettingsCase{"OutcomeNotText", WithSimulation(R"({"commit": ["success", 3]})"),
                     "\"commit\""},
        SettingsCase{"NegativeDelay", WithSimulation(R"({"delay_seconds": -1})"),
                     "\"delay_seconds\""},
        SettingsCase{"DelayAsText", WithSimulation(R"({"delay_seconds": "1"})"),
                     "\"delay_seconds\""},
        SettingsCase{"UnknownThread", WithSimulation(R"({"callback_thread": "gpu"})"),
                     "\"callback_thread\""},
        SettingsCase{"ConflictAsText", WithSimulation(R"({"conflict": "yes"})"), "\"conflict\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamesServiceTest, ShippedSettingsHoldEveryId) {
  // Reads the file that ships with the game, so an id forgotten or cut short there fails this test
  // and not a player's sign-in.
  const auto shipped =
      GamesServiceSettings::FromFile(DataFolder::Content() / "settings" / "games_service.json");
  ASSERT_TRUE(shipped.usable);
  for (std::string_view name : GamesServiceSettings::kAchievementNames) {
    // The loader already demands the length, but an id looked up under a wrong name would show
    // here with its name.
    EXPECT_EQ(shipped.Id(name).size(), GamesServiceSettings::kIdLength) << name;
  }
  EXPECT_EQ(shipped.Id(GamesServiceSettings::kLeaderboardName).size(), 18u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

// The shared service and the data folder are both state of the whole program, so each step changes
// one setting and asks again where the service would write.
TEST_F(GamesServiceTest, SharedServiceFollowsTheDataFolderUnlessGivenACloudFolder) {
  DataFolder::SetCurrent(temp.path());
  EXPECT_EQ(LocalGamesService::Shared().folder(), temp.path() / "cloud");
  EXPECT_TRUE(LocalGamesService::Shared().settings().usable);
  LocalGamesService::UseCloudFolder(temp / "shared");
  EXPECT_EQ(GamesService::Instance().IsAuthenticated(), false);
  EXPECT_EQ(LocalGamesService::Shared().folder(), temp / "shared");
  // An empty path takes the special folder away, and the service follows the data folder again.
  LocalGamesService::UseCloudFolder({});
  DataFolder::SetMemoryOnly();
  // With data kept in memory alone there is no place on disk, which shows as an empty folder path.
  EXPECT_EQ(LocalGamesService::Shared().folder(), std::filesystem::path());
  // The temporary folder is deleted with the fixture, so later tests must not be left pointing at
  // it.
  DataFolder::ResetToDefault();
}

// Results from the service's own thread, as a real service may deliver them.
class GamesServiceThreaded : public GamesServiceTest {};

TEST_F(GamesServiceThreaded, ResultsArriveOffTheMainThreadAfterTheDelay) {
  LocalGamesService service(Settings(R"({"callback_thread": "worker", "delay_seconds": 0.02})"),
                            cloud());
  const auto mainId = std::this_thread::get_id();
  // Written on the worker and read on the main thread, hence atomic. It becomes true only if the
  // sign-in succeeded and the callback ran on another thread.
  std::atomic<bool> signedInOffMain{false};
  service.Activate();
  service.Authenticate(
      [&](bool ok) { signedInOffMain = ok && std::this_thread::get_id() != mainId; });
  // Waits through the delay and the callback itself, so no dispatcher frame is needed to see the
  // result.
  service.WaitIdle();
  ASSERT_TRUE(signedInOffMain.load());

  std::atomic<int> offMain{0};
  // A plain vector is enough, because it is filled by a posted function that runs on the main
  // thread during Drain.
  std::vector<int> onMain;
  service.OpenWithAutomaticConflictResolution(
      "gamedata000", DataSource::ReadCacheOrNetwork, ConflictResolutionStrategy::UseLongestPlaytime,
      [&](SavedGameStatus status, SavedGameMetadata game) {
        offMain += std::this_thread::get_id() != mainId;
        ASSERT_EQ(status, SavedGameStatus::Success);
        // The commit is asked for from inside a callback on the service's own thread, so the
        // service must not hold a lock there that CommitUpdate also needs.
        service.CommitUpdate(game, {}, Bytes("SAVE|w"), [&](SavedGameStatus s, SavedGameMetadata) {
          offMain += std::this_thread::get_id() != mainId && s == SavedGameStatus::Success;
          // The game switches to the main thread before it touches its state.
          MainThreadDispatcher::Instance().Post([&] { onMain.push_back(1); });
        });
      });
  service.WaitIdle();
  // One for the open and one for the commit made from it, so WaitIdle also waits for work that a
  // callback adds.
  EXPECT_EQ(offMain.load(), 2);
  // The function was posted but no frame has run, so it must still be waiting.
  EXPECT_TRUE(onMain.empty());
  MainThreadDispatcher::Instance().Drain();
  EXPECT_EQ(onMain, std::vector<int>{1});
}

// Two services save the same game at once, each as a chain of open and commit. Were reading the
// version and writing the file not one step under the folder's lock, two commits could store the
// same version.
TEST_F(GamesServiceThreaded, TwoDevicesCommittingAtOnceLoseNoVersion) {
  const auto settings = Settings(R"({"callback_thread": "worker"})");
  LocalGamesService a(settings, cloud());
  LocalGamesService b(settings, cloud());
  constexpr int kCommits = 20;
  // Guards the list of versions, since the callbacks of the two services run on two different
  // threads.
  std::mutex mutex;
  std::vector<std::uint64_t> versions;
  // Saves once and starts the next save from the commit's callback, until left reaches 0. It is a
  // std::function so that it can name itself. The callbacks hold it by reference, so it must live
  // until both services are idle; left is copied because the parameter is gone by then.
  std::function<void(LocalGamesService&, int)> saveFrom = [&](LocalGamesService& s, int left) {
    if (left == 0) return;
    s.OpenWithAutomaticConflictResolution(
        "gamedata000", DataSource::ReadCacheOrNetwork,
        ConflictResolutionStrategy::UseLongestPlaytime,
        [&, left](SavedGameStatus, SavedGameMetadata game) {
          s.CommitUpdate(game, {}, Bytes("SAVE|" + std::to_string(left)),
                         [&, left](SavedGameStatus status, SavedGameMetadata stored) {
                           if (status == SavedGameStatus::Success) {
                             std::lock_guard lock(mutex);
                             versions.push_back(stored.version);
                           }
                           // Runs whether or not the commit succeeded, and after the mutex is
                           // released. A failed commit thus shortens the list of versions but
                           // doesn't break the chain.
                           saveFrom(s, left - 1);
                         });
        });
  };
  for (auto* s : {&a, &b}) {
    s->Activate();
    s->Authenticate({});
    // The sign-in must be complete before the first open, which would otherwise be answered with
    // NotAuthenticated.
    s->WaitIdle();
  }
  saveFrom(a, kCommits);
  saveFrom(b, kCommits);
  // Each commit asks for the next open before it ends, so idle means done.
  a.WaitIdle();
  // The services share nothing but the folder, so each has to be waited for on its own.
  b.WaitIdle();
  std::lock_guard lock(mutex);
  ASSERT_EQ(versions.size(), 2u * kCommits);
  // Every commit wrote (ties go to the newest), each as its own version.
  EXPECT_EQ(std::set<std::uint64_t>(versions.begin(), versions.end()).size(), 2u * kCommits);
  // There are 40 commits with 40 different versions and a highest of 40, so together the checks
  // show the versions 1 to 40 with no gap.
  EXPECT_EQ(*std::max_element(versions.begin(), versions.end()), 2u * kCommits);
}

TEST_F(GamesServiceThreaded, DestroyingTheServiceDropsPendingResults) {
  std::atomic<int> calls{0};
  {
    // The delay of 5 seconds is far longer than the block lasts, so the sign-in result is still
    // pending when the service is destroyed.
    LocalGamesService service(Settings(R"({"callback_thread": "worker", "delay_seconds": 5})"),
                              cloud());
    service.Activate();
    service.Authenticate([&](bool) { ++calls; });
  }
  // The counter lives outside the block, so it can be read after the service is gone and would
  // show a callback made during its destruction.
  EXPECT_EQ(calls.load(), 0);
}

}  // namespace
}  // namespace platform
