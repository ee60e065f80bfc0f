/*
 * Saves values through one SaveStore and reads them back through the same object, through a second
 * one on the same folder, or through SQLite directly. A table of save and check pairs drives one
 * parameterized test for the value kinds; the other tests cover durability, missing keys,
 * deletion, wrong-kind loads, the memory-only mode and the shared instance. Tests that touch the
 * disk declare their TempFolder before the store, so the store closes before the folder goes.
 */
#include "platform/save_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "platform/data_folder.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

struct StageRecord {
  int _stageId = 0;
  bool _isUnlocked = false;
  int _starCount = 0;
  double _highScore = 0;
  // EXPECT_EQ on a vector of records needs this. It compares the double exactly, which works
  // because 12.5 and 0 have exact binary forms.
  bool operator==(const StageRecord&) const = default;
};
// Generates the JSON conversions, with the member names as JSON keys. It must stay in the struct's
// own namespace to be found, and a new field must be added here too or it is dropped on save.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(StageRecord, _stageId, _isUnlocked, _starCount, _highScore)

// Each case saves a value, then checks it in the same store and after a reopen.
struct RoundTrip {
  const char* name;
  std::function<void(SaveStore&)> save;
  // Runs twice per case, on the writing store and on the reopened one, so it may only read.
  std::function<void(const SaveStore&)> check;
};

// GoogleTest finds this by argument type and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.name; }

std::vector<RoundTrip> RoundTrips() {
  // Each check passes a default that differs from the stored value, so a lost key can't pass:
  // false is loaded with default true, the empty string with default "x". The smallest int is
  // written as -2147483647 - 1 because 2147483648 alone does not fit an int.
  return {
      {"int", [](SaveStore& s) { s.Save("EpisodeUnlock_001", 1); },
       [](const SaveStore& s) { EXPECT_EQ(s.Load<int>("EpisodeUnlock_001", 0), 1); }},
      {"negative int", [](SaveStore& s) { s.Save("i", -2147483647 - 1); },
       [](const SaveStore& s) { EXPECT_EQ(s.Load<int>("i", 0), std::numeric_limits<int>::min()); }},
      {"float", [](SaveStore& s) { s.Save("TotalCoinCollect", -20.5f); },
       [](const SaveStore& s) { EXPECT_EQ(s.Load<float>("TotalCoinCollect", 0.0f), -20.5f); }},
      {"float keeps every bit", [](SaveStore& s) { s.Save("f", 0.1f); },
       [](const SaveStore& s) { EXPECT_EQ(s.Load<float>("f", 0.0f), 0.1f); }},
      {"double", [](SaveStore& s) { s.Save("StageSaveData_stageHighScore_07", 10000.125); },
       [](const SaveStore& s) {
         EXPECT_EQ(s.Load<double>("StageSaveData_stageHighScore_07", 0.0), 10000.125);
       }},
      {"bool", [](SaveStore& s) { s.Save("StageSaveData_stageUnlock_142", true); },
       [](const SaveStore& s) {
         EXPECT_TRUE(s.Load<bool>("StageSaveData_stageUnlock_142", false));
       }},
      {"bool false", [](SaveStore& s) { s.Save("b", false); },
       [](const SaveStore& s) { EXPECT_FALSE(s.Load<bool>("b", true)); }},
      {"string with quotes and UTF-8",
       [](SaveStore& s) { s.Save("name", std::string("a'b\"c; DROP TABLE save; -- é🍲")); },
       [](const SaveStore& s) {
         // Pasted into SQL text, the quote would end the literal; the whole string has to come
         // back as plain data.
         EXPECT_EQ(s.Load<std::string>("name", ""), "a'b\"c; DROP TABLE save; -- é🍲");
       }},
      {"empty string", [](SaveStore& s) { s.Save("empty", std::string()); },
       [](const SaveStore& s) {
         // Tells a stored empty string from an absent key.
         EXPECT_TRUE(s.KeyExists("empty"));
         EXPECT_EQ(s.Load<std::string>("empty", "x"), "");
       }},
      {"list of int",
       [](SaveStore& s) {
         s.Save("levels", std::vector<int>{1, 5, 50});
       },
       [](const SaveStore& s) {
         // The extra parentheses keep the macro from splitting the braced list at its commas.
         EXPECT_EQ(s.Load<std::vector<int>>("levels", {}), (std::vector<int>{1, 5, 50}));
       }},
      {"list of records",
       [](SaveStore& s) {
         s.Save("records", std::vector<StageRecord>{{0, true, 3, 12.5}, {1, false, 0, 0}});
       },
       [](const SaveStore& s) {
         EXPECT_EQ(s.Load<std::vector<StageRecord>>("records", {}),
                   (std::vector<StageRecord>{{0, true, 3, 12.5}, {1, false, 0, 0}}));
       }},
      {"overwrite with another type",
       [](SaveStore& s) {
         s.Save("k", std::string("text"));
         // A key holds one value of one kind, so the number replaces the text.
         s.Save("k", 7);
       },
       [](const SaveStore& s) { EXPECT_EQ(s.Load<int>("k", 0), 7); }},
  };
}

class SaveStoreRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(SaveStoreRoundTrip, HoldsValueNowAndAfterReopen) {
  TempFolder folder;
  {
    SaveStore store(folder.path());
    // A store that fell back to memory would pass the first check without testing the file, so the
    // test stops here.
    ASSERT_FALSE(store.inMemoryOnly());
    GetParam().save(store);
    GetParam().check(store);
  }
  // The first store was destroyed at the end of the block, so this one can only know what the file
  // holds.
  SaveStore reopened(folder.path());
  GetParam().check(reopened);
}

INSTANTIATE_TEST_SUITE_P(Types, SaveStoreRoundTrip, ::testing::ValuesIn(RoundTrips()),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n) {
                             // Test names may hold only letters, digits and underscores: "float
                             // keeps every bit" becomes float_keeps_every_bit. The cast matters
                             // because isalnum is undefined for negative char values.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return n;
                         });

TEST(SaveStore, EachSaveIsOnDiskBeforeTheStoreCloses) {
  TempFolder folder;
  SaveStore writer(folder.path());
  writer.Save("PorridgeServe", 12.0f);
  // A second connection sees it while the first is still open: nothing waits for a flush.
  SaveStore reader(folder.path());
  EXPECT_EQ(reader.Load<float>("PorridgeServe", 0.0f), 12.0f);
}

// The end of a stage: what was written reaches the file itself (not only its journal), on
// the store's own thread, so a power cut after it loses nothing.
TEST(SaveStore, SyncCopiesTheJournalIntoTheFile) {
  TempFolder folder;
  SaveStore store(folder.path());
  store.Save("PorridgeServe", 12.0f);
  store.Save("CoinsBanked", 1500);
  store.Sync();
  // The file alone, as it would be read after a power cut took the journal's tail.
  const std::string uri = "file:" + (folder.path() / "save.sqlite").string() + "?immutable=1";
  int rows = 0;
  // The copy runs on another thread, so poll: at most 500 tries of 10 ms, about 5 seconds, ending
  // early once both rows show.
  for (int i = 0; i < 500 && rows < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Opened afresh on each try, because an immutable connection assumes the file never changes
    // and could keep showing old pages.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      // Until the copy is done the table may not be in the file yet; then the prepare fails and
      // rows stays 0 for another try.
      if (sqlite3_prepare_v2(db, "SELECT count(*) FROM save", -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW) {
        rows = sqlite3_column_int(st, 0);
      }
      sqlite3_finalize(st);
    }
    // SQLite can hand back a handle even when the open fails, so close in both cases, and after
    // the finalize, since an open statement would keep the connection busy.
    sqlite3_close(db);
  }
  EXPECT_EQ(rows, 2) << "the journal never reached the file";
}

TEST(SaveStore, MissingKeysGiveTheDefaultAndWriteNothing) {
  TempFolder folder;
  SaveStore store(folder.path());
  EXPECT_FALSE(store.KeyExists("TotalDiamondCollect"));
  EXPECT_EQ(store.Load<float>("TotalDiamondCollect", 5.0f), 5.0f);
  EXPECT_EQ(store.Load<int>("EpisodeUnlock_001", 1), 1);
  EXPECT_EQ(store.Load<std::string>("s", "fallback"), "fallback");
  EXPECT_EQ(store.Load<std::vector<int>>("levels", {1}), std::vector<int>{1});
  EXPECT_FALSE(store.KeyExists("TotalDiamondCollect"));
  // Neither the lookups nor the defaults handed out count as writes.
  EXPECT_EQ(store.writeCount(), 0u);
}

// Room made ahead for a text is no value: nothing is stored or written until the text is,
// and then the text (also one longer than the room, or over another kind) is what is kept.
TEST(SaveStore, RoomKeptForATextStoresNothingUntilItIsWritten) {
  TempFolder folder;
  const std::string longer(300, 'x');
  {
    SaveStore store(folder.path());
    store.Save("number", 5);
    store.KeepRoomForText("record", 64);
    store.KeepRoomForText("number", 64);
    EXPECT_FALSE(store.KeyExists("record"));
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"number"});
    // The one write is number = 5; making room adds none, even over an existing key.
    EXPECT_EQ(store.writeCount(), 1u);
    EXPECT_FALSE(store.hasUnsavedChanges());
    store.Save<std::string>("record", "{\"id\":1}");
    // 300 characters against room for 64: the room is a hint and not a limit.
    store.Save<std::string>("number", longer);
  }
  SaveStore reopened(folder.path());
  EXPECT_EQ(reopened.Load<std::string>("record", ""), "{\"id\":1}");
  EXPECT_EQ(reopened.Load<std::string>("number", ""), longer);
  reopened.KeepRoomForText("record", 512);  // a stored text keeps its value
  EXPECT_EQ(reopened.Load<std::string>("record", ""), "{\"id\":1}");
}

TEST(SaveStore, DeleteRemovesTheKeyFromDiskToo) {
  TempFolder folder;
  {
    SaveStore store(folder.path());
    store.Save("a", 1);
    store.Save("b", 2);
    store.DeleteKey("a");
    // Deleting an absent key is allowed and leaves the others alone.
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.KeyExists("a"));
    EXPECT_TRUE(store.KeyExists("b"));
  }
  SaveStore reopened(folder.path());
  EXPECT_FALSE(reopened.KeyExists("a"));
  EXPECT_EQ(reopened.Load<int>("b", 0), 2);
  EXPECT_EQ(reopened.Keys(), std::vector<std::string>{"b"});
}

// Loading a value as a kind it can't be gives the default (and a warning), never a crash.
TEST(SaveStore, LoadAsTheWrongKindGivesTheDefault) {
  TempFolder folder;
  SaveStore store(folder.path());
  store.Save("text", std::string("12"));
  store.Save("big", 1e20);
  store.Save("levels", std::vector<int>{1, 2});
  store.Save("whole", 3);
  // Capturing starts after the saves, so the warning looked for below comes from a load.
  engine::LogCapture log;
  EXPECT_EQ(store.Load<int>("text", -1), -1);
  EXPECT_EQ(store.Load<int>("big", -1), -1);  // out of range for int
  EXPECT_EQ(store.Load<std::string>("levels", "d"), "d");
  // One element of the wrong kind rejects the whole list; no partly converted list comes back.
  EXPECT_EQ(store.Load<std::vector<std::string>>("levels", {"d"}), std::vector<std::string>{"d"});
  EXPECT_TRUE(log.Contains("\"text\""));
  // Numbers convert between numeric types.
  EXPECT_EQ(store.Load<double>("whole", 0.0), 3.0);
  EXPECT_EQ(store.Load<float>("big", 0.0f), 1e20f);
}

TEST(SaveStore, EmptyFolderMeansMemoryOnly) {
  // Braces are needed: with parentheses this line would declare a function.
  SaveStore store{std::filesystem::path()};
  EXPECT_TRUE(store.inMemoryOnly());
  store.Save("k", 4);
  EXPECT_EQ(store.Load<int>("k", 0), 4);
}

TEST(SaveStore, InstanceFollowsTheCurrentDataFolder) {
  TempFolder first, second;
  DataFolder::SetCurrent(first.path());
  SaveStore::Instance().Save("k", 1);
  // Instance() is asked for again after each switch, since the store it gives depends on the
  // current folder.
  DataFolder::SetCurrent(second.path());
  EXPECT_FALSE(SaveStore::Instance().KeyExists("k"));
  DataFolder::SetCurrent(first.path());
  EXPECT_EQ(SaveStore::Instance().Load<int>("k", 0), 1);
  // Close the shared store while its folder still exists, then restore the default folder so later
  // tests don't inherit a deleted one.
  SaveStore::CloseInstance();
  DataFolder::ResetToDefault();
}

}  // namespace
}  // namespace platform
