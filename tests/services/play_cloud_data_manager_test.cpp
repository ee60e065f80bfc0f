/*
 * Checks how saved progress travels between the game and the cloud through PlayCloudDataManager.
 * Most merge cases build a copy of the local progress, change a few fields, apply it directly and
 * compare the live values with those in the save store. The load and save cases go through the
 * local games service instead, with scripted failures, and look at the cloud file, the panels, the
 * log and the recorded events. Order matters in these: a load has to be handled before a save is
 * let through, and both need a signed-in player.
 */
#include "services/play_cloud_data_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene.h"
#include "platform/save_store.h"
#include "services/progress_string_codec.h"
#include "tests/services/games_world.h"
#include "tests/support/world.h"

namespace {

using platform::GamesEventKind;

// Uses the bare world without the managers, because BuildManagers adds a PlayCloudDataManager and
// these cases need to decide for themselves whether the scene has one.
class PlayCloudDataManagerTest : public test::WorldTest {};

// The component sits on a child of an inactive object and is still found. The second check shows
// that no extra object was made to stand in for it.
TEST_F(PlayCloudDataManagerTest, InstanceIsTheScenesOneEvenInactive) {
  engine::GameObject* holder = world.Create("Cloud");
  auto* inScene = world.Create("Deep", holder)->AddComponent<PlayCloudDataManager>();
  holder->SetActive(false);
  EXPECT_EQ(PlayCloudDataManager::Instance.Get(), inScene);
  EXPECT_EQ(world.scene().Find("PlayGameCloudData"), nullptr);
}

TEST_F(PlayCloudDataManagerTest, WithoutOneInTheSceneInstanceMakesItOnce) {
  PlayCloudDataManager* made = PlayCloudDataManager::Instance;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "PlayGameCloudData");
  EXPECT_EQ(PlayCloudDataManager::Instance.Get(), made);
  // Instance has been read twice by now, so a single root means the second read used the object
  // the first one made.
  EXPECT_EQ(world.scene().rootCount(), 1);
}

// The saved progress as the store holds it, with the values kept only in memory.
std::map<std::string, double> Snapshot() {
  // Holds every stored key plus the statics under names starting with "~". Two snapshots compare
  // equal only if nothing changed, was added or went missing between them.
  std::map<std::string, double> out;
  platform::SaveStore& store = platform::SaveStore::Instance();
  for (const std::string& key : store.Keys()) out[key] = store.Load<double>(key, -999.0);
  out["~Diamond"] = GameDataManager::Diamond;
  out["~freeDiamond"] = GameDataManager::freeDiamond;
  out["~episodesBought"] = GameDataManager::cloudSaveData_episodeUnlocked;
  for (int i = 0; i < 3; ++i)
    out["~wallet" + std::to_string(i)] = GameDataManager::CoinCollected[i];
  return out;
}

class CloudSaveTest : public test::GamesWorldTest {
 protected:
  CloudSaveTest() { BuildManagers(); }

  // A cloud copy: what this device would write now, changed by `edit`.
  std::string Copy(const std::function<void(ProgressRecord&)>& edit = {}) {
    // Refreshes the manager's own `_stringSaveData` as a side effect. Decoding that string gives a
    // record full of local values, so a field that `edit` leaves alone carries what this device
    // has now.
    cloudSave->CreateSaveDataString();
    ProgressRecord r = ProgressStringCodec::Decode(cloudSave->_stringSaveData).record;
    if (edit) edit(r);
    return ProgressStringCodec::Encode(r);
  }
  // The merge of `text`, as a load's apply step runs it.
  void Apply(const std::string& text) { cloudSave->LoadActionSaveDataFormat(text); }

  // The run's load through the service: signed in, read from the cloud, applied.
  void Load() {
    // Signs in only when needed. An ASSERT that fails in here ends this helper, not the test that
    // called it.
    if (!Service().IsAuthenticated()) {
      ASSERT_TRUE(SignIn());
    }
    cloudSave->LoadGameSaveUpgradeData();
    Settle();
  }

  StageSaveData& Record(int i) { return data->_stageSaveDataList[static_cast<std::size_t>(i)]; }
  std::string RewardText() const { return reward->_rewardText->text; }
  // Counts every commit in the event list, including the one PutInCloud makes, so a case takes the
  // number before and after and compares.
  std::size_t CloudSaves() { return Service().Count(GamesEventKind::Committed); }
};

// --- the merge, field by field ------------------------------------------------------------

struct DiamondCase {
  const char* name;
  float local;   // before this run
  float change;  // made before the load (counted into the redeem)
  float cloud;
  float merged;
  const char* popup;  // "" when none shows
  bool saves;         // the merge asks for a cloud save
};

void PrintTo(const DiamondCase& c, std::ostream* os) { *os << c.name; }

class CloudDiamonds : public CloudSaveTest, public ::testing::WithParamInterface<DiamondCase> {};

// Every row fits the larger of the old local total and the cloud's, plus the change made before
// the load. Earned 10 on 50 against a cloud of 100 gives 100 + 10 = 110; spent 20 gives 100 - 20 =
// 80. Only an earning shows the popup, plays the sound and asks for a cloud save.
TEST_P(CloudDiamonds, PreLoadEarningsCountOnceAndSpendingIsNeverRefunded) {
  const DiamondCase& c = GetParam();
  GameDataManager::Diamond = c.local;
  GameDataManager::UpdateDiamond(c.change, false);
  // Confirms that the change was counted apart from the total, which is what lets the merge add it
  // to whichever total is larger.
  ASSERT_FLOAT_EQ(cloudSave->_diamondRedeem, c.change);
  // The cloud also holds a savings goal's progress and claims this device hasn't got.
  PutInCloud(Copy([&](ProgressRecord& r) {
    r.diamondTotal = c.cloud;
    r.savingsProgress = {321.0f};
    r.freeDiamondClaimCount = 6;
  }));
  // Read after PutInCloud, whose own commit would otherwise be taken for one the merge asked for.
  const std::size_t before = CloudSaves();
  Load();
  EXPECT_FLOAT_EQ(GameDataManager::Diamond, c.merged);
  EXPECT_FLOAT_EQ(platform::SaveStore::Instance().Load<float>("TotalDiamondCollect", -1.0f),
                  c.merged);
  EXPECT_EQ(RewardText(), c.popup);
  EXPECT_EQ(GameController::CurPopupDialog,
            c.popup[0] != '\0' ? POPUP_DIALOG::POPUP_REWARDS : POPUP_DIALOG::NONE);
  EXPECT_EQ(platform::AudioToolkit::Instance().PlayCount("sfxBonusReward"), c.popup[0] ? 1u : 0u);
  EXPECT_EQ(CloudSaves() - before, c.saves ? 1u : 0u);
  if (c.saves) {
    // The save follows the whole merge: the cloud holds the merged total, and keeps the
    // savings progress and claims it gave.
    const ProgressRecord saved = ProgressStringCodec::Decode(CloudText()).record;
    // If the save were written before the merge had finished, the savings value 321 and the 6
    // claims would be missing from the cloud again.
    EXPECT_FLOAT_EQ(*saved.diamondTotal, c.merged);
    ASSERT_FALSE(saved.savingsProgress.empty());
    EXPECT_EQ(saved.savingsProgress[0], std::optional<float>(321.0f));
    EXPECT_EQ(saved.freeDiamondClaimCount, std::optional<int>(6));
  }
  // Earnings that were paid out leave the counter, so another load in this run can't add them a
  // second time.
  if (c.change > 0.0f) {
    EXPECT_FLOAT_EQ(cloudSave->_diamondRedeem, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloudDiamonds,
    ::testing::Values(DiamondCase{"EarnedCloudHigher", 50, 10, 100, 110, "10", true},
                      DiamondCase{"EarnedCloudLower", 50, 10, 40, 60, "10", true},
                      DiamondCase{"SpentCloudHigher", 50, -20, 100, 80, "", false},
                      DiamondCase{"SpentCloudLower", 50, -20, 40, 30, "", false},
                      DiamondCase{"NothingChanged", 50, 0, 100, 100, "", false},
                      DiamondCase{"LargeEarning", 0, 5000, 0, 5000, "5,000", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The cloud level is first brought into 1 to 1000 and then compared with the local one, and the
// larger wins. So 5 against a local 7 leaves 7, and 5000 becomes 1000.
TEST_F(CloudSaveTest, LevelsStayWithinOneToAThousandAndTakeTheLarger) {
  data->_ingrediendtUpgradeLevel[0] = 7;
  data->_ingrediendtUpgradeLevel[1] = 3;
  data->_drinkUpgradeLevel[0] = 2;
  data->_toolsUpgradeLevel[0] = 4;
  data->_toolsUpgradeLevel[1] = 0;  // a damaged local value
  Apply(Copy([](ProgressRecord& r) {
    r.ingredientLevels[0] = 5;       // lower: the local 7 stays
    r.ingredientLevels[1] = 9;       // higher: taken
    r.ingredientLevels[2] = 0;       // below 1: 1
    r.drinkLevels[0] = -5;           // below 1: the local 2 stays
    r.toolLevels[0] = 1000;          // the top
    r.toolLevels[1] = 5000;          // above the top: 1000
    r.toolLevels[2] = std::nullopt;  // unreadable: the local value
  }));
  const std::vector<int> ingredients(data->_ingrediendtUpgradeLevel.begin(),
                                     data->_ingrediendtUpgradeLevel.begin() + 3);
  EXPECT_EQ(ingredients, (std::vector<int>{7, 9, 1}));
  EXPECT_EQ(data->_drinkUpgradeLevel[0], 2);
  EXPECT_EQ(data->_toolsUpgradeLevel[0], 1000);
  EXPECT_EQ(data->_toolsUpgradeLevel[1], 1000);
  EXPECT_EQ(data->_toolsUpgradeLevel[2], 1);
  platform::SaveStore& store = platform::SaveStore::Instance();
  // The number in the key is the list index counted from 0, so "_01" belongs to element 1, where
  // the 9 was taken.
  EXPECT_EQ(store.Load<int>("IngrediendsUpgrade_Level_01", 0), 9);
  EXPECT_EQ(store.Load<int>("ToolsUpgrade_Level_01", 0), 1000);
  // Past the table's rows nothing is read or written.
  EXPECT_EQ(data->_toolsUpgradeLevel[20], 1);
}

// The cloud count is limited to 0 to 3 and the larger count is kept. A locked stage opens only for
// a count above 0, and no cloud value locks a stage or takes a star away.
TEST_F(CloudSaveTest, StarsOpenLockedStagesAndNeverLowerOrLock) {
  Record(1)._isUnlocked = false;  // cloud 0: stays locked
  Record(2)._isUnlocked = false;  // cloud 2: opens with 2
  Record(3)._isUnlocked = true;   // 3 here, 1 in the cloud: keeps 3
  Record(3)._starCount = 3;
  Record(4)._isUnlocked = true;  // 1 here, 2 in the cloud: 2
  Record(4)._starCount = 1;
  Record(5)._isUnlocked = false;  // 5000 in the cloud: 3
  Record(6)._isUnlocked = true;   // -1 in the cloud: below the local 2, kept
  Record(6)._starCount = 2;
  Record(150)._isUnlocked = false;  // no entry: unchanged
  Apply(Copy([](ProgressRecord& r) {
    r.starCounts[1] = 0;
    r.starCounts[2] = 2;
    r.starCounts[3] = 1;
    r.starCounts[4] = 2;
    r.starCounts[5] = 5000;
    r.starCounts[6] = -1;
    // Cuts the copy down to 100 entries, so record 150 has nothing to merge with.
    r.starCounts.resize(100);
  }));
  struct Want {
    int record;
    bool unlocked;
    int stars;
  };
  for (const Want& w : {Want{1, false, 0}, Want{2, true, 2}, Want{3, true, 3}, Want{4, true, 2},
                        Want{5, true, 3}, Want{6, true, 2}, Want{150, false, 0}}) {
    EXPECT_EQ(Record(w.record)._isUnlocked, w.unlocked) << w.record;
    EXPECT_EQ(Record(w.record)._starCount, w.stars) << w.record;
  }
  // The clamped value has to reach the store as well: 5000 is saved as 3 together with the
  // unlocked flag.
  EXPECT_TRUE(platform::SaveStore::Instance().Load<bool>("StageSaveData_stageUnlock_05", false));
  EXPECT_EQ(platform::SaveStore::Instance().Load<int>("StageSaveData_stageStarCount_05", 0), 3);
}

// Wallets are written as whole numbers, so 100.6 goes out as 101. When that copy comes back, 101
// is larger than 100.6 and becomes the wallet.
TEST_F(CloudSaveTest, WalletsTakeTheLargerAndAWholeNumberWrittenComesBackAsWritten) {
  GameDataManager::CoinCollected = {100.6f, 900.0f, 55.0f};
  const std::string written = Copy();
  // The 27 characters are the tag with its bar (5), two ten-digit wallets with a plus between them
  // (21) and the closing bar (1).
  EXPECT_EQ(written.substr(0, 27), "SAVE|0000000101+0000000900|");
  Apply(Copy([](ProgressRecord& r) {
    r.coinWalletEpisode1 = 101.0f;  // the 100.6 written and read back
    r.coinWalletEpisode2 = 400.0f;  // lower: 900 stays
  }));
  EXPECT_FLOAT_EQ(GameDataManager::CoinCollected[0], 101.0f);
  EXPECT_FLOAT_EQ(GameDataManager::CoinCollected[1], 900.0f);
  EXPECT_FLOAT_EQ(GameDataManager::CoinCollected[2], 55.0f);  // the event wallet doesn't travel
  EXPECT_FLOAT_EQ(platform::SaveStore::Instance().Load<float>("TotalCoinCollect", 0.0f), 101.0f);
}

// Savings don't follow the rule of taking the larger value: a cloud value replaces the local one
// even when it is lower, here 250 over 700.
TEST_F(CloudSaveTest, SavingsComeFromTheCloudAndTheCopyCarriesTheSavedProgress) {
  ASSERT_GE(content->_achievementDataItems.size(), 2u);
  // Saved progress of both goals; the live values stay 0 until the savings screen opens.
  content->_achievementDataItems[0]._progress = 700.0f;
  content->_achievementDataItems[1]._progress = 300.0f;
  data->SaveAchievementProgress(0);
  data->SaveAchievementProgress(1);
  content->_achievementDataItems[0]._progress = 0.0f;
  content->_achievementDataItems[1]._progress = 0.0f;
  const DecodedProgress copy = ProgressStringCodec::Decode(Copy());
  // 700 and 300 can only have come from the store, as the live values were set to 0 just before
  // the copy was made.
  EXPECT_EQ(copy.record.savingsProgress, (std::vector<std::optional<float>>{700.0f, 300.0f}));

  // Lower in the cloud is taken; a goal without a cloud entry keeps its saved value.
  Apply(Copy([](ProgressRecord& r) { r.savingsProgress = {250.0f}; }));
  EXPECT_FLOAT_EQ(content->_achievementDataItems[0]._progress, 250.0f);
  EXPECT_FLOAT_EQ(data->LoadAchievementProgress(0), 250.0f);
  // The copy named one goal only, so the second keeps its saved 300 and is not reset.
  EXPECT_FLOAT_EQ(data->LoadAchievementProgress(1), 300.0f);
}

struct EpisodeCase {
  const char* name;
  std::optional<int> bought;
  int boughtBefore;
  std::vector<int> unlocked;  // flags after
  int boughtAfter;
};

void PrintTo(const EpisodeCase& c, std::ostream* os) { *os << c.name; }

class CloudEpisodes : public CloudSaveTest, public ::testing::WithParamInterface<EpisodeCase> {};

// A count of n opens the episodes at indexes 0 to n as far as the list goes, and the larger of the
// two bought counts is kept. The flags follow the cloud's count alone: with 0 in the cloud and 2
// bought here, the count stays 2 and no flag changes.
TEST_P(CloudEpisodes, OpenEveryEpisodeUpToTheCountWithinTheList) {
  const EpisodeCase& c = GetParam();
  // Replaces the fixture's flags, which already have the second episode open, so that opening it
  // can be seen.
  data->_episodesUnlock = {1, 0, 0};
  GameDataManager::cloudSaveData_episodeUnlocked = c.boughtBefore;
  Apply(Copy([&](ProgressRecord& r) { r.episodesBoughtCount = c.bought; }));
  EXPECT_EQ(data->_episodesUnlock, c.unlocked);
  EXPECT_EQ(GameDataManager::cloudSaveData_episodeUnlocked, c.boughtAfter);
}

// PastTheList uses the largest int: all three flags open, nothing past them is touched, and the
// count itself is kept as it came.
INSTANTIATE_TEST_SUITE_P(Cases, CloudEpisodes,
                         ::testing::Values(EpisodeCase{"One", 1, 0, {1, 1, 0}, 1},
                                           EpisodeCase{"Zero", 0, 0, {1, 0, 0}, 0},
                                           EpisodeCase{"PastTheList",
                                                       std::numeric_limits<int>::max(),
                                                       0,
                                                       {1, 1, 1},
                                                       std::numeric_limits<int>::max()},
                                           EpisodeCase{"Negative", -3, 1, {1, 0, 0}, 1},
                                           EpisodeCase{"FewerThanBoughtHere", 0, 2, {1, 0, 0}, 2},
                                           EpisodeCase{
                                               "Unreadable", std::nullopt, 1, {1, 0, 0}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy with 1 claim leaves the local 2 alone, and one with 4 raises it, so an older copy can't
// give claims back.
TEST_F(CloudSaveTest, FreeDiamondClaimsTakeTheLargerAndAreStored) {
  GameDataManager::freeDiamond = 2;
  Apply(Copy([](ProgressRecord& r) { r.freeDiamondClaimCount = 1; }));
  EXPECT_EQ(GameDataManager::freeDiamond, 2);
  Apply(Copy([](ProgressRecord& r) { r.freeDiamondClaimCount = 4; }));
  EXPECT_EQ(GameDataManager::freeDiamond, 4);
  EXPECT_EQ(platform::SaveStore::Instance().Load<int>("FreeDiamondCampaign_covid19", 0), 4);
}

// A string cut short still counts as a progress string: the ingredient levels it contains are
// merged, while the star and claim fields that fell off keep their local values.
TEST_F(CloudSaveTest, MissingLaterFieldsAreSkippedAndTheirLocalValuesStay) {
  Record(9)._isUnlocked = true;
  Record(9)._starCount = 1;
  GameDataManager::freeDiamond = 3;
  const std::string full = Copy([](ProgressRecord& r) {
    r.ingredientLevels[0] = 12;
    r.starCounts[9] = 3;
    r.freeDiamondClaimCount = 9;
  });
  std::vector<std::string::size_type> bars;
  // Each search starts one past the bar just found; starting at the bar itself would find it again
  // forever.
  for (std::size_t at = full.find('|'); at != std::string::npos; at = full.find('|', at + 1)) {
    bars.push_back(at);
  }
  ASSERT_EQ(bars.size(), 9u);
  // bars[5] is the sixth bar, so the text before it holds six fields, counting the SAVE tag as the
  // first.
  Apply(full.substr(0, bars[5]));  // the first six fields
  EXPECT_EQ(data->_ingrediendtUpgradeLevel[0], 12);
  EXPECT_EQ(Record(9)._starCount, 1);
  EXPECT_EQ(GameDataManager::freeDiamond, 3);
  EXPECT_TRUE(cloudSave->_isGameLoad);
}

// The spent 20 is the risky part: the first merge gives 100 - 20 = 80, and the second must arrive
// at 80 again, neither taking the 20 off twice nor going back to 100.
TEST_F(CloudSaveTest, AStringMergedTwiceChangesNothingTheSecondTime) {
  GameDataManager::Diamond = 50.0f;
  GameDataManager::UpdateDiamond(-20.0f, false);  // spent before the load
  data->_ingrediendtUpgradeLevel[3] = 8;
  Record(7)._isUnlocked = true;
  Record(7)._starCount = 1;
  const std::vector<std::string> copies = {
      Copy([](ProgressRecord& r) {
        r.diamondTotal = 100.0f;
        r.coinWalletEpisode1 = 5000.0f;
        r.ingredientLevels[3] = 2;
        r.ingredientLevels[4] = 6;
        r.toolLevels[0] = 5000;
        r.starCounts[7] = 3;
        r.starCounts[8] = 2;
        r.savingsProgress = {120.0f, 80.0f};
        r.freeDiamondClaimCount = 2;
        r.episodesBoughtCount = 2;
      }),
      "SAVE|nan+0000000001|abc|" + std::string(50 * 4 - 1, '9') + "|x|y|z", ""};
  for (const std::string& copy : copies) {
    SCOPED_TRACE(copy.substr(0, 40));
    Apply(copy);
    const auto once = Snapshot();
    Apply(copy);
    EXPECT_EQ(Snapshot(), once);
  }
}

// --- what a load does with what it reads ----------------------------------------------------

TEST_F(CloudSaveTest, AnEmptyCloudMergesNothingAndTheNextSaveWritesTheLocalProgress) {
  // A level above the default, so the save at the end can be seen to carry local progress and not
  // a fresh record.
  data->_drinkUpgradeLevel[2] = 6;
  Load();
  EXPECT_TRUE(cloudSave->_isGameLoad);
  EXPECT_EQ(menu->loadOnce, 1);
  EXPECT_EQ(PanelsOn(), "00001010");  // loaded
  EXPECT_EQ(CloudText(), "");
  world.Step(1.0);
  EXPECT_EQ(PanelsOn(), "00000000");
  // This save is let through because a load that finds no copy still counts as handled; nothing in
  // the cloud could be lost by it.
  cloudSave->SaveDataSaveDataFormat(true);
  Settle();
  const DecodedProgress saved = ProgressStringCodec::Decode(CloudText());
  ASSERT_EQ(saved.form, ProgressForm::Progress);
  EXPECT_EQ(saved.record.drinkLevels[2], 6);
}

// The tag is SAVX and not SAVE, so the copy isn't taken as progress. `_isGameLoad` then stays
// false, and that keeps both save requests below from replacing a copy the game couldn't read.
TEST_F(CloudSaveTest, AForeignCopyIsNotMergedAndThisRunNeverSavesOverIt) {
  const std::string foreign = "SAVX|this is another game's copy|" + std::string(300, '7');
  PutInCloud(foreign);
  // The whole file is compared, including the header line that CloudText cuts off, so even a
  // rewrite of the same text with a new header would show.
  const std::string fileBefore = ReadBytes(CloudFile());
  data->_ingrediendtUpgradeLevel[0] = 4;
  Load();
  EXPECT_FALSE(cloudSave->_isGameLoad);
  EXPECT_EQ(menu->loadOnce, 0);
  EXPECT_EQ(PanelsOn(), "00001001");  // the load error
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "not a progress string"));
  EXPECT_EQ(data->_ingrediendtUpgradeLevel[0], 4);
  GameDataManager::UpdateDiamond(5.0f, true);  // a save the game asks for
  cloudSave->SaveDataSaveDataFormat(true);
  Settle();
  EXPECT_EQ(ReadBytes(CloudFile()), fileBefore);
  EXPECT_FLOAT_EQ(cloudSave->_diamondRedeem, 5.0f);  // still counted: nothing was merged
}

// The copies are applied one after another to the same progress, so damage from one would also
// show in the checks after the next.
TEST_F(CloudSaveTest, HostileCopiesNeverCrashAndKeepEveryValueInRange) {
  // Among them are a count one above the largest int, 1e40, which is too large for a float, lists
  // far longer than the tables, negative numbers in every field and text without the tag.
  const std::vector<std::string> copies = {
      Copy([](ProgressRecord& r) { r.episodesBoughtCount = std::numeric_limits<int>::max(); }),
      "SAVE|0+0|0|1,1|1|1|1|1|1|2147483648",
      "SAVE|nan+-inf|1e40|" + std::string(60000, ',') + "|||",
      Copy([](ProgressRecord& r) { r.starCounts.assign(1000, 5000); }),
      "SAVE|-0000000050+-0000000070|-0000100|-5,-6|-7|-8|-9|-10|-11|-12",
      std::string(70 * 1024, 'S'),
      "SAVE|" + std::string(1, '\0') + "|\xff\xfe|1",
  };
  for (const std::string& copy : copies) {
    Apply(copy);
    for (const auto* levels :
         {&data->_ingrediendtUpgradeLevel, &data->_drinkUpgradeLevel, &data->_toolsUpgradeLevel}) {
      for (int level : *levels) {
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 1000);
      }
    }
    for (const StageSaveData& record : data->_stageSaveDataList) {
      EXPECT_GE(record._starCount, 0);
      EXPECT_LE(record._starCount, 3);
    }
    // Levels and stars have limits of their own; for the diamonds and wallets the rule is that
    // neither NaN nor infinity gets in.
    EXPECT_TRUE(std::isfinite(GameDataManager::Diamond));
    for (float wallet : GameDataManager::CoinCollected) EXPECT_TRUE(std::isfinite(wallet));
  }
  // The first copy opened all the episodes, and none of the later ones may close them again.
  EXPECT_EQ(data->_episodesUnlock, (std::vector<int>{1, 1, 1}));
}

// --- the load's and the save's steps ---------------------------------------------------------

TEST_F(CloudSaveTest, OneLoadPerRunAndOnlyOnceItWorked) {
  // Done before UseSettings, so the scripted read failure is left for the first load and not used
  // up here.
  PutInCloud(Copy([](ProgressRecord& r) { r.drinkLevels[0] = 3; }));
  UseSettings(R"("read": ["internal_error", "success"])");
  Load();
  EXPECT_EQ(menu->loadOnce, 0);
  EXPECT_EQ(data->_drinkUpgradeLevel[0], 1);
  Load();  // the failed one may be asked for again
  EXPECT_EQ(menu->loadOnce, 1);
  EXPECT_EQ(data->_drinkUpgradeLevel[0], 3);
  // From here on an Opened event could only come from the third request, which has to end without
  // reaching the service because a load has already worked.
  Service().ClearEvents();
  cloudSave->LoadGameSaveUpgradeData();
  Settle();
  EXPECT_EQ(Service().Count(GamesEventKind::Opened), 0u);
  EXPECT_EQ(menu->loadOnce, 1);
}

// Each load has to keep its own callback and its own result while several run side by side.
// Stopping one must not leave a late answer behind for the next load to pick up as its own.
TEST_F(CloudSaveTest, LoadsUnderWayAtOnceEachApplyTheCopyAndAStoppedOneLeavesTheNextWhole) {
  PutInCloud("the cloud's copy");
  ASSERT_TRUE(SignIn());
  // LoadFromCloud takes only a callback and reads the file name from this field, so it has to be
  // set before the direct calls below.
  cloudSave->m_saveFileName = PlayCloudDataManager::kProgressGame;
  std::vector<std::string> applied;
  auto collect = [&applied](const std::string& text) { applied.push_back(text); };
  for (int i = 0; i < 3; ++i) cloudSave->LoadFromCloud(collect);  // more than it keeps room for
  Settle();
  EXPECT_EQ(applied, std::vector<std::string>(3, "the cloud's copy"));
  EXPECT_FALSE(cloudSave->isProcessing());

  // A load whose routine stops while the service is still answering: the answer lands
  // where nothing is waiting, and the loads after it read as before.
  applied.clear();
  cloudSave->LoadFromCloud(collect);
  world.StepFrames(1);  // the open has gone out
  // Ends the waiting routine after its request has gone to the service, so the answer still
  // arrives but `collect` must not be called.
  cloudSave->StopAllCoroutines();
  Settle();
  EXPECT_TRUE(applied.empty());
  PutInCloud("a newer copy");
  cloudSave->LoadFromCloud(collect);
  cloudSave->LoadFromCloud(collect);
  Settle();
  // Both entries must be the newer text. A leftover answer from the stopped load would show here
  // as the old copy or as an extra entry.
  EXPECT_EQ(applied, std::vector<std::string>(2, "a newer copy"));
}

TEST_F(CloudSaveTest, SignedOutOrBusyALoadStartsASignInInstead) {
  // A sign-in that fails leaves an event and a log line to check, and makes sure no load can
  // follow from it.
  UseSettings(R"("sign_in": "failure")");
  cloudSave->LoadGameSaveUpgradeData();
  Settle();
  EXPECT_EQ(Service().Count(GamesEventKind::SignInFailed), 1u);
  EXPECT_EQ(Service().Count(GamesEventKind::Opened), 0u);
  EXPECT_TRUE(world.log().Contains("Fail Login"));
  EXPECT_EQ(menu->loadOnce, 0);
}

struct FailureCase {
  const char* name;
  const char* script;
  bool load;  // else a save
  const char* warning;
  // One digit for each panel in the order of kPanelNames, 1 for on: "00001001" is UILoadGames with
  // LoadGamesError.
  const char* panels;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CloudFailures : public CloudSaveTest, public ::testing::WithParamInterface<FailureCase> {};

// Each step that talks to the service fails once: the open and read of a load, the open and commit
// of a save. Whichever it is, the manager must stop being busy, or later requests would be held
// up.
TEST_P(CloudFailures, ShowTheErrorWarnApplyNothingAndEndTheBusySpell) {
  const FailureCase& c = GetParam();
  PutInCloud(Copy([](ProgressRecord& r) { r.toolLevels[1] = 9; }));
  const std::string before = ReadBytes(CloudFile());
  if (!c.load) Load();  // a save is allowed once the load was handled
  // Starts a new run only after the copy and the first load are in place, so the scripted failure
  // hits just the request under test. It also signs the player out, hence the SignIn after it.
  UseSettings(c.script);
  ASSERT_TRUE(SignIn());
  if (c.load) {
    // The cloud copy has 9 here, so a merge that went ahead after the failure would show as a
    // change from 1.
    data->_toolsUpgradeLevel[1] = 1;
    cloudSave->LoadGameSaveUpgradeData();
  } else {
    cloudSave->_silenceMode = false;
    cloudSave->SaveDataSaveDataFormat(false);
  }
  EXPECT_EQ(cloudSave->isProcessing(), !c.load);  // a load waits a frame before opening
  Settle();
  EXPECT_FALSE(cloudSave->isProcessing());
  EXPECT_FALSE(cloudSave->loadPending());
  EXPECT_EQ(PanelsOn(), c.panels);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, c.warning)) << c.warning;
  EXPECT_EQ(ReadBytes(CloudFile()), before);
  if (c.load) {
    EXPECT_EQ(data->_toolsUpgradeLevel[1], 1);
    EXPECT_EQ(menu->loadOnce, 0);
  }
  world.Step(1.0);
  EXPECT_EQ(PanelsOn(), "00000000");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloudFailures,
    ::testing::Values(FailureCase{"LoadOpen", R"("open": "timeout")", true,
                                  "Error opening Saved Game Timeout", "00001001"},
                      FailureCase{"LoadRead", R"("read": "internal_error")", true,
                                  "Error reading Saved Game InternalError", "00001001"},
                      FailureCase{"SaveOpen", R"("open": "not_authenticated")", false,
                                  "Error opening Saved Game NotAuthenticated", "10010000"},
                      FailureCase{"SaveCommit", R"("commit": "timeout")", false,
                                  "Error Saving Timeout", "10010000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two different reasons to refuse a save, with the same result: a sign-in is started and nothing
// is committed. The refused save isn't kept and sent once that sign-in has worked.
TEST_F(CloudSaveTest, ASaveBeforeTheLoadOrSignedOutStartsASignInAndWritesNothing) {
  ASSERT_TRUE(SignIn());
  cloudSave->SaveDataSaveDataFormat(true);  // not loaded yet
  Settle();
  EXPECT_EQ(Service().Count(GamesEventKind::Committed), 0u);
  // One from the SignIn at the top and one that the refused save started.
  EXPECT_EQ(Service().Count(GamesEventKind::SignedIn), 2u);  // the refusal signed in again
  Load();
  Service().SignOut();
  cloudSave->SaveDataSaveDataFormat(true);  // loaded, but signed out
  Settle();
  EXPECT_EQ(Service().Count(GamesEventKind::Committed), 0u);
  // The load found an empty cloud, and opening a game that isn't there must not leave a file
  // either.
  EXPECT_FALSE(std::filesystem::exists(CloudFile()));
}

// The two requests share one string to write. The second call replaces it with the total of 22
// before the first one's open has come back, so both commits carry 22 and the 11 is never written.
TEST_F(CloudSaveTest, TwoSavesBeforeTheFirstOpenReturnsBothWriteTheSecond) {
  Load();
  GameDataManager::Diamond = 11.0f;
  cloudSave->SaveDataSaveDataFormat(true);
  // No frame may run between the two calls; a Settle here would let the first save commit its 11.
  GameDataManager::Diamond = 22.0f;
  cloudSave->SaveDataSaveDataFormat(true);
  Settle();
  EXPECT_EQ(Service().Count(GamesEventKind::Committed), 2u);
  EXPECT_FLOAT_EQ(*ProgressStringCodec::Decode(CloudText()).record.diamondTotal, 22.0f);
}

struct PanelCase {
  const char* name;
  // A plain function pointer is enough, because the lambdas in the table capture nothing.
  void (*operation)(PlayCloudDataManager&);
  bool silence;
  const char* fromAllOff;
  const char* fromAllOn;
  bool closes;  // all off a second later
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class CloudPanels : public CloudSaveTest, public ::testing::WithParamInterface<PanelCase> {};

// Starting from all off shows which panels an operation switches on, and starting from all on
// shows which it switches off. What is the same as the start in both rounds was left alone.
TEST_P(CloudPanels, EachStateSwitchesItsPanelsAndFinishedOnesCloseASecondLater) {
  const PanelCase& c = GetParam();
  cloudSave->_silenceMode = c.silence;
  for (const bool allOn : {false, true}) {
    for (engine::GameObject* panel : panels) panel->SetActive(allOn);
    c.operation(*cloudSave);
    EXPECT_EQ(PanelsOn(), allOn ? c.fromAllOn : c.fromAllOff) << (allOn ? "all on" : "all off");
    // The panels must still be there after 0.9 seconds; the next 0.2 pass the one second after
    // which finished ones close.
    world.Step(0.9);
    EXPECT_EQ(PanelsOn(), allOn ? c.fromAllOn : c.fromAllOff);
    world.Step(0.2);
    if (c.closes) {
      EXPECT_EQ(PanelsOn(), "00000000");
    }
    // Stops any close still waiting, so it can't switch panels off in the middle of the second
    // round.
    cloudSave->StopAllCoroutines();
  }
}

// SaveComplete as an example: from all off only SaveGamesComplete comes on, and from all on
// "10101111" means SavingGames and SaveGamesError went off while UISaveGames and the load panels
// were not touched. With silence on, the three load states change nothing at all, but ShowSaveUI
// still works.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudPanels,
    ::testing::Values(
        PanelCase{"SaveUI", [](PlayCloudDataManager& m) { m.ShowSaveUI(); }, false, "11000000",
                  "11000000", false},
        PanelCase{"SaveComplete", [](PlayCloudDataManager& m) { m.ShowSaveComplete(); }, false,
                  "00100000", "10101111", true},
        PanelCase{"SaveError", [](PlayCloudDataManager& m) { m.ShowSaveError(); }, false,
                  "00010000", "10011111", true},
        PanelCase{"LoadUI", [](PlayCloudDataManager& m) { m.ShowLoadUI(); }, false, "00001100",
                  "00001100", false},
        PanelCase{"LoadComplete", [](PlayCloudDataManager& m) { m.ShowLoadComplete(); }, false,
                  "00000010", "11111010", true},
        PanelCase{"LoadError", [](PlayCloudDataManager& m) { m.ShowLoadError(); }, false,
                  "00000001", "11111001", true},
        PanelCase{"LoadUISilenced", [](PlayCloudDataManager& m) { m.ShowLoadUI(); }, true,
                  "00000000", "11111111", false},
        PanelCase{"LoadCompleteSilenced", [](PlayCloudDataManager& m) { m.ShowLoadComplete(); },
                  true, "00000000", "11111111", false},
        PanelCase{"LoadErrorSilenced", [](PlayCloudDataManager& m) { m.ShowLoadError(); }, true,
                  "00000000", "11111111", false},
        PanelCase{"SaveUISilenced", [](PlayCloudDataManager& m) { m.ShowSaveUI(); }, true,
                  "11000000", "11000000", false},
        PanelCase{"Close", [](PlayCloudDataManager& m) { m.CloseSaveLoad(); }, false, "00000000",
                  "00000000", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudSaveTest, AfterTheFirstSaveTheLoadPanelsStayHidden) {
  Load();
  cloudSave->SaveDataSaveDataFormat(true);
  EXPECT_EQ(PanelsOn(), "11000000");  // the save panels show whatever the flag says
  Settle();
  // Gives the finished save time to close its own panels, so any digit still set at the end would
  // come from the load.
  world.Step(1.1);
  cloudSave->LoadGameSaveDataFormat();
  Settle();
  EXPECT_EQ(PanelsOn(), "00000000");
}

// --- the older diamond copy -------------------------------------------------------------------

struct DiamondCopyCase {
  const char* name;
  const char* text;
  float local;
  float after;
  CloudLoadOutcome outcome;
};

void PrintTo(const DiamondCopyCase& c, std::ostream* os) { *os << c.name; }

class CloudDiamondCopy : public CloudSaveTest,
                         public ::testing::WithParamInterface<DiamondCopyCase> {};

// The older game holds just a number. A larger one replaces the total, a smaller one is ignored,
// and the full load is left undone: loadOnce stays 0 and `_isGameLoad` false.
TEST_P(CloudDiamondCopy, TakesALargerTotalAndNothingElse) {
  const DiamondCopyCase& c = GetParam();
  GameDataManager::Diamond = c.local;
  std::vector<CloudLoadOutcome> told;
  // A local class can't capture `told`, so it carries a pointer to it.
  struct Listener {
    std::vector<CloudLoadOutcome>* out;
    void On(CloudLoadOutcome o, platform::SavedGameStatus) { out->push_back(o); }
  } listener{&told};
  PlayCloudDataManager::onCloudLoadEvent.Add<&Listener::On>(&listener);
  PutInCloud(c.text, PlayCloudDataManager::kDiamondGame);
  ASSERT_TRUE(SignIn());
  cloudSave->LoadGameData();
  Settle();
  // The event is static and outlives this test, while the listener is a local, so it has to be
  // taken off before the test ends.
  PlayCloudDataManager::onCloudLoadEvent.Remove<&Listener::On>(&listener);
  EXPECT_FLOAT_EQ(GameDataManager::Diamond, c.after);
  EXPECT_EQ(told, std::vector<CloudLoadOutcome>{c.outcome});
  EXPECT_EQ(menu->loadOnce, 0);
  EXPECT_FALSE(cloudSave->_isGameLoad);
}

// Merged means that the text was understood, not that the total changed: 40 against 100 is Merged
// and leaves 100. Spaces, a line break and an exponent are accepted, so " 1.5E3\n" gives 1500,
// while "nan" is refused even though many number parsers take it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudDiamondCopy,
    ::testing::Values(DiamondCopyCase{"Larger", "250", 100, 250, CloudLoadOutcome::Merged},
                      DiamondCopyCase{"Smaller", "40", 100, 100, CloudLoadOutcome::Merged},
                      DiamondCopyCase{"Exponent", " 1.5E3\n", 100, 1500, CloudLoadOutcome::Merged},
                      DiamondCopyCase{"TheWord", "diamond", 0, 0, CloudLoadOutcome::Merged},
                      DiamondCopyCase{"NeverWritten", "", 100, 100, CloudLoadOutcome::Empty},
                      DiamondCopyCase{"NotANumber", "nan", 100, 100,
                                      CloudLoadOutcome::Unrecognised}),
    [](const auto& info) { return std::string(info.param.name); });

// The shortest plain form is written, without padding or trailing zeros: 300 becomes "300" and not
// "300.0". Unlike the full progress save, this one needs no load beforehand, only a signed-in
// player.
TEST_F(CloudSaveTest, TheDiamondCopyIsWrittenInAFloatsGeneralForm) {
  ASSERT_TRUE(SignIn());
  for (const auto& [total, text] : {std::pair{12.5f, "12.5"}, std::pair{300.0f, "300"}}) {
    GameDataManager::Diamond = total;
    cloudSave->SaveData();
    Settle();
    EXPECT_EQ(CloudText(PlayCloudDataManager::kDiamondGame), text);
  }
  EXPECT_EQ(PanelsOn().substr(0, 2), "00");  // no saving panel
}

}  // namespace
