// The income estimate: simulated orders priced from the shop's published price lists.
#include <initializer_list>
#include <vector>

#include "core/game_content_manager.h"
#include "engine/random.h"
#include "stage/stage_manager.h"
#include "tests/stage/stage_scene.h"

namespace {

class IncomeEstimateTest : public test::StageSceneTest {
 protected:
  IncomeEstimateTest() {
    content->_items.clear();
    StageDataClass first(0);
    first._wave = 3;
    content->_items.push_back(first);
    stage->_toppingUnlock = {1, 1, 0, 1, 0, 0, 0};
    stage->_drinkUnlock = {};
  }

  void SetPrices() {
    for (int i = 0; i < 10; ++i)
      content->_foodPrice[static_cast<std::size_t>(i)] = 100.0f + 10.0f * i;
    content->_drinkPrice[0] = 50.0f;
    content->_drinkPrice[4] = 80.0f;
    content->_toolPrice[1] = 10.0f;  // drink bonus, percent
    content->_toolPrice[2] = 20.0f;  // take-away bonus, percent
    content->_toolPrice[3] = 50.0f;  // bowl bonus, percent
  }
};

struct OrderCase {
  const char* name;
  bool drinkInPlay;
  std::vector<double> draws;
  float expected;
};

class AutoOrderFoodTest : public IncomeEstimateTest,
                          public testing::WithParamInterface<OrderCase> {};

TEST_P(AutoOrderFoodTest, PricesTheSimulatedDish) {
  SetPrices();
  if (GetParam().drinkInPlay) stage->_drinkUnlock[2] = 1;
  const std::vector<double>& d = GetParam().draws;
  engine::Random::ClearScript();
  for (double v : d) engine::Random::Script({v});
  EXPECT_FLOAT_EQ(stage->AutoOrderFood(1), GetParam().expected);
  EXPECT_EQ(engine::Random::scriptedLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, AutoOrderFoodTest,
    testing::Values(
        // below 100: no dish, nothing more drawn
        OrderCase{"NoDish", false, {99}, 0.0f},
        // bowl (a >= 500): one pick, filled up to the row's wave of 3 from index 0 on:
        // 100 + 110 + 120, base 110 with a 50 % bonus
        OrderCase{"BowlFilledToWave", false, {600, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 495.0f},
        // take-away (a < 500): picks 0, 5 and 9 reach the wave: 100 + 150 + 190, base 100
        // with a 20 % bonus
        OrderCase{"PackPicked", false, {250, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1}, 560.0f},
        // a drink in play draws a again from 101..1099, so there is always a dish
        OrderCase{"DrinkRedraws", true, {50, 101, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 450.0f}),
    [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

class AutoOrderSnackTest : public IncomeEstimateTest,
                           public testing::WithParamInterface<OrderCase> {};

TEST_P(AutoOrderSnackTest, PricesTheSimulatedDrinks) {
  SetPrices();
  if (GetParam().drinkInPlay) {
    stage->_drinkUnlock[0] = 1;
    stage->_drinkUnlock[3] = 1;
  }
  engine::Random::ClearScript();
  for (double v : GetParam().draws) engine::Random::Script({v});
  EXPECT_FLOAT_EQ(stage->AutoOrderSnack(), GetParam().expected);
  EXPECT_EQ(engine::Random::scriptedLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Orders, AutoOrderSnackTest,
                         testing::Values(OrderCase{"NoDrinks", true, {299}, 0.0f},
                                         OrderCase{"NothingInPlay", false, {999}, 0.0f},
                                         // third 17, first 16 (price list entry 4), second 17; the
                                         // bonus chains: 80 + 8, then 50 + 4, then 50 + 2
                                         OrderCase{"ThreeDrinks", true, {500, 70, 1, 0, 1}, 194.0f},
                                         // no third; the second equals the first, so only one drink
                                         OrderCase{"OneDrink", true, {500, 60, 0, 0}, 88.0f}),
                         [](const testing::TestParamInfo<OrderCase>& info) {
                           return info.param.name;
                         });

TEST_F(IncomeEstimateTest, WorthIsZeroUntilPricesArePublished) {
  stage->_drinkUnlock[1] = 1;
  EXPECT_EQ(stage->GetUpgradeWorth(), 0.0f);
}

TEST_F(IncomeEstimateTest, WorthSumsTwentyCustomersAtStageOne) {
  SetPrices();
  stage->_curStage = 57;
  stage->_drinkUnlock[1] = 1;  // with a drink every customer has a dish
  const float worth = stage->GetUpgradeWorth();
  EXPECT_GE(worth, 20.0f * 450.0f);  // the cheapest dish: 100 + 110 + 120 and a pack of 120
  EXPECT_EQ(stage->_curStage, 57);
  EXPECT_TRUE(world.log().Contains("toppingUnlocks.Length before 10"));
}

TEST_F(IncomeEstimateTest, AMissingStageRowCountsAsNoWave) {
  SetPrices();
  content->_items.clear();
  engine::Random::Script({600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_FLOAT_EQ(stage->AutoOrderFood(1), 110.0f + 55.0f);
  EXPECT_TRUE(world.log().Contains("no stage row 0"));
}

}  // namespace
