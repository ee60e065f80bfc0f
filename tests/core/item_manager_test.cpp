/*
 * Covers how ItemManager registers itself and how it picks names from its lists: overlays by desk
 * and base food, upgrade pictures by set and level, and plain entries by index. Inputs out of
 * range must end in a default, which is the first overlay, the picture passed in, the nearest
 * upgrade picture or an empty name.
 */
#include "core/item_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/world.h"

namespace {

class ItemManagerTest : public test::WorldTest {
 protected:
  void SetUp() override {
    catalog = world.Create("Catalog")->AddComponent<ItemManager>();
    // One name per overlay index 0 to 3, numbered so that a result shows which index was chosen.
    catalog->_kalduAyam = {"kaldu0", "kaldu1", "kaldu2", "kaldu3"};
    catalog->_sayurLabu = {"labu0", "labu1", "labu2", "labu3"};
  }
  ItemManager* catalog = nullptr;
};

TEST_F(ItemManagerTest, RegistersAsTheInstance) { EXPECT_EQ(ItemManager::Instance, catalog); }

// The overlay index is 2 * desk, plus one without a base food: desk 1 without it gives 3. Desks 5
// and -4 end at 0.
TEST_F(ItemManagerTest, OverlaysFollowTheDeskAndTheBaseFood) {
  EXPECT_EQ(catalog->GetKaldu(1, false), "kaldu3");
  EXPECT_EQ(catalog->GetKaldu(5, true), "kaldu0");
  EXPECT_EQ(catalog->GetKaldu(0, false), "kaldu1");
  EXPECT_EQ(catalog->GetSayurLabu(1, true), "labu2");
  EXPECT_EQ(catalog->GetSayurLabu(-4, false), "labu0");
}

struct UpgradeCase {
  const char* name;
  int setIndex;
  int level;
  const char* expected;
};

// Set 0 is unused, set 1 has three pictures, set 2 is used but empty.
const UpgradeCase kUpgrades[] = {
    {"UnavailableSetKeepsThePicture", 0, 30, "base"},
    {"LevelOneFirstPicture", 1, 1, "up/0"},
    {"LevelFiveSecondPicture", 1, 5, "up/1"},
    {"HighLevelLastPicture", 1, 100, "up/2"},
    {"NegativeLevelFirstPicture", 1, -5, "up/0"},
    {"EmptySetKeepsThePicture", 2, 10, "base"},
    {"SetOutsideTheListKeepsThePicture", 3, 10, "base"},
    {"NegativeSetKeepsThePicture", -1, 10, "base"},
};

class UpgradePictureOfTest : public ::testing::TestWithParam<UpgradeCase> {};

TEST_P(UpgradePictureOfTest, ShowsTheSetsPictureOnlyWhenTheSetIsUsed) {
  // Set 0 keeps its default _isAvailable, so it has pictures but is unused; level 30 must still
  // give the base picture.
  std::vector<UpgradeAbleServeItem> sets(3);
  sets[0]._upgradeSprites = {"off/0", "off/1"};
  sets[1]._isAvailable = true;
  sets[1]._upgradeSprites = {"up/0", "up/1", "up/2"};
  sets[2]._isAvailable = true;
  const UpgradeCase& c = GetParam();
  EXPECT_EQ(ItemManager::UpgradePictureOf(sets, c.setIndex, c.level, "base"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sets, UpgradePictureOfTest, ::testing::ValuesIn(kUpgrades),
                         [](const ::testing::TestParamInfo<UpgradeCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ItemManagerPictureAtTest, OutsideTheListIsTheEmptyName) {
  const std::vector<std::string> pictures = {"a", "b"};
  EXPECT_EQ(ItemManager::PictureAt(pictures, 1), "b");
  EXPECT_EQ(ItemManager::PictureAt(pictures, 2), "");
  EXPECT_EQ(ItemManager::PictureAt(pictures, -1), "");
}

}  // namespace
