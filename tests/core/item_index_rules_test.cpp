/*
 * Pins the arithmetic that turns an item and an episode into an index for price rows, pictures,
 * upgrade sets and templates. Tables hold the inputs and the expected numbers, and parameterized
 * suites compare them one entry at a time. Two loop tests set the rules against each other, so
 * that the shop's rows, pictures and prices agree for the same item. The last two tables cover the
 * upgrade picture for a level and the overlay for a desk.
 */
#include "core/item_index_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_enums.h"
#include "core/item_enums.h"

namespace {

using R = ItemIndexRules;

constexpr int T(FOOD_TYPE t) { return static_cast<int>(t); }

// One rule applied in one episode, with the index it must give.
struct RuleCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // and underscores.
  const char* name;
  int e;
  // Computed while the table is initialised, before a test runs; the test itself calls no rule.
  int got;
  int expected;
};

const RuleCase kRules[] = {
    // Dish base price and the toppings' prices: rows 11e + k + 2.
    {"BaseDishPrice_e0", 0, R::BaseDishPriceIndex(0), 0},
    {"BaseDishPrice_e1", 1, R::BaseDishPriceIndex(1), 11},
    {"BaseDishPrice_e2", 2, R::BaseDishPriceIndex(2), 22},
    {"CekerAyamPrice_e0", 0, R::ToppingPriceIndex(T(FOOD_TYPE::CEKER_AYAM), 0), 2},
    {"KacangPrice_e0", 0, R::ToppingPriceIndex(T(FOOD_TYPE::KACANG), 0), 10},
    {"PilusPrice_e1", 1, R::ToppingPriceIndex(T(FOOD_TYPE::PILUS), 1), 15},
    {"CekerAyamPrice_e2", 2, R::ToppingPriceIndex(T(FOOD_TYPE::CEKER_AYAM), 2), 24},
    {"KacangPrice_e2", 2, R::ToppingPriceIndex(T(FOOD_TYPE::KACANG), 2), 32},
    // Drinks: rows 3e + d.
    {"TempeMendoanPrice_e0", 0, R::DrinkPriceIndex(T(FOOD_TYPE::TEMPE_MENDOAN), 0), 0},
    {"BakwanPrice_e1", 1, R::DrinkPriceIndex(T(FOOD_TYPE::BAKWAN_GORENG), 1), 4},
    {"PastelPrice_e2", 2, R::DrinkPriceIndex(T(FOOD_TYPE::PASTEL), 2), 8},
    {"DrinkRow_e1", 1, R::DrinkRow(2, 1), 5},
    {"IngredientRow_e2", 2, R::IngredientRow(10, 2), 32},
    // Drink index 2 in the second episode: token picture and set 12, level 5, bubble 38.
    {"DrinkTokenPicture_e1", 1, R::DrinkPicture(2, 1), 12},
    {"DrinkOrderPicture_e1", 1, R::FoodPicture(R::DrinkFoodType(2), 1), 38},
    {"DrinkTokenPicture_e0", 0, R::DrinkPicture(6, 0), 6},
    {"DrinkTokenPicture_e2", 2, R::DrinkPicture(0, 2), 20},
    // Food pictures and topping sets advance by 20, their levels by 11.
    {"FilledBowlPicture_e0", 0, R::FoodPicture(T(FOOD_TYPE::MORQUEL_MANGKOK), 0), 5},
    {"FilledPackPicture_e2", 2, R::FoodPicture(T(FOOD_TYPE::MORQUEL_BUNGKUS), 2), 44},
    {"ToppingTokenPicture_e1", 1, R::FoodPicture(R::ToppingFoodType(9), 1), 35},
    {"ToppingStationSet_e1", 1, R::ToppingUpgradeSet(4, 1), 24},
    {"ToppingStationLevel_e1", 1, R::ToppingStationLevel(4, 1), 15},
    {"PilusTokenSet_e0", 0, R::UpgradedToppingTokenSet(0), 3},
    {"PilusTokenSet_e2", 2, R::UpgradedToppingTokenSet(2), 43},
    {"PilusTokenLevel_e1", 1, R::UpgradedToppingTokenLevel(1), 14},
    // Templates.
    {"DishTemplate_e0", 0, R::DishTemplate(1, 0), 1},
    {"DishTemplate_e2", 2, R::DishTemplate(0, 2), 20},
    {"OrderBubble_e1", 1, R::OrderBubbleTemplate(static_cast<int>(ITEM_REQUEST_TYPE::SNACK), 1), 7},
    {"OrderBubble_e2", 2,
     R::OrderBubbleTemplate(static_cast<int>(ITEM_REQUEST_TYPE::PULZEN_BUNGKUS), 2), 10},
    {"BaseSpoon_e2", 2, R::BaseSpoonPicture(2), 2},
    // Shop pictures: the row's place in its episode + 20e (ingredients), + 10e (drinks).
    {"ShopIngredientPicture_e0", 0, R::ShopIngredientPicture(10, 0), 10},
    {"ShopIngredientPicture_e1", 1, R::ShopIngredientPicture(11, 1), 20},
    {"ShopIngredientPicture_e2", 2, R::ShopIngredientPicture(32, 2), 50},
    {"ShopDrinkPicture_e1", 1, R::ShopDrinkPicture(5, 1), 12},
    {"ShopDrinkPicture_e2", 2, R::ShopDrinkPicture(6, 2), 20},
    // The hint ignores the episode.
    {"HintBaseFood", 2, R::HintBaseFoodPicture(), 3},
    {"HintTopping", 1, R::HintToppingPicture(3), 9},
    {"HintDrink", 1, R::HintDrinkPicture(T(FOOD_TYPE::ICE_CENDOL)), 22},
};

class ItemIndexRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ItemIndexRuleTest, GivesTheIndexOfTheEpisode) {
  EXPECT_EQ(GetParam().got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, ItemIndexRuleTest, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                           return std::string(info.param.name);
                         });

// The shop's picture of an ingredient or drink row is the picture slot of that item in its
// episode, whichever way it is reached.
TEST(ItemIndexRulesTest, ShopPicturesLandOnTheItemsSlotInEveryEpisode) {
  for (int e = 0; e < 3; ++e) {
    for (int place = 0; place < R::INGREDIENT_STRIDE; ++place) {
      // A row is brought back to its place in the episode, then moved to the picture slot: place
      // 10 in episode 2 is row 32, and 32 - 22 + 40 gives picture 50.
      EXPECT_EQ(R::ShopIngredientPicture(R::IngredientRow(place, e), e),
                place + R::FOOD_PICTURE_STRIDE * e);
    }
    for (int d = 0; d < R::DRINK_STRIDE; ++d) {
      // Drink 2 in episode 1 is row 5; 5 - 3 + 10 gives picture 12, the same as the direct rule.
      EXPECT_EQ(R::ShopDrinkPicture(R::DrinkRow(d, e), e), R::DrinkPicture(d, e));
    }
  }
}

// A topping and a drink are priced from the row the shop publishes for the same item.
TEST(ItemIndexRulesTest, PricesUseTheRowsOfTheSameItem) {
  for (int e = 0; e < 3; ++e) {
    // Nine priced toppings fill rows 2 to 10; a tenth would fall on row 0 of the next episode.
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(R::ToppingPriceIndex(R::ToppingFoodType(k), e), R::IngredientRow(k + 2, e));
    }
    for (int d = 0; d < 7; ++d) {
      EXPECT_EQ(R::DrinkPriceIndex(R::DrinkFoodType(d), e), R::DrinkRow(d, e));
    }
  }
}

struct PictureCase {
  int level;
  int count;
  // -1 stands for a set without pictures.
  int expected;
};

// One step per five levels, held between 0 and count - 1. Level 99 gives 99 / 5 = 19; level 100
// gives 20, which fits a set of 21 but is cut to 19 in a set of 20. Level -3 would reach 0 through
// integer division alone, whereas -12 / 5 is -2 and needs the lower bound.
const PictureCase kPictures[] = {
    {1, 20, 0},   {4, 20, 0},    {5, 20, 1},    {9, 20, 1}, {10, 20, 2},
    {99, 20, 19}, {100, 20, 19}, {100, 21, 20}, {0, 3, 0},  {-3, 3, 0},
    {-12, 3, 0},  {12, 3, 2},    {7, 1, 0},     {5, 0, -1}, {5, -2, -1},
};

class UpgradePictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(UpgradePictureTest, OnePicturePerFiveLevelsWithinTheSet) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(R::UpgradePicture(c.level, c.count), c.expected)
      << "level " << c.level << ", " << c.count << " pictures";
}

// Without a name function the tests are numbered 0 to 14 in table order; the message in the test
// tells which level and count failed.
INSTANTIATE_TEST_SUITE_P(Levels, UpgradePictureTest, ::testing::ValuesIn(kPictures));

struct OverlayCase {
  int desk;
  bool baseExist;
  int expected;
};

// Desks 0 and 1 use entry 2 * desk, plus one when the base does not exist: desk 1 without a base
// gives 3. The other desks listed fall back to 0.
const OverlayCase kOverlays[] = {
    {0, true, 0}, {0, false, 1}, {1, true, 2},   {1, false, 3},
    {5, true, 0}, {5, false, 0}, {-1, false, 0},
};

class DishOverlayTest : public ::testing::TestWithParam<OverlayCase> {};

TEST_P(DishOverlayTest, PicksTheOverlayOfTheDesk) {
  const OverlayCase& c = GetParam();
  EXPECT_EQ(R::DishOverlay(c.desk, c.baseExist), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Desks, DishOverlayTest, ::testing::ValuesIn(kOverlays));

}  // namespace
