/*
 * Runs GameDataManager against real stores in a temporary folder and checks what it writes, loads,
 * announces and refuses. Start wakes a manager on the current folder, and Restart closes the
 * stores and builds a new engine on the same files, so a value that survives Restart has really
 * been saved. Numeric progress goes to SaveStore, where Snapshot and the write counter expose any
 * change, while the win count goes to PreferenceStore. Many tests are tables of cases, some
 * sharing one manager and others restarting for each row.
 */
#include "core/game_data_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/achievement_data_class.h"
#include "core/event_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "services/play_cloud_data_manager.h"
#include "tests/support/game_statics.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::PreferenceStore;
using platform::SaveStore;

// Counts the hub's coin-bar refresh announcements.
struct Announcements {
  int coin = 0;
  int diamond = 0;
  void OnCoin() { ++coin; }
  void OnDiamond() { ++diamond; }
};
// Shared by the whole test file because the static events keep its address; SetUp zeroes the
// counts before each test.
Announcements g_announced;

// Two digits is a minimum width, not a limit: 7 gives "07", 42 gives "42" and 142 gives "142". The
// stage keys above 99 rely on this.
std::string Two(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// The store's content as key -> number (every saved-progress value is numeric).
std::map<std::string, double> Snapshot() {
  std::map<std::string, double> out;
  for (const std::string& key : SaveStore::Instance().Keys()) {
    // A value that can't be read as a number comes back as -999, which matches no expected default
    // and so shows up as a difference in the comparison.
    out[key] = SaveStore::Instance().Load<double>(key, -999.0);
  }
  return out;
}

class GameDataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both stores are closed before the folder changes, so that their next use opens files in this
    // test's folder. The engine comes last, after the statics that its components will fill have
    // been reset.
    SaveStore::CloseInstance();
    PreferenceStore::CloseInstance();
    platform::DataFolder::SetCurrent(folder_.path());
    test::ResetGameStatics();
    g_announced = {};
    EventManager::onUpdateTotalUICoinEvent.Add<&Announcements::OnCoin>(&g_announced);
    EventManager::onUpdateTotalUIDiamondEvent.Add<&Announcements::OnDiamond>(&g_announced);
    engine_ = std::make_unique<engine::Engine>();
  }

  void TearDown() override {
    EventManager::onUpdateTotalUICoinEvent.Remove<&Announcements::OnCoin>(&g_announced);
    EventManager::onUpdateTotalUIDiamondEvent.Remove<&Announcements::OnDiamond>(&g_announced);
    // The engine is destroyed while the stores and the folder are still in place, so components
    // that go down with it don't meet a half-dismantled environment. Only then are the stores
    // closed and the default folder restored.
    engine_.reset();
    SaveStore::CloseInstance();
    PreferenceStore::CloseInstance();
    platform::DataFolder::ResetToDefault();
    test::ResetGameStatics();
  }

  // Builds the component as the scene would: fields first, then it wakes.
  GameDataManager* Start(std::vector<int> episodeFlags = {0, 0}, bool cheats = false) {
    engine::Scene& scene = engine_->scene();
    GameDataManager* manager = nullptr;
    {
      // The component wakes when this scope closes, not at AddComponent. The flags and the cheat
      // switch must therefore be set inside the braces, and by the return the manager has already
      // loaded its data and written missing defaults.
      engine::BuildScope scope(scene);
      manager = scene.CreateObject("GameData")->AddComponent<GameDataManager>();
      manager->_episodesUnlock = std::move(episodeFlags);
      manager->_cheatsOn = cheats;
    }
    return manager;
  }

  // A new run of the game on the same data folder.
  GameDataManager* Restart(std::vector<int> episodeFlags = {0, 0}, bool cheats = false) {
    // Destroying the engine leaves manager pointers from an earlier Start dangling, so tests that
    // go on using the manager take the new return value. The folder is untouched and the event
    // listeners added in SetUp stay registered. It also works as the first start of a test.
    engine_.reset();
    SaveStore::CloseInstance();
    PreferenceStore::CloseInstance();
    test::ResetGameStatics();
    engine_ = std::make_unique<engine::Engine>();
    return Start(std::move(episodeFlags), cheats);
  }

  TempFolder folder_;
  std::unique_ptr<engine::Engine> engine_;
};

// Adds up to 217 keys: 8 single values, 3 for the first normal stage, 3 for the first event stage,
// 3 for stage 100 and 4 times 50 for upgrades and achievements. The other stages get no keys until
// they are saved. Unlock flags are booleans in the store and appear here as 1 or 0.
std::map<std::string, double> FirstStartDefaults() {
  std::map<std::string, double> expected = {
      {"PorridgeServe", 0},       {"TotalCoinCollect", 0},
      {"TotalCoinCollect2", 0},   {"TotalCoinCollect3", 0},
      {"EpisodeUnlock_001", 1},   {"EpisodeUnlock_002", 0},
      {"TotalDiamondCollect", 0}, {"FreeDiamondCampaign_covid19", 0},
  };
  for (const char* prefix : {"StageSaveData_stage", "StageSaveDataEvent_stage"}) {
    for (const char* suffix : {"Unlock_00", "StarCount_00", "HighScore_00"}) {
      expected[std::string(prefix) + suffix] = std::string(suffix) == "Unlock_00" ? 1 : 0;
    }
  }
  expected["StageSaveData_stageUnlock_100"] = 1;
  expected["StageSaveData_stageStarCount_100"] = 0;
  expected["StageSaveData_stageHighScore_100"] = 0;
  for (int i = 0; i < 50; ++i) {
    expected["IngrediendsUpgrade_Level_" + Two(i)] = 1;
    expected["DrinksUpgrade_Level_" + Two(i)] = 1;
    expected["ToolsUpgrade_Level_" + Two(i)] = 1;
    expected["AchievementDataProgress_" + Two(i)] = 0;
  }
  return expected;
}

TEST_F(GameDataManagerTest, FirstStartWritesExactlyTheDefaults) {
  // Three flags are passed, yet the defaults hold keys for only the first two episodes; the third
  // gets its key when it is unlocked.
  GameDataManager* data = Start({0, 0, 0});

  const std::map<std::string, double> expected = FirstStartDefaults();
  EXPECT_EQ(Snapshot(), expected);
  // Together with the equal snapshot this shows that each key is written once: 217 writes for 217
  // keys.
  EXPECT_EQ(SaveStore::Instance().writeCount(), expected.size());
  EXPECT_FALSE(PreferenceStore::Instance().HasKey("TotalGameWin"));

  EXPECT_EQ(GameDataManager::Instance.Get(), data);
  EXPECT_EQ(data->_stageSaveDataList.size(), 200u);
  EXPECT_EQ(data->_stageEventSaveDataList.size(), 40u);
  EXPECT_EQ(data->_ingrediendtUpgradeLevel, std::vector<int>(50, 1));
  EXPECT_EQ(data->_drinkUpgradeLevel, std::vector<int>(50, 1));
  EXPECT_EQ(data->_toolsUpgradeLevel, std::vector<int>(50, 1));
  EXPECT_EQ(data->_achievementSaveDataList, std::vector<float>(50, 0.0f));
  EXPECT_EQ(data->_episodesUnlock, (std::vector<int>{1, 0, 0}));
  for (int i = 0; i < 200; ++i) {
    const StageSaveData& r = data->_stageSaveDataList[static_cast<std::size_t>(i)];
    EXPECT_EQ(r._stageId, i);
    // Stages 0 and 100 are the first stages of the two normal episodes, which share one list of
    // 200 records. Each must start open, or its episode would have nothing to play.
    EXPECT_EQ(r._isUnlocked, i == 0 || i == 100) << i;
    EXPECT_EQ(r._starCount, 0);
  }
  EXPECT_TRUE(data->_stageEventSaveDataList[0]._isUnlocked);
  EXPECT_FALSE(data->_stageEventSaveDataList[1]._isUnlocked);
}

// Changes one value of nearly every kind, restarts and compares. The wallet is picked by
// EpisodeSelectId, so the three UpdateGold calls put 120, 30 and 7 into separate wallets.
TEST_F(GameDataManagerTest, SecondStartWritesNothingAndLoadsWhatWasSaved) {
  GameDataManager* data = Start({0, 0, 0});
  GameDataManager::UpdateGold(120.0f);
  GameController::EpisodeSelectId = 1;
  GameDataManager::UpdateGold(30.0f);
  GameController::EpisodeSelectId = 2;
  GameDataManager::UpdateGold(7.0f);
  GameController::EpisodeSelectId = 0;
  GameDataManager::UpdateDiamond(45.0f, false);
  data->_stageSaveDataList[5] = {5, true, 2, 1234.5};
  data->SaveStageGameData(5);
  data->_stageEventSaveDataList[3] = {3, true, 1, 99.0};
  data->SaveStageEventGameData(3);
  data->_ingrediendtUpgradeLevel[11] = 4;
  data->SaveIngredientLevel(11);
  data->_drinkUpgradeLevel[2] = 6;
  data->SaveDrinkLevel(2);
  data->_toolsUpgradeLevel[49] = 9;
  data->SaveToolsLevel(49);
  data->_porridgeServe = 17.0f;
  data->SaveDataServePorridge();
  GameDataManager::freeDiamond = 1;
  data->ClaimFreeDiamond();
  data->UnlockEpisode(1);
  // This creates EpisodeUnlock_003, which the first start left out. The restart must pick it up,
  // hence the 1 in the third place of the loaded flags.
  data->UnlockEpisode(2);
  GameDataManager::UpdateWinCount();
  EXPECT_FALSE(PreferenceStore::Instance().hasUnsavedChanges()) << "a win is flushed at once";
  GameDataManager::SetCoin(500.0f, 1);  // memory only
  const std::map<std::string, double> before = Snapshot();

  data = Restart({0, 0, 0});

  // The counter begins again when the store is reopened, so zero means that a start with existing
  // keys rewrites none of them, not even with the same value.
  EXPECT_EQ(SaveStore::Instance().writeCount(), 0u);
  EXPECT_EQ(Snapshot(), before);
  // Wallet 1 comes back as 30, not 500: SetCoin changed memory without storing, and no later
  // UpdateGold wrote the wallets before the restart.
  EXPECT_EQ(GameDataManager::CoinCollected, (std::array<float, 3>{120.0f, 30.0f, 7.0f}));
  EXPECT_EQ(GameDataManager::Diamond, 45.0f);
  EXPECT_EQ(GameDataManager::freeDiamond, 1);
  EXPECT_EQ(GameDataManager::TotalWins, 1);
  EXPECT_EQ(data->_porridgeServe, 17.0f);
  EXPECT_EQ(data->_episodesUnlock, (std::vector<int>{1, 1, 1}));
  const StageSaveData& stage = data->_stageSaveDataList[5];
  EXPECT_TRUE(stage._isUnlocked);
  EXPECT_EQ(stage._starCount, 2);
  EXPECT_EQ(stage._highScore, 1234.5);
  EXPECT_TRUE(data->_stageEventSaveDataList[3]._isUnlocked);
  EXPECT_EQ(data->_stageEventSaveDataList[3]._starCount, 1);
  EXPECT_EQ(data->_ingrediendtUpgradeLevel[11], 4);
  EXPECT_EQ(data->_drinkUpgradeLevel[2], 6);
  EXPECT_EQ(data->_toolsUpgradeLevel[49], 9);
}

// Stage and upgrade keys carry the zero-based index with at least two digits. Episode keys differ:
// they count from one and use three digits, so index 1 is stored under EpisodeUnlock_002.
TEST_F(GameDataManagerTest, KeysUseZeroPaddedIndices) {
  struct Case {
    const char* what;
    std::function<void(GameDataManager&)> change;
    std::string key;
    int stored;
  };
  const std::vector<Case> cases = {
      {"stage 0",
       [](GameDataManager& d) {
         d._stageSaveDataList[0]._starCount = 3;
         d.SaveStageGameData(0);
       },
       "StageSaveData_stageStarCount_00", 3},
      {"stage 7",
       [](GameDataManager& d) {
         d._stageSaveDataList[7]._starCount = 2;
         d.SaveStageGameData(7);
       },
       "StageSaveData_stageStarCount_07", 2},
      {"stage 42",
       [](GameDataManager& d) {
         d._stageSaveDataList[42]._isUnlocked = true;
         d.SaveStageGameData(42);
       },
       "StageSaveData_stageUnlock_42", 1},
      {"stage 142",
       [](GameDataManager& d) {
         d._stageSaveDataList[142]._starCount = 1;
         d.SaveStageGameData(142);
       },
       "StageSaveData_stageStarCount_142", 1},
      {"event stage 7",
       [](GameDataManager& d) {
         d._stageEventSaveDataList[7]._isUnlocked = true;
         d.SaveStageEventGameData(7);
       },
       "StageSaveDataEvent_stageUnlock_07", 1},
      {"ingredient 7",
       [](GameDataManager& d) {
         d._ingrediendtUpgradeLevel[7] = 5;
         d.SaveIngredientLevel(7);
       },
       "IngrediendsUpgrade_Level_07", 5},
      {"drink 42",
       [](GameDataManager& d) {
         d._drinkUpgradeLevel[42] = 3;
         d.SaveDrinkLevel(42);
       },
       "DrinksUpgrade_Level_42", 3},
      {"tool 0",
       [](GameDataManager& d) {
         d._toolsUpgradeLevel[0] = 8;
         d.SaveToolsLevel(0);
       },
       "ToolsUpgrade_Level_00", 8},
      {"episode 1", [](GameDataManager& d) { d.UnlockEpisode(1); }, "EpisodeUnlock_002", 1},
      {"episode 2", [](GameDataManager& d) { d.UnlockEpisode(2); }, "EpisodeUnlock_003", 1},
  };
  // The third flag is needed for the episode 2 case, since UnlockEpisode refuses an index beyond
  // the flags. All cases share this manager, which works because each one checks a different key.
  GameDataManager* data = Start({0, 0, 0});
  for (const Case& c : cases) {
    c.change(*data);
    // The fallback of -1 is no expected value, so a missing key can't pass for a stored one.
    EXPECT_EQ(SaveStore::Instance().Load<int>(c.key, -1), c.stored) << c.what;
  }
}

// Saving corrects the record in memory as well as in the store. Loading does no such correction: a
// stored false for stage 0 is kept, as StoredValuesAreKeptAsStored checks.
TEST_F(GameDataManagerTest, SavingStageZeroAlwaysStoresItUnlocked) {
  GameDataManager* data = Start();
  data->_stageSaveDataList[0]._isUnlocked = false;
  data->SaveStageGameData(0);
  EXPECT_TRUE(data->_stageSaveDataList[0]._isUnlocked);
  EXPECT_TRUE(SaveStore::Instance().Load<bool>("StageSaveData_stageUnlock_00", false));
}

// The result is the index of the first locked stage in the episode plus one, counted over the
// whole list and capped at 200. With stages 0 to 4 open, stage 5 is the first locked one and gives
// 6; for episode 2 on a first start it is stage 101, giving 102. With stages 2 to 9 open but 1
// locked, the answer stays 2. Event and unknown episodes give 0.
TEST_F(GameDataManagerTest, StageUnlockCountIsAbsoluteOverBothEpisodes) {
  struct Case {
    const char* what;
    int episode;
    int unlockedFrom, unlockedTo;  // extra records unlocked, [from, to)
    int expected;
  };
  const Case cases[] = {
      {"first start, episode 1", 0, 0, 0, 2}, {"first start, episode 2", 1, 0, 0, 102},
      {"event episode", 2, 0, 0, 0},          {"five stages of episode 1", 0, 1, 5, 6},
      {"a gap stops the count", 0, 2, 10, 2}, {"all of episode 2", 1, 100, 200, 200},
      {"unknown episode", 3, 0, 0, 0},        {"negative episode", -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The unlocks below are made only in memory, so a restart is enough to put each case back to
    // the default records.
    GameDataManager* data = Restart();
    for (int i = c.unlockedFrom; i < c.unlockedTo; ++i)
      data->_stageSaveDataList[i]._isUnlocked = true;
    GameController::EpisodeSelectId = c.episode;
    EXPECT_EQ(data->GetStageUnlockCount(), c.expected) << c.what;
    GameController::EpisodeSelectId = 0;
  }
}

TEST_F(GameDataManagerTest, WalletsHaveNoFloorAndAreStoredPerEpisode) {
  Start();
  GameDataManager::UpdateGold(30.0f);
  // Forgets the announcement from the first update, so that the count checked below belongs to the
  // withdrawal alone: 30 - 50 = -20, stored and announced once.
  g_announced.coin = 0;
  GameDataManager::UpdateGold(-50.0f);
  EXPECT_EQ(GameDataManager::GetTotalGoldCollected(), -20.0f);
  EXPECT_EQ(SaveStore::Instance().Load<float>("TotalCoinCollect", 0.0f), -20.0f);
  EXPECT_EQ(g_announced.coin, 1);

  GameController::EpisodeSelectId = 1;
  GameDataManager::UpdateGold(250.0f);
  EXPECT_EQ(GameDataManager::GetTotalGoldCollected(), 250.0f);
  EXPECT_EQ(GameDataManager::GetTotalGoldCollected(0), -20.0f);
  EXPECT_EQ(SaveStore::Instance().Load<float>("TotalCoinCollect2", 0.0f), 250.0f);

  GameDataManager::SetCoin(900.0f, 2);
  EXPECT_EQ(GameDataManager::GetTotalGoldCollected(2), 900.0f);
  // The stored wallet still has its first-start value of 0 while memory says 900. The fallback of
  // -1 tells that stored 0 apart from a missing key.
  EXPECT_EQ(SaveStore::Instance().Load<float>("TotalCoinCollect3", -1.0f), 0.0f);
  GameDataManager::UpdateGold(0.0f);  // stores every wallet
  EXPECT_EQ(SaveStore::Instance().Load<float>("TotalCoinCollect3", -1.0f), 900.0f);
}

// Until the cloud game has loaded, each change is also added to _diamondRedeem, spending included:
// -100 leaves -100 there. After the load it stays 0. The local total, the store and the single
// announcement are the same in both situations.
TEST_F(GameDataManagerTest, DiamondChangesAreStoredAndCountedBeforeTheCloudLoad) {
  struct Case {
    const char* what;
    bool cloudLoaded;
    float value;
    bool saveGame;
    float redeemAfter;
    bool saveAsked;
  };
  const Case cases[] = {
      {"earned before the load", false, 5.0f, false, 5.0f, false},
      {"earned after the load", true, 5.0f, false, 0.0f, false},
      {"spent before the load, with save", false, -100.0f, true, -100.0f, true},
      {"earned after the load, with save", true, 100.0f, true, 0.0f, true},
  };
  for (const Case& c : cases) {
    Restart();
    PlayCloudDataManager* cloud = PlayCloudDataManager::Instance;
    // An assertion that stops the test, because the next line writes through this pointer.
    ASSERT_NE(cloud, nullptr);
    cloud->_isGameLoad = c.cloudLoaded;
    // Set directly, without storing or announcing. The store may still hold the previous case's
    // total, but UpdateDiamond works from memory, so 200 plus 5 gives 205 whatever was stored.
    GameDataManager::Diamond = 200.0f;
    g_announced.diamond = 0;
    engine::LogCapture log;

    GameDataManager::UpdateDiamond(c.value, c.saveGame);

    EXPECT_EQ(GameDataManager::GetTotalDiamondCollected(), 200.0f + c.value) << c.what;
    EXPECT_EQ(SaveStore::Instance().Load<float>("TotalDiamondCollect", 0.0f), 200.0f + c.value)
        << c.what;
    EXPECT_EQ(cloud->_diamondRedeem, c.redeemAfter) << c.what;
    EXPECT_EQ(g_announced.diamond, 1) << c.what;
    // The cloud save doesn't go through in this setup, so its skip message in the log is the
    // visible sign that one was requested.
    EXPECT_EQ(log.Contains("Cloud save skipped"), c.saveAsked) << c.what;
  }
}

// The limits tried are 200 stages, 40 event stages, 50 upgrades and savings, 3 wallets and as many
// episodes as the scene has flags. Each call must leave a warning and write nothing; reads out of
// range return 0.
TEST_F(GameDataManagerTest, BadIndicesAreLoggedAndChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(GameDataManager&)> call;
  };
  const std::vector<Case> cases = {
      {"stage -1", [](GameDataManager& d) { d.SaveStageGameData(-1); }},
      {"stage 200", [](GameDataManager& d) { d.SaveStageGameData(200); }},
      {"event stage 40", [](GameDataManager& d) { d.SaveStageEventGameData(40); }},
      {"ingredient 50", [](GameDataManager& d) { d.SaveIngredientLevel(50); }},
      {"drink -1", [](GameDataManager& d) { d.SaveDrinkLevel(-1); }},
      {"tool 1000", [](GameDataManager& d) { d.SaveToolsLevel(1000); }},
      {"savings 50", [](GameDataManager& d) { d.SaveAchievementProgress(50); }},
      {"savings read -3",
       [](GameDataManager& d) { EXPECT_EQ(d.LoadAchievementProgress(-3), 0.0f); }},
      {"episode beyond the scene's flags", [](GameDataManager& d) { d.UnlockEpisode(2); }},
      {"episode -1", [](GameDataManager& d) { d.UnlockEpisode(-1); }},
      {"wallet 3", [](GameDataManager&) { GameDataManager::SetCoin(1.0f, 3); }},
      {"wallet read 5",
       [](GameDataManager&) { EXPECT_EQ(GameDataManager::GetTotalGoldCollected(5), 0.0f); }},
      {"selected episode 7",
       [](GameDataManager&) {
         // UpdateGold normally stores every wallet, but with an unknown episode selected it must
         // stop before that, or the write count below would rise. The selection is put back for
         // the checks that follow.
         GameController::EpisodeSelectId = 7;
         GameDataManager::UpdateGold(10.0f);
         EXPECT_EQ(GameDataManager::GetTotalGoldCollected(), 0.0f);
         GameController::EpisodeSelectId = 0;
       }},
  };
  // The default of two flags makes episode 2 the first index out of range.
  GameDataManager* data = Start();
  const std::map<std::string, double> before = Snapshot();
  const std::uint64_t writes = SaveStore::Instance().writeCount();
  for (const Case& c : cases) {
    // A fresh capture for each case, so that a warning from an earlier call can't count for this
    // one.
    engine::LogCapture log;
    c.call(*data);
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 1u) << c.what;
    EXPECT_EQ(SaveStore::Instance().writeCount(), writes) << c.what;
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(GameDataManager::CoinCollected, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(data->_stageSaveDataList.size(), 200u);
  EXPECT_EQ(data->_episodesUnlock.size(), 2u);
}

// The record of a stage outcome is outside input like any stored value: one that can't be
// read is reported and ignored, a readable one ahead of the preferences finishes them.
TEST_F(GameDataManagerTest, StageOutcomeRecordIsCheckedBeforeItFinishesThePreferences) {
  // An id of 0 and a prefs value that isn't a list each reject the whole record. In the last row
  // the record is accepted and only its bad entries are skipped: a bare 7, a list that is too
  // short, a text where a number belongs, and 99999999999, which is above the int maximum of
  // 2147483647. Its good entry still sets StageProgress to 9.
  const struct {
    const char* record;
    int stageAfter;  // "StageProgress" once the manager has started (-1: not set)
    bool warned;
  } cases[] = {
      {"not json", -1, true},
      {R"({"id": 0, "prefs": []})", -1, true},
      {R"({"id": 3, "prefs": {"StageProgress": 9}})", -1, true},
      {R"({"id": 3, "prefs": [["StageProgress", "int", 9], 7, ["x"], ["y", "int", "z"],
                              ["big", "int", 99999999999]]})",
       9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    SaveStore::Instance().Save<std::string>("StageOutcome", std::string(c.record));
    PreferenceStore::Instance().DeleteKey("StageProgress");
    // With the id removed, the preferences look as if they had not yet taken in any outcome, so a
    // record with id 3 is ahead of them. A leftover id could make it count as already applied.
    PreferenceStore::Instance().DeleteKey("StageOutcomeId");
    // The capture has to exist before Restart, since the record is read and any warning logged
    // while the manager wakes.
    engine::LogCapture log;
    Restart();
    EXPECT_EQ(PreferenceStore::Instance().GetInt("StageProgress", -1), c.stageAfter);
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("big"));
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "StageOutcome"), c.warned);
  }
}

// A win count at the top of its range stays there instead of wrapping.
TEST_F(GameDataManagerTest, WinCountSaturates) {
  // Set before Start, which loads the count into TotalWins. One more win would overflow a signed
  // int, so both the value in memory and the stored one must stay at the maximum.
  PreferenceStore::Instance().SetInt("TotalGameWin", std::numeric_limits<int>::max());
  Start();
  GameDataManager::UpdateWinCount();
  EXPECT_EQ(GameDataManager::TotalWins, std::numeric_limits<int>::max());
  EXPECT_EQ(PreferenceStore::Instance().GetInt("TotalGameWin", 0), std::numeric_limits<int>::max());
}

// Two episodes are the minimum. A single flag grows to two, with the first opened as on any first
// start, and the added one gets its own key, EpisodeUnlock_002.
TEST_F(GameDataManagerTest, TooFewEpisodeFlagsInTheSceneAreWidenedToTwo) {
  engine::LogCapture log;
  GameDataManager* data = Start({0});
  EXPECT_EQ(data->_episodesUnlock, (std::vector<int>{1, 0}));
  EXPECT_TRUE(SaveStore::Instance().KeyExists("EpisodeUnlock_002"));
  EXPECT_GE(log.Count(engine::LogLevel::Warning), 1u);
}

// Odd but readable values are taken as they are: no clamping of negative or huge amounts, and an
// integer 75 is read as 75.0. The zero write count shows that loading doesn't put a tidied value
// back either.
TEST_F(GameDataManagerTest, StoredValuesAreKeptAsStored) {
  struct Case {
    const char* what;
    std::function<void()> store;
    std::function<void(GameDataManager&)> check;
  };
  const std::vector<Case> cases = {
      {"negative wallet", [] { SaveStore::Instance().Save<float>("TotalCoinCollect", -20.0f); },
       [](GameDataManager&) { EXPECT_EQ(GameDataManager::GetTotalGoldCollected(0), -20.0f); }},
      {"huge wallet", [] { SaveStore::Instance().Save<float>("TotalCoinCollect2", 3.0e30f); },
       [](GameDataManager&) { EXPECT_EQ(GameDataManager::GetTotalGoldCollected(1), 3.0e30f); }},
      {"wallet stored as int", [] { SaveStore::Instance().Save<int>("TotalCoinCollect3", 75); },
       [](GameDataManager&) { EXPECT_EQ(GameDataManager::GetTotalGoldCollected(2), 75.0f); }},
      {"negative diamonds", [] { SaveStore::Instance().Save<float>("TotalDiamondCollect", -5.0f); },
       [](GameDataManager&) { EXPECT_EQ(GameDataManager::Diamond, -5.0f); }},
      {"locked first stage",
       [] { SaveStore::Instance().Save<bool>("StageSaveData_stageUnlock_00", false); },
       [](GameDataManager& d) { EXPECT_FALSE(d._stageSaveDataList[0]._isUnlocked); }},
  };
  for (const Case& c : cases) {
    // The first restart makes sure the defaults are on disk, and the second one reads the altered
    // value. Without the first, the second would write the missing keys and the zero write count
    // would fail. Earlier alterations remain in the folder, harmless because each case uses its
    // own key.
    Restart();
    c.store();
    GameDataManager* data = Restart();
    c.check(*data);
    EXPECT_EQ(SaveStore::Instance().writeCount(), 0u) << c.what;
  }
}

// Text where a number belongs is reported and read as the default of 0. The key exists, so the
// start doesn't write a default over it, and the text can still be read afterwards.
TEST_F(GameDataManagerTest, ValueOfTheWrongKindGivesTheDefaultAndStaysOnDisk) {
  Start();
  SaveStore::Instance().Save<std::string>("TotalCoinCollect", "lots");
  engine::LogCapture log;
  Restart();
  EXPECT_EQ(GameDataManager::GetTotalGoldCollected(0), 0.0f);
  EXPECT_GE(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_EQ(SaveStore::Instance().Load<std::string>("TotalCoinCollect", ""), "lots");
}

TEST_F(GameDataManagerTest, CorruptSaveFileStartsWithDefaultsAndIsKeptAside) {
  const std::string garbage = "this is no database, just the remains of a broken write";
  {
    // Written before Start, while the store is closed, so that the manager's first access to it
    // meets the damaged file.
    std::ofstream out(folder_ / SaveStore::kFileName, std::ios::binary);
    out << garbage;
  }
  GameDataManager* data = Start();
  EXPECT_EQ(Snapshot(), FirstStartDefaults());

  bool keptAside = false;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path())) {
    const std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. It passes over the new live file and unrelated files, leaving names that extend
    // the store's file name.
    if (name == SaveStore::kFileName || name.rfind(SaveStore::kFileName, 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    if (content == garbage) keptAside = true;
  }
  EXPECT_TRUE(keptAside);

  // The store that replaced the damaged one must also work: changes made now have to survive a
  // restart.
  GameDataManager::UpdateGold(10.0f);
  data->UnlockEpisode(1);
  data = Restart();
  EXPECT_EQ(GameDataManager::GetTotalGoldCollected(0), 10.0f);
  EXPECT_EQ(data->_episodesUnlock[1], 1);
}

// The live progress belongs to the content manager. Saving copies it into the manager's list and
// the store, and reading returns the saved figure, so 4500 is still the answer after the live
// value has moved to 9000.
TEST_F(GameDataManagerTest, SavingsProgressIsCopiedFromContentAndReadBackFromTheStore) {
  GameDataManager* data = Start();
  auto* content = engine_->scene().CreateObject("Content")->AddComponent<GameContentManager>();
  content->_achievementDataItems = {AchievementDataClass(0), AchievementDataClass(1)};
  content->_achievementDataItems[1]._progress = 4500.0f;

  data->SaveAchievementProgress(1);
  EXPECT_EQ(data->_achievementSaveDataList[1], 4500.0f);
  EXPECT_EQ(SaveStore::Instance().Load<float>("AchievementDataProgress_01", 0.0f), 4500.0f);

  content->_achievementDataItems[1]._progress = 9000.0f;  // live value moved on, not saved
  EXPECT_EQ(data->LoadAchievementProgress(1), 4500.0f);

  const std::uint64_t writes = SaveStore::Instance().writeCount();
  engine::LogCapture log;
  // Index 2 is valid for the 50 savings records but content has just rows 0 and 1. The save must
  // give up before it touches the list or the store.
  data->SaveAchievementProgress(2);  // no such content row
  EXPECT_GE(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_EQ(SaveStore::Instance().writeCount(), writes);
  EXPECT_EQ(data->_achievementSaveDataList[2], 0.0f);
}

// Starting with cheats on opens all 200 stages and stores them as open. Stage 5 has an earned
// record and keeps its 3 stars and 25000 points, while stage 6, which had none, receives a high
// score of 10000.
TEST_F(GameDataManagerTest, DebugUnlockAllKeepsEarnedStars) {
  GameDataManager* data = Start();
  data->_stageSaveDataList[5] = {5, true, 3, 25000.0};
  data->SaveStageGameData(5);

  // The first run had cheats off so that a normally earned record is on disk before this start
  // opens everything.
  data = Restart({0, 0}, true);

  for (const StageSaveData& r : data->_stageSaveDataList) {
    EXPECT_TRUE(r._isUnlocked) << r._stageId;
    EXPECT_TRUE(
        SaveStore::Instance().Load<bool>("StageSaveData_stageUnlock_" + Two(r._stageId), false));
  }
  EXPECT_EQ(data->_stageSaveDataList[5]._starCount, 3);
  EXPECT_EQ(data->_stageSaveDataList[5]._highScore, 25000.0);
  EXPECT_EQ(data->_stageSaveDataList[6]._highScore, 10000.0);
  EXPECT_EQ(data->_episodesUnlock[1], 1);
  EXPECT_EQ(SaveStore::Instance().Load<int>("EpisodeUnlock_002", 0), 1);
  GameController::EpisodeSelectId = 1;
  // No stage is locked any more, so the count stops at the end of the list.
  EXPECT_EQ(data->GetStageUnlockCount(), 200);
}

}  // namespace
