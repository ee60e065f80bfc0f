#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/achievement_data_class.h"
#include "core/drink_data_class.h"
#include "core/food_data_class.h"
#include "core/micro_achievement_data_class.h"
#include "core/stage_data_class.h"
#include "core/tools_data_class.h"
#include "engine/component.h"
#include "engine/single_instance.h"

// The authored content (seven JSON tables, one record per row) and the three price lists
// that connect the shop to play. The shop's upgrade rows are the only writers of the price
// lists; until they publish, every entry is 0 and everything sold pays 0.
class GameContentManager : public engine::Component {
 public:
  static inline engine::SingleInstance<GameContentManager> Instance;

  static constexpr int MAX_STAGE = 100;  // stages per episode
  // Length of every price list, and the most rows an upgrade table may hold (the saved
  // levels have as many entries).
  static constexpr int PRICE_LIST_LENGTH = 50;

  std::vector<StageDataClass> _items;           // "StageData"
  std::vector<StageDataClass> _stageEventData;  // "StageEventData"
  std::vector<FoodDataClass> _foodDataItems;    // "FoodData": ingredient upgrade rows
  std::vector<DrinkDataClass> _drinkDataItems;  // "DrinkData": drink and snack upgrade rows
  std::vector<ToolsDataClass> _toolsDataItems;  // "ToolsData": tool upgrade rows
  std::vector<AchievementDataClass> _achievementDataItems;  // one savings goal per episode
  std::vector<MicroAchievementDataClass> _microAchievementDataItems;  // the savings ladder

  // Entry i: what row i of the matching table last published (a sale price in coins, or
  // for tools the current effect).
  std::vector<float> _foodPrice = std::vector<float>(PRICE_LIST_LENGTH, 0.0f);
  std::vector<float> _drinkPrice = std::vector<float>(PRICE_LIST_LENGTH, 0.0f);
  std::vector<float> _toolPrice = std::vector<float>(PRICE_LIST_LENGTH, 0.0f);

  // Loads the seven tables by name and replaces each list with its rows. A missing table
  // is logged and leaves its list empty.
  void LoadPuzzles();

  // Parsers, one per record kind; each returns a new list. Bad rows are logged and kept
  // with 0 and empty values. The upgrade tables keep at most PRICE_LIST_LENGTH rows.
  static std::vector<StageDataClass> LoadStageData(std::string_view json,
                                                   std::string_view asset = "StageData");
  static std::vector<FoodDataClass> LoadFoodData(std::string_view json);
  static std::vector<DrinkDataClass> LoadDrinkData(std::string_view json);
  static std::vector<ToolsDataClass> LoadToolsData(std::string_view json);
  static std::vector<AchievementDataClass> LoadAchievementData(std::string_view json);
  static std::vector<MicroAchievementDataClass> LoadMircroAchievementData(std::string_view json);

  // Checked reads for indices worked out from content and episode: a price outside the
  // list is 0, a row outside its table is null.
  static float PriceAt(const std::vector<float>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size()
               ? list[static_cast<std::size_t>(index)]
               : 0.0f;
  }
  // A price of the running game's list (null without the content manager): 0 then too.
  static float PriceAt(const std::vector<float>* list, int index) {
    return list ? PriceAt(*list, index) : 0.0f;
  }
  // The running game's price lists; null without the content manager.
  static const std::vector<float>* FoodPrices() {
    return Instance ? &Instance->_foodPrice : nullptr;
  }
  static const std::vector<float>* DrinkPrices() {
    return Instance ? &Instance->_drinkPrice : nullptr;
  }
  static const std::vector<float>* ToolPrices() {
    return Instance ? &Instance->_toolPrice : nullptr;
  }
  template <class Row>
  static const Row* RowAt(const std::vector<Row>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size()
               ? &list[static_cast<std::size_t>(index)]
               : nullptr;
  }

 protected:
  void Awake() override;
};
