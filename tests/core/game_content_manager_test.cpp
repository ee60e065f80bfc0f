/*
 * Checks how game tables are turned from JSON into rows, and how damaged input ends in zeros,
 * empty lists and warnings instead of a failure. The static loaders are tried on short inline
 * texts, while the fixture adds a real content component that reads its tables from the TextAssets
 * root. A row's id is its position in the table, and prices and rows are looked up by such
 * positions, so several tests guard that numbering. The last test holds the authored data to the
 * rules that play depends on.
 */
#include "core/game_content_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/log.h"
#include "engine/text_assets.h"
#include "tests/support/world.h"

namespace {

using Game = GameContentManager;

// A malformed cell in one table: the row stays, the bad field reads 0 or empty, the rest of
// the row is read, and the log names the table, the row and the key.
struct BadCellCase {
  // Becomes part of the test's name, so it may contain only letters, digits and underscores and
  // must differ from the other cases.
  const char* name;
  const char* json;
  const char* warning;
  // The ASSERT macros inside return from this function only, so the log is still examined after
  // one of them has failed.
  std::function<void(const std::string& json)> check;
};

// Each case contains exactly one fault, because the shared test accepts exactly one warning. The
// checks also look at neighbouring fields or rows, to show that the damage does not spread.
const BadCellCase kBadCells[] = {
    {"FoodCostWithFraction",
     R"([{"Stage":1,"Item":"Bubur","ItemEN":"Porridge","Type":"Base","COST":6000,"PRICE":1000,
          "Desc":"a","DescEng":"b","UnlockAt":1},
         {"Stage":1,"Item":"Ceker","ItemEN":"Feet","Type":"Topping","COST":1.5,"PRICE":250,
          "Desc":"c","DescEng":"d","UnlockAt":2}])",
     "FoodData row 1, key \"COST\"",
     [](const std::string& json) {
       // A fraction in a whole-number column is rejected, not cut: 1.5 gives 0 and not 1. Rows in
       // the warning count from 0, so "row 1" is the second one.
       auto rows = Game::LoadFoodData(json);
       ASSERT_EQ(rows.size(), 2u);
       EXPECT_EQ(rows[1]._baseUpgradeCost, 0);
       EXPECT_EQ(rows[1]._baseFoodPrice, 250);
       EXPECT_EQ(rows[1]._name, "Ceker");
       EXPECT_EQ(rows[1]._unlockAt, 2);
       EXPECT_EQ(rows[0]._baseUpgradeCost, 6000);
     }},
    {"DrinkNameMissing",
     R"([{"Stage":1,"ItemEN":"Tea","Type":"Drink","COST":10,"PRICE":400,"Desc":"a",
          "DescEng":"b","UnlockAt":2}])",
     "DrinkData row 0, key \"Item\": missing",
     [](const std::string& json) {
       auto rows = Game::LoadDrinkData(json);
       ASSERT_EQ(rows.size(), 1u);
       EXPECT_EQ(rows[0]._name, "");
       EXPECT_EQ(rows[0]._nameEN, "Tea");
       EXPECT_EQ(rows[0]._baseFoodPrice, 400);
     }},
    {"ToolLevelNotANumber",
     R"([{"Stage":1,"Item":"Bangku","ItemEN":"Bench","Type":"Tool","COST":1,"Level_1":2,
          "Level_2":4,"Level_3":"enam","Level_4":8,"Level_5":10,"Level_6":12,"Level_7":14,
          "Level_8":16,"Level_9":18,"Level_10":20,"Desc":"a","DescEng":"b","Symbol":"Detik"}])",
     "ToolsData row 0, key \"Level_3\"",
     [](const std::string& json) {
       // The bad level keeps its place as 0 in the list. Dropping it would move level 4's value,
       // 8, to index 3.
       auto rows = Game::LoadToolsData(json);
       ASSERT_EQ(rows.size(), 1u);
       ASSERT_EQ(rows[0]._effectLevels.size(), 11u);
       EXPECT_EQ(rows[0]._effectLevels[3], 0.0f);
       EXPECT_EQ(rows[0]._effectLevels[4], 8.0f);
       EXPECT_EQ(rows[0]._symbol, "Detik");
     }},
    {"EventStageRewardAsText",
     R"([{"CHAPTER":3,"STAGE":1,"TIME":60,"GOAL":1,"TOPPING":4,"WAVE":5,"STAR1":1,"STAR2":2,
          "STAR3":3,"GOLD REWARD":"100","DIAMOND REWARD":0}])",
     "StageEventData row 0, key \"GOLD REWARD\"",
     [](const std::string& json) {
       // The second argument is the table name used in warnings, since stage and event stage
       // tables go through the same loader. The text "100" is refused although its digits would
       // make a number.
       auto rows = Game::LoadStageData(json, "StageEventData");
       ASSERT_EQ(rows.size(), 1u);
       EXPECT_EQ(rows[0]._gold_reward, 0);
       EXPECT_EQ(rows[0]._star3, 3);
       EXPECT_EQ(rows[0]._chapter, 3);
     }},
    {"SavingsGoalWithDecimalComma",
     R"([{"Name":"Tabungan","Goal":"1,5","Achieved":0,"Progress":"2.5"}])",
     "AchievementData row 0, key \"Goal\"",
     [](const std::string& json) {
       // This table does accept numbers written as text: "2.5" is read as 2.5. The decimal comma
       // makes "1,5" invalid as a whole, so the goal is 0 and not 1.
       auto rows = Game::LoadAchievementData(json);
       ASSERT_EQ(rows.size(), 1u);
       EXPECT_EQ(rows[0]._goal, 0.0f);
       EXPECT_EQ(rows[0]._progress, 2.5f);
     }},
    {"LadderRowNotAnObject",
     R"([{"Name":"a","Objective":"o","Goal":10,"Description":"d","Buff":1}, [1, 2],
         {"Name":"c","Objective":"o","Goal":30,"Description":"d","Buff":3}])",
     "MicroAchievementData row 1: expected an object",
     [](const std::string& json) {
       // The array in the middle still takes up a row. Skipping it would give the row after it id
       // 1 instead of 2 and shift everything that is looked up by id.
       auto rows = Game::LoadMircroAchievementData(json);
       ASSERT_EQ(rows.size(), 3u);
       EXPECT_EQ(rows[1]._id, 1);
       EXPECT_EQ(rows[1]._goal, 0.0f);
       EXPECT_EQ(rows[2]._id, 2);
       EXPECT_EQ(rows[2]._goal, 30.0f);
     }},
};

class GameContentBadCellTest : public ::testing::TestWithParam<BadCellCase> {};

TEST_P(GameContentBadCellTest, KeepsTheRowWithZeroAndLogsWhere) {
  const BadCellCase& c = GetParam();
  engine::LogCapture log;
  c.check(c.json);
  // One warning exactly: the fault is not reported twice, and the valid fields of the row cause no
  // message.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
}

INSTANTIATE_TEST_SUITE_P(Tables, GameContentBadCellTest, ::testing::ValuesIn(kBadCells),
                         [](const ::testing::TestParamInfo<BadCellCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(GameContentParserTest, ToolEffectsAreIndexedByLevelWithZeroAtLevelZero) {
  std::string row = R"({"Stage":1,"Item":"a","ItemEN":"b","Type":"Tool","COST":1,)";
  // Writes Level_1 to Level_10 as 5 to 50. The loader puts a 0 in front, giving 11 entries, so a
  // level can be used as the index without subtracting one.
  for (int level = 1; level <= 10; ++level) {
    row += "\"Level_" + std::to_string(level) + "\":" + std::to_string(5 * level) + ",";
  }
  row += R"("Desc":"c","DescEng":"d","Symbol":"%"})";
  auto rows = Game::LoadToolsData("[" + row + "]");
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0]._effectLevels.size(), 11u);
  for (int level = 0; level <= 10; ++level) {
    EXPECT_EQ(rows[0]._effectLevels[static_cast<std::size_t>(level)], 5.0f * level);
  }
}

TEST(GameContentParserTest, RowIdsAreTablePositions) {
  // Empty objects are enough, because the id comes from the position and not from a column.
  auto stages = Game::LoadStageData("[{}, {}, {}]");
  ASSERT_EQ(stages.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stages[static_cast<std::size_t>(i)]._id, i);
  auto goals = Game::LoadAchievementData("[{}, {}]");
  ASSERT_EQ(goals.size(), 2u);
  EXPECT_EQ(goals[1]._id, 1);
}

// Row ids index the saved levels and the price lists, which hold 50 entries.
TEST(GameContentParserTest, UpgradeTablesKeepAtMostAPriceListOfRows) {
  std::string many = "[";
  // Makes 55 rows, five more than a price list holds; the comma goes before every row but the
  // first.
  for (int i = 0; i < Game::PRICE_LIST_LENGTH + 5; ++i) many += (i ? ",{}" : "{}");
  many += "]";
  engine::LogCapture log;
  EXPECT_EQ(Game::LoadFoodData(many).size(), 50u);
  EXPECT_EQ(Game::LoadDrinkData(many).size(), 50u);
  EXPECT_EQ(Game::LoadToolsData(many).size(), 50u);
  EXPECT_EQ(Game::LoadAchievementData(many).size(), 50u);
  // Stage rows have no price list to fit into, so this loader keeps all 55.
  EXPECT_EQ(Game::LoadStageData(many).size(), 55u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "FoodData: 55 rows, only the first 50"));
}

class GameContentManagerTest : public test::WorldTest {
 protected:
  // The tests read the lists straight after this call, without a step of the world. Anything that
  // decides where the tables are read from must therefore be set before it.
  GameContentManager* Make() { return world.Create("Content")->AddComponent<GameContentManager>(); }
};

TEST_F(GameContentManagerTest, AuthoredTablesLoadWithoutWarningsAndPricesStartAtZero) {
  GameContentManager* content = Make();
  ASSERT_EQ(GameContentManager::Instance, content);
  EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 0u);
  EXPECT_EQ(content->_items.size(), 2u * GameContentManager::MAX_STAGE);
  EXPECT_EQ(content->_stageEventData.size(), 40u);
  // The food table has 11 rows for each of three episodes and the drink table 3 for each, hence 33
  // and 9.
  EXPECT_EQ(content->_foodDataItems.size(), 33u);
  EXPECT_EQ(content->_drinkDataItems.size(), 9u);
  EXPECT_EQ(content->_toolsDataItems.size(), 5u);
  EXPECT_EQ(content->_achievementDataItems.size(), 2u);
  EXPECT_EQ(content->_microAchievementDataItems.size(), 140u);
  for (const auto* list : {&content->_foodPrice, &content->_drinkPrice, &content->_toolPrice}) {
    // The length is fixed at 50 however many rows a table has, and the prices are 0 even though
    // the rows carry base prices.
    ASSERT_EQ(list->size(), 50u);
    for (float price : *list) EXPECT_EQ(price, 0.0f);
  }
}

TEST_F(GameContentManagerTest, MissingAndBrokenTablesLeaveEmptyListsAndTheGameRuns) {
  const auto dir = std::filesystem::temp_directory_path() / "pulzen_content_missing";
  std::filesystem::create_directories(dir);
  // Two kinds of damage: text that breaks off inside a row, and valid JSON of the wrong shape. The
  // other tables are not written at all. Each stream is a temporary that closes at the end of its
  // statement, so the content is on disk before the load.
  std::ofstream(dir / "FoodData.json") << "[{\"Stage\": 1,";
  std::ofstream(dir / "DrinkData.json") << "{\"not\": \"rows\"}";
  const std::string previousRoot = engine::TextAssets::root();
  engine::TextAssets::SetRoot(dir.string());
  GameContentManager* content = Make();
  // The root is shared by the whole process, so it is put back before the checks and later tests
  // find the authored tables again. The directory can go too, as loading is over by then.
  engine::TextAssets::SetRoot(previousRoot);
  std::filesystem::remove_all(dir);

  EXPECT_TRUE(content->_items.empty());
  EXPECT_TRUE(content->_foodDataItems.empty());
  EXPECT_TRUE(content->_drinkDataItems.empty());
  EXPECT_TRUE(content->_microAchievementDataItems.empty());
  EXPECT_EQ(content->_toolPrice.size(), 50u);
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "StageData: content table missing"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "FoodData: not valid JSON"));
  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "DrinkData: expected a JSON array"));
  // With no food rows the price list still has its 50 zeros, so this lookup is in range; the row
  // lookup below has nothing to point to and gives null.
  EXPECT_EQ(GameContentManager::PriceAt(content->_foodPrice, 0), 0.0f);
  EXPECT_EQ(GameContentManager::RowAt(content->_items, 0), nullptr);
  world.Step(0.25);
}

TEST(GameContentCheckedReadTest, IndicesOutsideTheListsReadNothing) {
  const std::vector<float> prices = {1.0f, 2.0f};
  EXPECT_EQ(Game::PriceAt(prices, 1), 2.0f);
  EXPECT_EQ(Game::PriceAt(prices, 2), 0.0f);
  EXPECT_EQ(Game::PriceAt(prices, -1), 0.0f);
  const std::vector<StageDataClass> rows = {StageDataClass(0)};
  // RowAt returns the address of the element itself, not of a copy, so the pointer is good only
  // while the list stays unchanged.
  EXPECT_EQ(Game::RowAt(rows, 0), &rows[0]);
  EXPECT_EQ(Game::RowAt(rows, 1), nullptr);
  EXPECT_EQ(Game::RowAt(rows, -1), nullptr);
}

// What play and the shop rely on in the authored rows.
TEST_F(GameContentManagerTest, AuthoredRowsFitTheRulesOfPlay) {
  GameContentManager* content = Make();
  for (const auto& row : content->_items) {
    SCOPED_TRACE("stage row " + std::to_string(row._id));
    // Chapters follow each other in blocks of MAX_STAGE rows. The row with id MAX_STAGE gives 1 +
    // 1 = 2 and 0 + 1 = 1: chapter 2, stage 1.
    EXPECT_EQ(row._chapter, row._id / GameContentManager::MAX_STAGE + 1);
    EXPECT_EQ(row._stage, row._id % GameContentManager::MAX_STAGE + 1);
    EXPECT_LT(0, row._star1);
    EXPECT_LT(row._star1, row._star2);
    EXPECT_LT(row._star2, row._star3);
    EXPECT_GT(row._wave, 0);
  }
  // Every row priced in play sells for something and opens at the first start of its
  // episode (stage-unlock count 2, 102, and 0 in the event episode).
  const int openAt[] = {2, 102, 0};
  for (int e = 0; e < 3; ++e) {
    for (int place : {0, 2, 3, 4, 5, 6, 7, 8}) {
      // Episodes lie one after another, 11 food rows each, so place 3 of the third episode is row
      // 11 * 2 + 3 = 25. Places 1, 9 and 10 are left out of these checks.
      const FoodDataClass& row = content->_foodDataItems[static_cast<std::size_t>(11 * e + place)];
      SCOPED_TRACE(row._nameEN);
      EXPECT_GT(row._baseFoodPrice, 0);
      EXPECT_GT(row._baseUpgradeCost, 0);
      EXPECT_LE(row._unlockAt, openAt[e]);
      EXPECT_FALSE(row._name.empty() || row._desc.empty() || row._descEng.empty());
    }
    for (int d = 0; d < 3; ++d) {
      const DrinkDataClass& row = content->_drinkDataItems[static_cast<std::size_t>(3 * e + d)];
      SCOPED_TRACE(row._nameEN);
      EXPECT_GT(row._baseFoodPrice, 0);
      EXPECT_LE(row._unlockAt, openAt[e]);
    }
  }
  for (const auto& tool : content->_toolsDataItems) {
    SCOPED_TRACE(tool._nameEN);
    // Level 0 has no effect, so a strict rise from there also means that every real level does
    // something.
    for (std::size_t level = 1; level < tool._effectLevels.size(); ++level) {
      EXPECT_LT(tool._effectLevels[level - 1], tool._effectLevels[level]);
    }
  }
  // One ladder of 70 rungs per savings goal, rising to the goal.
  ASSERT_EQ(content->_microAchievementDataItems.size(),
            70u * content->_achievementDataItems.size());
  for (const auto& goal : content->_achievementDataItems) {
    SCOPED_TRACE(goal._name);
    const std::size_t first = 70u * static_cast<std::size_t>(goal._id);
    // Starts at the second rung so that a ladder is never compared with the one before it. The
    // second goal owns rungs 70 to 139, and rung 70 may well be lower than rung 69.
    for (std::size_t i = first + 1; i < first + 70; ++i) {
      EXPECT_LT(content->_microAchievementDataItems[i - 1]._goal,
                content->_microAchievementDataItems[i]._goal);
    }
    // The top rung must equal the savings goal exactly, so that climbing the whole ladder and
    // reaching the goal are the same amount.
    EXPECT_EQ(content->_microAchievementDataItems[first + 69]._goal, goal._goal);
    EXPECT_EQ(goal._progress, 0.0f);
  }
}

}  // namespace
