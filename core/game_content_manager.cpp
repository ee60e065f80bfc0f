/*
 * Turns seven JSON text assets into typed record lists. Awake registers the instance, zeroes the
 * price lists and calls LoadPuzzles, which fetches each asset by name and hands its text to the
 * matching parser. A parser opens a ContentTableReader and copies the cells column by column into
 * one record per row, so list index and row index stay the same number. The parsers are static and
 * touch no member, so they also work on text from elsewhere, without a component.
 */
#include "core/game_content_manager.h"

#include <string>

#include "core/content_table_reader.h"
#include "engine/log.h"
#include "engine/text_assets.h"

namespace {

// Row 49 is the last one with a slot in the price lists; a row past it would have nowhere to
// publish.
constexpr auto kUpgradeRows = static_cast<std::size_t>(GameContentManager::PRICE_LIST_LENGTH);

// Ingredient and drink rows share their columns.
template <class Row>
std::vector<Row> LoadUpgradeRows(std::string_view asset, std::string_view json) {
  ContentTableReader table(asset, json, kUpgradeRows);
  std::vector<Row> rows;
  rows.reserve(table.rowCount());
  for (std::size_t i = 0; i < table.rowCount(); ++i) {
    // A record is added even when the row's cells are bad. Skipping one would shift each later row
    // onto another row's saved level and price.
    Row& r = rows.emplace_back();
    r._stageId = table.ReadInt(i, "Stage");
    r._name = table.ReadString(i, "Item");
    r._nameEN = table.ReadString(i, "ItemEN");
    r._type = table.ReadString(i, "Type");
    // COST and PRICE must be written as whole numbers: 150 is kept, while 150.0 is reported and
    // becomes 0.
    r._baseUpgradeCost = table.ReadInt(i, "COST");
    r._baseFoodPrice = table.ReadInt(i, "PRICE");
    r._desc = table.ReadString(i, "Desc");
    r._descEng = table.ReadString(i, "DescEng");
    r._unlockAt = table.ReadInt(i, "UnlockAt");
  }
  return rows;
}

// Parser is deduced so that both plain functions and lambdas fit; it takes the text and returns a
// new list.
template <class List, class Parser>
void LoadTable(std::string_view asset, List& list, Parser parse) {
  std::optional<std::string> text = engine::TextAssets::Load(asset);
  // Only an asset that could not be loaded ends here. An empty text goes on to the parser, is
  // reported as invalid JSON and also gives an empty list.
  if (!text) {
    engine::Log::Warning(std::string(asset) + ": content table missing; its list is empty");
    // Clears rows from an earlier load, which would otherwise outlive the asset.
    list.clear();
    return;
  }
  // The list is replaced as a whole, so pointers that RowAt gave into the old one must not be used
  // after a reload.
  list = parse(*text);
}

}  // namespace

void GameContentManager::Awake() {
  Instance.Register(this);
  // assign sets length and contents together, so indices 0 to 49 exist and read 0 before a row
  // publishes.
  _foodPrice.assign(PRICE_LIST_LENGTH, 0.0f);
  _drinkPrice.assign(PRICE_LIST_LENGTH, 0.0f);
  _toolPrice.assign(PRICE_LIST_LENGTH, 0.0f);
  LoadPuzzles();
}

// May run again: it replaces the record lists but leaves the price lists alone, so published
// prices stay until they are written anew.
void GameContentManager::LoadPuzzles() {
  // The lambda is needed because a default argument is lost when a function is passed as a
  // callable, and LoadStageData takes two parameters.
  LoadTable("StageData", _items, [](std::string_view j) { return LoadStageData(j, "StageData"); });
  LoadTable("StageEventData", _stageEventData,
            [](std::string_view j) { return LoadStageData(j, "StageEventData"); });
  LoadTable("FoodData", _foodDataItems, LoadFoodData);
  LoadTable("DrinkData", _drinkDataItems, LoadDrinkData);
  LoadTable("ToolsData", _toolsDataItems, LoadToolsData);
  LoadTable("AchievementData", _achievementDataItems, LoadAchievementData);
  LoadTable("MicroAchievementData", _microAchievementDataItems, LoadMircroAchievementData);
}

// The asset name only labels log messages; it loads nothing.
std::vector<StageDataClass> GameContentManager::LoadStageData(std::string_view json,
                                                              std::string_view asset) {
  // No row limit is given, as stage rows have no slot in the price lists.
  ContentTableReader table(asset, json);
  std::vector<StageDataClass> rows;
  rows.reserve(table.rowCount());
  for (std::size_t i = 0; i < table.rowCount(); ++i) {
    StageDataClass& r = rows.emplace_back(static_cast<int>(i));
    r._chapter = table.ReadInt(i, "CHAPTER");
    r._stage = table.ReadInt(i, "STAGE");
    r._time = table.ReadInt(i, "TIME");
    r._goal = table.ReadInt(i, "GOAL");
    r._topping = table.ReadInt(i, "TOPPING");
    r._wave = table.ReadInt(i, "WAVE");
    r._star1 = table.ReadInt(i, "STAR1");
    r._star2 = table.ReadInt(i, "STAR2");
    r._star3 = table.ReadInt(i, "STAR3");
    // Keys are matched exactly, space included: "GOLD_REWARD" in the table would be reported as
    // missing and the reward read as 0.
    r._gold_reward = table.ReadInt(i, "GOLD REWARD");
    r._diamond_reward = table.ReadInt(i, "DIAMOND REWARD");
  }
  return rows;
}

std::vector<FoodDataClass> GameContentManager::LoadFoodData(std::string_view json) {
  return LoadUpgradeRows<FoodDataClass>("FoodData", json);
}

std::vector<DrinkDataClass> GameContentManager::LoadDrinkData(std::string_view json) {
  return LoadUpgradeRows<DrinkDataClass>("DrinkData", json);
}

std::vector<ToolsDataClass> GameContentManager::LoadToolsData(std::string_view json) {
  ContentTableReader table("ToolsData", json, kUpgradeRows);
  std::vector<ToolsDataClass> rows;
  rows.reserve(table.rowCount());
  for (std::size_t i = 0; i < table.rowCount(); ++i) {
    ToolsDataClass& r = rows.emplace_back();
    r._stageId = table.ReadInt(i, "Stage");
    r._name = table.ReadString(i, "Item");
    r._nameEN = table.ReadString(i, "ItemEN");
    r._type = table.ReadString(i, "Type");
    r._baseUpgradeCost = table.ReadInt(i, "COST");
    // The effects are read as floats, so a cell may hold 1.5 or the text "1.5"; the text "1,5" is
    // reported and reads as 0.
    r._effectLevel_1 = table.ReadFloat(i, "Level_1");
    r._effectLevel_2 = table.ReadFloat(i, "Level_2");
    r._effectLevel_3 = table.ReadFloat(i, "Level_3");
    r._effectLevel_4 = table.ReadFloat(i, "Level_4");
    r._effectLevel_5 = table.ReadFloat(i, "Level_5");
    r._effectLevel_6 = table.ReadFloat(i, "Level_6");
    r._effectLevel_7 = table.ReadFloat(i, "Level_7");
    r._effectLevel_8 = table.ReadFloat(i, "Level_8");
    r._effectLevel_9 = table.ReadFloat(i, "Level_9");
    r._effectLevel_10 = table.ReadFloat(i, "Level_10");
    r._desc = table.ReadString(i, "Desc");
    r._descEng = table.ReadString(i, "DescEng");
    r._symbol = table.ReadString(i, "Symbol");
    // Runs last, once the row's columns are filled in; a new column has to be read above this call
    // for SetUp to see it.
    r.SetUp();
  }
  return rows;
}

std::vector<AchievementDataClass> GameContentManager::LoadAchievementData(std::string_view json) {
  // This table is held to the same 50 rows as the upgrade tables; further rows are left out with a
  // single warning.
  ContentTableReader table("AchievementData", json, kUpgradeRows);
  std::vector<AchievementDataClass> rows;
  rows.reserve(table.rowCount());
  for (std::size_t i = 0; i < table.rowCount(); ++i) {
    // The record gets its zero-based row index when it is built, not from a column, so reordering
    // the table changes which index a record carries.
    AchievementDataClass& r = rows.emplace_back(static_cast<int>(i));
    r._name = table.ReadString(i, "Name");
    r._goal = table.ReadFloat(i, "Goal");
    r._achieved = table.ReadInt(i, "Achieved");
    r._progress = table.ReadFloat(i, "Progress");
  }
  return rows;
}

std::vector<MicroAchievementDataClass> GameContentManager::LoadMircroAchievementData(
    std::string_view json) {
  // Without a limit here, all rows of the array are kept.
  ContentTableReader table("MicroAchievementData", json);
  std::vector<MicroAchievementDataClass> rows;
  rows.reserve(table.rowCount());
  for (std::size_t i = 0; i < table.rowCount(); ++i) {
    MicroAchievementDataClass& r = rows.emplace_back(static_cast<int>(i));
    r._name = table.ReadString(i, "Name");
    r._objective = table.ReadString(i, "Objective");
    r._goal = table.ReadFloat(i, "Goal");
    r._description = table.ReadString(i, "Description");
    r._buff = table.ReadFloat(i, "Buff");
  }
  return rows;
}
