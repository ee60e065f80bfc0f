// The order bubble: what an order holds, how it is shown, the forgetful customer's
// two views and the patience gauge.
#include "engine/random.h"
#include "tests/stage/customer_stage_fixture.h"

namespace {
// Short for an item the order leaves out, which keeps the case tables below readable.
constexpr FOOD_TYPE N = FOOD_TYPE::NONE;
}

// One scripted order and the bubble contents it must lead to. The cases are filled by position, so
// moving a field here means moving that value in each case below.
struct OrderCase {
  // Becomes part of the test's name through the generator at the end of the suite, so it has to be
  // unique and made of letters, digits or underscores.
  const char* name;
  int curStage;
  // Unlock flags by slot, 1 for unlocked, copied into the stage. They also settle how many draws
  // an order takes: four unlocked toppings use four yes/no draws, and with none unlocked there are
  // no topping draws.
  std::array<int, 7> toppings;
  std::array<int, 7> drinks;
  // The random numbers in the order SetupRequestedItem asks for them. One too many or too few
  // shifts the meaning of those that follow, so a change to the drawing order means rewriting
  // these lists.
  std::vector<double> draws;
  FOOD_TYPE base;
  // Seven flags by topping slot, compared as a whole with the bubble's list, so slots that stay
  // locked need their 0 too.
  std::vector<int> wanted;
  FOOD_TYPE drink1, drink2, drink3;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
  // struct's raw bytes.
  friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class OrderDrawTest : public CustomerStageTest, public ::testing::WithParamInterface<OrderCase> {};

// Sets up the stage, queues the draws, has the bubble make one order, then compares both the
// stored order and the objects placed under its containers. The two can drift apart, as the fields
// may be right while an entry is missing or sits in the wrong container.
TEST_P(OrderDrawTest, TheShownBubbleDrawsThisOrder) {
  const OrderCase& c = GetParam();
  // Stage number and unlocks go in before SetupRequestedItem, because the order depends on them: a
  // first draw of 300 gives a take-away dish in stage 5 but a bowl in stage 1.
  stage_->_curStage = c.curStage;
  stage_->_toppingUnlock = c.toppings;
  stage_->_drinkUnlock = c.drinks;
  // Each call adds one value behind those already queued, so the list is drawn from front to back.
  for (double v : c.draws) engine::Random::Script({v});
  FoodItemRequest* bubble = Bubble(0);
  bubble->SetupRequestedItem();
  // A leftover draw means the order took a shorter path than the case describes, even if the
  // result happens to match.
  EXPECT_EQ(engine::Random::scriptedLeft(), 0u);

  EXPECT_EQ(bubble->_base, c.base);
  // The dish follows from the base alone: a bowl and a take-away box each have their own finished
  // dish, and an order without a base has no dish either.
  const FOOD_TYPE dish = c.base == FOOD_TYPE::MANGKOK    ? FOOD_TYPE::MORQUEL_MANGKOK
                         : c.base == FOOD_TYPE::SYROFOAM ? FOOD_TYPE::MORQUEL_BUNGKUS
                                                         : N;
  EXPECT_EQ(bubble->_foodItem, dish);
  EXPECT_EQ(bubble->_toppings, c.wanted);
  EXPECT_EQ(bubble->_drinkItem, c.drink1);
  EXPECT_EQ(bubble->_drinkItem2, c.drink2);
  EXPECT_EQ(bubble->_drinkItem3, c.drink3);

  // One entry per ordered item, under its place; the dish shows the wanted toppings.
  EXPECT_EQ(bubble->_primaryItemContainer->transform().childCount(), c.base != N ? 1 : 0);
  // The first two drinks and the third have separate containers, so a third drink shows up in its
  // own place even when the second is missing, as in ThirdDrinkMayRepeatTheFirst.
  EXPECT_EQ(bubble->_secondaryItemContainer->transform().childCount(), c.drink1 != N ? 1 : 0);
  EXPECT_EQ(bubble->_secondaryItemContainer2->transform().childCount(), c.drink2 != N ? 1 : 0);
  EXPECT_EQ(bubble->_thirdItemContainer->transform().childCount(), c.drink3 != N ? 1 : 0);
  if (c.base != N) {
    ItemRequest* entry = bubble->primaryItemRequest.Get();
    // An assertion that ends the test here, since the loop below reads through this pointer.
    ASSERT_NE(entry, nullptr);
    for (std::size_t i = 0; i < 7; ++i) {
      // All seven images are checked, so a topping that is shown without being ordered fails as
      // well as a missing one.
      EXPECT_EQ(entry->_itemImageList[i]->enabled(), c.wanted[i] == 1) << "topping " << i;
    }
  }
  // Every order wants something.
  EXPECT_TRUE(c.base != N || c.drink1 != N || c.drink2 != N || c.drink3 != N);
}

// How the draws read, from TakeAwayToppedUpToThree: 300 picks the take-away box, and four zeros
// turn down the four unlocked toppings. With fewer than three chosen, slots are then drawn: 2 is
// taken, 6 is locked and passed over, 1 and 3 are taken, giving {0, 1, 1, 1, 0, 0, 0}. The final
// 100 means no drink. A drink pick counts among the unlocked drinks only: in DrinksOnly just index
// 3 is unlocked, and a pick of 0 yields it.
INSTANTIATE_TEST_SUITE_P(Orders, OrderDrawTest,
                         ::testing::Values(OrderCase{"BowlWithThreeToppingsAndADrink",
                                                     5,
                                                     {1, 1, 1, 1, 0, 0, 0},
                                                     {1, 1, 0, 0, 0, 0, 0},
                                                     {700, 1, 1, 1, 0, 500, 1, 10, 0},
                                                     FOOD_TYPE::MANGKOK,
                                                     {1, 1, 1, 0, 0, 0, 0},
                                                     FOOD_TYPE::TEMPE_MENDOAN,
                                                     N,
                                                     N},
                                           OrderCase{"TakeAwayToppedUpToThree",
                                                     5,
                                                     {1, 1, 1, 1, 0, 0, 0},
                                                     {1, 0, 0, 0, 0, 0, 0},
                                                     {300, 0, 0, 0, 0, 2, 6, 1, 3, 100},
                                                     FOOD_TYPE::SYROFOAM,
                                                     {0, 1, 1, 1, 0, 0, 0},
                                                     N,
                                                     N,
                                                     N},
                                           OrderCase{"StageOneOrdersOnlyBowls",
                                                     1,
                                                     {1, 1, 1, 1, 0, 0, 0},
                                                     {1, 0, 0, 0, 0, 0, 0},
                                                     {300, 1, 1, 1, 1, 0},
                                                     FOOD_TYPE::MANGKOK,
                                                     {1, 1, 1, 1, 0, 0, 0},
                                                     N,
                                                     N,
                                                     N},
                                           OrderCase{"FewerThanThreeToppingsUnlocked",
                                                     5,
                                                     {1, 1, 0, 0, 0, 0, 0},
                                                     {1, 0, 0, 0, 0, 0, 0},
                                                     {700, 0, 0, 5, 1, 0},
                                                     FOOD_TYPE::MANGKOK,
                                                     {0, 1, 0, 0, 0, 0, 0},
                                                     N,
                                                     N,
                                                     N},
                                           OrderCase{"NoToppingUnlocked",
                                                     5,
                                                     {0, 0, 0, 0, 0, 0, 0},
                                                     {1, 0, 0, 0, 0, 0, 0},
                                                     {700, 0},
                                                     FOOD_TYPE::MANGKOK,
                                                     {0, 0, 0, 0, 0, 0, 0},
                                                     N,
                                                     N,
                                                     N},
                                           OrderCase{"SecondDrinkLikeTheFirstIsDropped",
                                                     5,
                                                     {1, 1, 1, 1, 0, 0, 0},
                                                     {1, 1, 0, 0, 0, 0, 0},
                                                     {700, 1, 1, 1, 1, 500, 2, 10, 1, 1},
                                                     FOOD_TYPE::MANGKOK,
                                                     {1, 1, 1, 1, 0, 0, 0},
                                                     FOOD_TYPE::BAKWAN_GORENG,
                                                     N,
                                                     N},
                                           OrderCase{"TwoDifferentDrinks",
                                                     5,
                                                     {1, 1, 1, 1, 0, 0, 0},
                                                     {1, 1, 0, 0, 0, 0, 0},
                                                     {700, 1, 1, 1, 1, 500, 3, 10, 0, 1},
                                                     FOOD_TYPE::MANGKOK,
                                                     {1, 1, 1, 1, 0, 0, 0},
                                                     FOOD_TYPE::TEMPE_MENDOAN,
                                                     FOOD_TYPE::BAKWAN_GORENG,
                                                     N},
                                           OrderCase{"ThirdDrinkMayRepeatTheFirst",
                                                     5,
                                                     {1, 1, 1, 1, 0, 0, 0},
                                                     {1, 1, 0, 0, 0, 0, 0},
                                                     {700, 1, 1, 1, 1, 500, 1, 61, 0, 0},
                                                     FOOD_TYPE::MANGKOK,
                                                     {1, 1, 1, 1, 0, 0, 0},
                                                     FOOD_TYPE::TEMPE_MENDOAN,
                                                     N,
                                                     FOOD_TYPE::TEMPE_MENDOAN},
                                           OrderCase{"DrinksOnly",
                                                     5,
                                                     {1, 1, 1, 1, 0, 0, 0},
                                                     {0, 0, 0, 1, 0, 0, 0},
                                                     {50, 0, 1, 0, 0},
                                                     N,
                                                     {0, 0, 0, 0, 0, 0, 0},
                                                     FOOD_TYPE::BOBA_TEA,
                                                     N,
                                                     N},
                                           OrderCase{
                                               "AnEmptyOrderBecomesADish",
                                               5,
                                               {1, 1, 1, 1, 0, 0, 0},
                                               {1, 0, 0, 0, 0, 0, 0},
                                               {50, 999, 0, /* forced dish */ 150, 1, 1, 1, 0},
                                               FOOD_TYPE::SYROFOAM,
                                               {1, 1, 1, 0, 0, 0, 0},
                                               N,
                                               N,
                                               N},
                                           OrderCase{"NoDrinkUnlockedOrdersNoDrink",
                                                     5,
                                                     {1, 1, 1, 1, 0, 0, 0},
                                                     {0, 0, 0, 0, 0, 0, 0},
                                                     {700, 1, 1, 1, 0, 500, 3, 80},
                                                     FOOD_TYPE::MANGKOK,
                                                     {1, 1, 1, 0, 0, 0, 0},
                                                     N,
                                                     N,
                                                     N},
                                           OrderCase{"NothingUnlockedStillOrdersADish",
                                                     5,
                                                     {0, 0, 0, 0, 0, 0, 0},
                                                     {0, 0, 0, 0, 0, 0, 0},
                                                     {50, 999, 2, 10, /* forced dish */ 900},
                                                     FOOD_TYPE::MANGKOK,
                                                     {0, 0, 0, 0, 0, 0, 0},
                                                     N,
                                                     N,
                                                     N}),
                         [](const auto& info) { return std::string(info.param.name); });

// Makes twenty orders with unscripted draws and counts the entries at the end. Entries that went
// back to their pools without being used again would pile up, and the sum would grow with the
// number of orders.
TEST_F(CustomerStageTest, ANewOrderReusesTheEntriesOfTheLastOne) {
  stage_->_toppingUnlock = {1, 1, 1, 1, 0, 0, 0};
  stage_->_drinkUnlock = {1, 1, 0, 0, 0, 0, 0};
  FoodItemRequest* bubble = Bubble(0);
  for (int i = 0; i < 20; ++i) {
    bubble->SetupRequestedItem();
    world_->StepFrames(1);
  }
  // At most one dish and three drinks out at once: the rest wait in their pools.
  const int free = ObjectPool::Count(templates().entries[0][0]) +
                   ObjectPool::Count(templates().entries[0][1]) +
                   ObjectPool::Count(templates().entries[0][2]);
  // Entries now in the bubble. Together with the pooled ones this is the whole stock, wherever the
  // last order left them.
  const int out = bubble->_primaryItemContainer->transform().childCount() +
                  bubble->_secondaryItemContainer->transform().childCount() +
                  bubble->_secondaryItemContainer2->transform().childCount() +
                  bubble->_thirdItemContainer->transform().childCount();
  // An upper bound, not an exact count, because the draws decide which kinds of entry were needed.
  EXPECT_LE(free + out, 6);
}

// --- the forgetful customer -----------------------------------------------------

struct ForgetCase {
  const char* name;
  // Scripted as the customer's patience in seconds. It has to outlast the switches a case expects,
  // unless running out is the point of the case.
  float patience;
  double serveAt;  // < 0: never served
  // A time on the stage clock, like serveAt, not a duration after serving.
  double until;
  // The flag of each switch in order. True goes with the order on view and false with the forget
  // balloon: the sequence starts with true at 6 s, then false at 11 s and true at 16 s, matching
  // the views checked further below.
  std::vector<bool> events;
  friend void PrintTo(const ForgetCase& c, std::ostream* os) { *os << c.name; }
};

class ForgetfulTest : public CustomerStageTest, public ::testing::WithParamInterface<ForgetCase> {};

TEST_P(ForgetfulTest, ShowsAndHidesItsOrderEveryFiveSecondsUntilItsRequestEnds) {
  const ForgetCase& c = GetParam();
  StartStage();
  engine::Random::Script({0, 1, 23, c.patience});  // placed at 1 s: first switch at 6 s
  // Stops a 64th of a second short, a fraction that is exact in binary, to show that no switch
  // comes early. The next run up to 6.0 must then bring exactly one.
  RunUntil(6.0 - 1.0 / 64.0);
  EXPECT_TRUE(hub_->forgets.empty());
  RunUntil(6.0);
  ASSERT_EQ(hub_->forgets.size(), 1u);
  EXPECT_EQ(hub_->forgets[0], std::make_pair(0, true));
  if (c.serveAt >= 0.0) {
    RunUntil(c.serveAt);
    ServeWholeOrder(0);
  }
  RunUntil(c.until);
  std::vector<bool> seen;
  // Keeps the flags and drops the slot, so a switch reported for another slot would also land in
  // this list.
  for (const auto& e : hub_->forgets) seen.push_back(e.second);
  EXPECT_EQ(seen, c.events);
}

// Switches fall at 6, 11, 16, 21, 26 and 31 s, so a run to 31 s sees six. Serving at 17 s leaves
// the first three; the patience of 44 s lasts beyond the end at 40 s, so only the serving can have
// stopped them. A patience of 24 s from placement at 1 s ends at about 25 s, after the fourth
// switch and before the one due at 26 s.
INSTANTIATE_TEST_SUITE_P(
    Phases, ForgetfulTest,
    ::testing::Values(
        ForgetCase{"KeepsSwitching", 44.0f, -1.0, 31.0, {true, false, true, false, true, false}},
        ForgetCase{"AServedOrderStopsIt", 44.0f, 17.0, 40.0, {true, false, true}},
        ForgetCase{"AnAngryCustomerStopsIt", 24.0f, -1.0, 40.0, {true, false, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Serves the dish while the order is on view, then looks at the bubble after each of the next two
// switches. The dish's container is hidden both times, first because the whole order is forgotten
// and then because the dish is already served.
TEST_F(CustomerStageTest, TheForgetViewHidesTheOrderAndTheOrderViewSkipsServedItems) {
  StartStage();
  manager_->_maxWave = 1;
  stage_->_drinkUnlock = {1, 1, 0, 0, 0, 0, 0};
  // The fourth value is the patience; from 700 on these are the draws of
  // BowlWithThreeToppingsAndADrink, giving a bowl and one drink.
  engine::Random::Script({0, 1, 23, 44, 700, 1, 1, 1, 0, 500, 1, 10, 0});
  RunUntil(6.0);
  FoodItemRequest* bubble = Bubble(0);
  // The rest needs one item to serve and one left over, so the test ends here if the script
  // produced another order.
  ASSERT_EQ(bubble->_base, FOOD_TYPE::MANGKOK);
  ASSERT_EQ(bubble->_drinkItem, FOOD_TYPE::TEMPE_MENDOAN);
  ServeDish(0);

  RunUntil(11.0);  // forgotten
  EXPECT_TRUE(bubble->_forgetBaloon->activeSelf());
  // The order balloon is hidden by making it transparent, so its alpha is what tells the two views
  // apart, while the forget balloon is switched on and off as an object.
  EXPECT_EQ(bubble->_baloon->color.a, 0.0f);
  EXPECT_FALSE(bubble->_primaryItemContainer->activeSelf());
  EXPECT_FALSE(bubble->_secondaryItemContainer->activeSelf());

  RunUntil(16.0);  // remembered: only the drink is still wanted
  EXPECT_FALSE(bubble->_forgetBaloon->activeSelf());
  EXPECT_EQ(bubble->_baloon->color.a, 1.0f);
  EXPECT_FALSE(bubble->_primaryItemContainer->activeSelf());
  EXPECT_TRUE(bubble->_secondaryItemContainer->activeSelf());
}

// --- the gauge and the bubble's animator -----------------------------------------

struct GaugeCase {
  int slot;
  float value;
  float maxValue;
  float fill;
  // These cases have no name field, so a failure is described by its slot and numbers.
  friend void PrintTo(const GaugeCase& c, std::ostream* os) {
    *os << "slot " << c.slot << ": " << c.value << " of " << c.maxValue;
  }
};

class GaugeTest : public CustomerStageTest, public ::testing::WithParamInterface<GaugeCase> {};

// Sends the update through the event rather than calling the bubble, so the subscription and the
// slot check are part of what is tested. The gauge read is the one of slot 1.
TEST_P(GaugeTest, FillsWithThePatienceLeftWithinEmptyAndFull) {
  // A starting fill that differs from the results expected for slot 1 (0.5, 1 and 0), so those
  // cases pass only if the update really writes the gauge.
  Bubble(1)->_gauge->fillAmount = 0.25f;
  EventManager::UpdateCustomerWaitingUIMethod(GetParam().slot, GetParam().value,
                                              GetParam().maxValue);
  EXPECT_FLOAT_EQ(Bubble(1)->_gauge->fillAmount, GetParam().fill);
}

INSTANTIATE_TEST_SUITE_P(
    Values, GaugeTest,
    ::testing::Values(GaugeCase{1, 20.0f, 40.0f, 0.5f}, GaugeCase{1, 52.0f, 40.0f, 1.0f},
                      GaugeCase{1, 0.0f, 40.0f, 0.0f}, GaugeCase{1, -0.01f, 40.0f, 0.0f},
                      GaugeCase{1, 5.0f, 0.0f, 0.0f}, GaugeCase{0, 10.0f, 40.0f, 0.25f}));

// A bubble the scene gave no gauge says so once, however many updates it misses.
TEST_F(CustomerStageTest, AMissingGaugeIsReportedOnceByComponentAndField) {
  Bubble(1)->_gauge = nullptr;
  // Clears what the scene setup logged, because the count below takes in warnings from any source.
  world_->log().Clear();
  for (int i = 0; i < 5; ++i) EventManager::UpdateCustomerWaitingUIMethod(1, 10.0f, 40.0f);
  EXPECT_EQ(world_->log().Count(engine::LogLevel::Warning), 1u);
  // The text has to name both the component and the field, so that whoever wires the scene can
  // find the empty reference.
  EXPECT_TRUE(world_->log().Contains(engine::LogLevel::Warning, "FoodItemRequest: _gauge"));
}

// Starts a second stage while an order is still up, so the bubbles have something to clear.
TEST_F(CustomerStageTest, AStageStartHidesAndEmptiesEveryBubble) {
  StartStage();
  RunUntil(6.0);  // the first customer's order is up
  int withEntries = 0;
  // No draws are scripted here, so the sum runs over the three slots instead of relying on one of
  // them.
  for (int s = 0; s < 3; ++s)
    withEntries += Bubble(s)->_primaryItemContainer->transform().childCount() +
                   Bubble(s)->_secondaryItemContainer->transform().childCount();
  // Without an entry on show beforehand, the checks for empty containers would pass without
  // proving anything.
  ASSERT_GT(withEntries, 0);
  StartStage();
  for (int s = 0; s < 3; ++s) {
    // Either state counts as hidden; the test does not depend on which of them the animator has
    // reached.
    EXPECT_TRUE(Bubble(s)->_anim->IsInState("Hidden") || Bubble(s)->_anim->IsInState("Disable"));
    EXPECT_EQ(Bubble(s)->_primaryItemContainer->transform().childCount(), 0);
    EXPECT_EQ(Bubble(s)->_secondaryItemContainer->transform().childCount(), 0);
  }
}
