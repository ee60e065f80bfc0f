#include "platform/preference_store.h"

#include <gtest/gtest.h>

#include "platform/data_folder.h"
#include "temp_folder.h"

namespace platform {
namespace {

TEST(PreferenceStore, TypedValuesAndDefaults) {
  PreferenceStore prefs{std::filesystem::path()};
  prefs.SetInt("MusicSetting", 0);
  prefs.SetFloat("RandomTime", 90.5f);
  prefs.SetString("RandomToppingUnlock", "1,0,1,1,0,1,0");
  EXPECT_EQ(prefs.GetInt("MusicSetting", 1), 0);
  EXPECT_EQ(prefs.GetFloat("RandomTime", 1.0f), 90.5f);
  EXPECT_EQ(prefs.GetString("RandomToppingUnlock"), "1,0,1,1,0,1,0");
  // Missing keys and keys of another type give the default.
  EXPECT_EQ(prefs.GetInt("Progress", 1), 1);
  EXPECT_EQ(prefs.GetString("RandomModeVariety", "COIN_inf_TIME"), "COIN_inf_TIME");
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
    prefs.DeleteKey("gone");
    prefs.SetInt("StageProgress", 13);  // after the last Save: written by the destructor
  }
  PreferenceStore reopened(folder.path());
  EXPECT_EQ(reopened.GetInt("StageProgress", 0), 13);
  EXPECT_EQ(reopened.GetFloat("RandomMaxGoal", 0.0f), 350.25f);
  EXPECT_EQ(reopened.GetString("RandomVariety"), "HARD");
  EXPECT_FALSE(reopened.HasKey("gone"));
}

TEST(PreferenceStore, InstanceIsBoundToTheCurrentFolderAndFlushedOnClose) {
  TempFolder folder;
  DataFolder::SetCurrent(folder.path());
  PreferenceStore::Instance().SetInt("first", 1);
  PreferenceStore::CloseInstance();
  EXPECT_EQ(PreferenceStore(folder.path()).GetInt("first", 0), 1);
  DataFolder::ResetToDefault();
}

}  // namespace
}  // namespace platform
