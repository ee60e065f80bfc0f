/*
 * Checks that typed values survive in a store backed by an SQLite file, and when they get there.
 * Setters and deletions change the open store only. Save, the destructor or closing the shared
 * instance carries them to the file, so the tests open a second store on the same folder to see
 * what was really written. One test goes around the store and writes rows with SQLite directly, to
 * put in numbers that the setters could not.
 */
#include "platform/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/data_folder.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

TEST(PreferenceStore, TypedValuesAndDefaults) {
  PreferenceStore prefs{std::filesystem::path()};
  prefs.SetInt("MusicSetting", 0);
  // 90.5 has an exact binary form, so the comparison further down can ask for equality.
  prefs.SetFloat("RandomTime", 90.5f);
  prefs.SetString("RandomToppingUnlock", "1,0,1,1,0,1,0");
  EXPECT_EQ(prefs.GetInt("MusicSetting", 1), 0);
  EXPECT_EQ(prefs.GetFloat("RandomTime", 1.0f), 90.5f);
  EXPECT_EQ(prefs.GetString("RandomToppingUnlock"), "1,0,1,1,0,1,0");
  // Missing keys and keys of another type give the default.
  EXPECT_EQ(prefs.GetInt("Progress", 1), 1);
  EXPECT_EQ(prefs.GetString("RandomModeVariety", "COIN_inf_TIME"), "COIN_inf_TIME");
  // The key exists but holds a float. It is not converted to 90, the caller's default comes back.
  EXPECT_EQ(prefs.GetInt("RandomTime", 7), 7);
  EXPECT_EQ(prefs.GetFloat("MusicSetting", 2.0f), 2.0f);
  EXPECT_TRUE(prefs.HasKey("MusicSetting"));
  prefs.DeleteKey("MusicSetting");
  EXPECT_FALSE(prefs.HasKey("MusicSetting"));
  EXPECT_EQ(prefs.GetInt("MusicSetting", 1), 1);
}

TEST(PreferenceStore, NothingReachesTheFileBeforeSave) {
  TempFolder folder;
  PreferenceStore prefs(folder.path());
  prefs.SetInt("TotalGameWin", 3);
  {
    // This store lives only in the inner block. The check after Save opens another one, which has
    // to read the file anew.
    PreferenceStore other(folder.path());  // reads what is on disk now
    EXPECT_FALSE(other.HasKey("TotalGameWin"));
  }
  prefs.Save();
  PreferenceStore other(folder.path());
  EXPECT_EQ(other.GetInt("TotalGameWin", 0), 3);
}

TEST(PreferenceStore, SecondOpenReadsWhatTheFirstWroteOnCleanExit) {
  TempFolder folder;
  {
    PreferenceStore prefs(folder.path());
    prefs.SetInt("StageProgress", 12);
    prefs.SetFloat("RandomMaxGoal", 350.25f);
    prefs.SetString("RandomVariety", "HARD");
    prefs.SetInt("gone", 1);
    prefs.Save();
    // The key is already in the file by now, so the destructor has to remove its row as well as
    // write the changed number.
    prefs.DeleteKey("gone");
    prefs.SetInt("StageProgress", 13);  // after the last Save: written by the destructor
  }
  PreferenceStore reopened(folder.path());
  EXPECT_EQ(reopened.GetInt("StageProgress", 0), 13);
  EXPECT_EQ(reopened.GetFloat("RandomMaxGoal", 0.0f), 350.25f);
  EXPECT_EQ(reopened.GetString("RandomVariety"), "HARD");
  EXPECT_FALSE(reopened.HasKey("gone"));
}

// Saves in a row whose keys change kind between them (a text where a number was, and back)
// and mix with deletions: what a second open reads is each save's values exactly.
TEST(PreferenceStore, KeysChangingKindFromSaveToSaveReadBackExactly) {
  struct Write {
    const char* key;
    char kind;  // 'i' int, 'f' float, 's' text, 'd' delete
    const char* value;
  };
  // Each row touches all three keys, so checking one row after its save covers the whole content.
  // Key b, for example, goes from text to number to text and is then deleted.
  const std::vector<std::vector<Write>> saves = {
      {{"a", 'i', "7"}, {"b", 's', "a text longer than the short room"}, {"c", 'f', "2.5"}},
      {{"b", 'i', "5"}, {"a", 's', "another text, long enough to need room"}, {"c", 's', "x"}},
      {{"a", 'd', ""}, {"c", 'i', "9"}, {"b", 's', "b's text again, long and longer still"}},
      {{"a", 'f', "0.25"}, {"b", 'd', ""}, {"c", 's', "the last text of the row, long too"}},
  };
  TempFolder folder;
  PreferenceStore prefs(folder.path());
  for (std::size_t n = 0; n < saves.size(); ++n) {
    SCOPED_TRACE("save " + std::to_string(n));
    for (const Write& w : saves[n]) {
      switch (w.kind) {
        case 'i':
          prefs.SetInt(w.key, std::stoi(w.value));
          break;
        case 'f':
          prefs.SetFloat(w.key, std::stof(w.value));
          break;
        case 's':
          prefs.SetString(w.key, w.value);
          break;
        default:
          prefs.DeleteKey(w.key);
      }
    }
    prefs.Save();
    // The first store stays open and goes on to the next save, so changes must add up correctly
    // within one store and not only after a fresh start.
    PreferenceStore reopened(folder.path());
    for (const Write& w : saves[n]) {
      SCOPED_TRACE(w.key);
      switch (w.kind) {
        case 'i':
          EXPECT_EQ(reopened.GetInt(w.key, -1), std::stoi(w.value));
          break;
        case 'f':
          EXPECT_EQ(reopened.GetFloat(w.key, -1.0f), std::stof(w.value));
          break;
        case 's':
          EXPECT_EQ(reopened.GetString(w.key), w.value);
          break;
        default:
          EXPECT_FALSE(reopened.HasKey(w.key));
      }
    }
  }
}

// Numbers in the file beyond what the key's type holds read as the default with a warning,
// never cut (4294967306 is not 10).
TEST(PreferenceStore, StoredNumbersOutOfRangeReadAsTheDefault) {
  TempFolder folder;
  { PreferenceStore(folder.path()).SetInt("made", 1); }
  // The integer rows sit on both sides of the 32-bit limits: 2147483647 is the largest that fits
  // and is read as it is, -2147483649 is one below the smallest and gives the default. The float
  // rows do the same with 1e300, far beyond a float.
  const struct {
    const char* key;
    const char* sql;  // type and value columns
    bool isInt;
    double read;  // what a read with the default 7 gives
  } cases[] = {
      {"big", "1, 4294967306", true, 7},          {"low", "1, -2147483649", true, 7},
      {"top", "1, 2147483647", true, 2147483647}, {"huge", "2, 1e300", false, 7},
      {"small", "2, -1e300", false, 7},           {"fine", "2, 1.5", false, 1.5},
  };
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / PreferenceStore::kFileName).c_str(), &db), SQLITE_OK);
  for (const auto& c : cases) {
    const std::string sql =
        std::string("INSERT INTO prefs(key, type, value) VALUES('") + c.key + "', " + c.sql + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  // The direct connection is closed before the store opens the same file.
  sqlite3_close(db);

  // Capturing starts before the store is opened, so a warning counts whether it comes on opening
  // or on reading.
  engine::LogCapture log;
  PreferenceStore prefs(folder.path());
  for (const auto& c : cases) {
    const double read = c.isInt ? static_cast<double>(prefs.GetInt(c.key, 7))
                                : static_cast<double>(prefs.GetFloat(c.key, 7.0f));
    EXPECT_EQ(read, c.read) << c.key;
    // No row stores 7, so reading 7 means the default was used, and exactly those rows must have
    // warned with their key.
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, c.key), c.read == 7) << c.key;
  }
}

TEST(PreferenceStore, InstanceIsBoundToTheCurrentFolderAndFlushedOnClose) {
  TempFolder folder;
  // The folder has to be set before the shared instance is asked for, as that is where it keeps
  // its file.
  DataFolder::SetCurrent(folder.path());
  PreferenceStore::Instance().SetInt("first", 1);
  PreferenceStore::CloseInstance();
  // Save was never called, so finding the value shows that closing the instance wrote it.
  EXPECT_EQ(PreferenceStore(folder.path()).GetInt("first", 0), 1);
  // The current folder is shared by the whole process, so later tests need the default back.
  DataFolder::ResetToDefault();
}

}  // namespace
}  // namespace platform
