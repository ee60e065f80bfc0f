// The counter slot: what the player drops on a customer is judged against its order and
// priced; the coin pays out on a tap; the slot frees itself 2.5 s after the customer.
#include <string>
#include <utility>
#include <vector>

#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/object_pool.h"
#include "engine/random.h"
#include "engine/time.h"
#include "screens/monthly_event_controller.h"
#include "stage/customer_class.h"
#include "stage/customer_manager.h"
#include "stage/customer_slot.h"
#include "stage/food_item_request.h"
#include "stage/food_slot.h"
#include "stage/serve_desk.h"
#include "stage/serve_item.h"
#include "stage/stage_manager.h"
#include "tests/stage/kitchen_scene.h"

namespace {

// Plays a running stage from the player's side: a test seats a customer with an order at one seat,
// drags a dish or drink onto that seat's drop area and checks the sounds, animations, patience,
// bubble and pending coin that follow. Tapping the coin turns the pending amount into flying
// coins, and stepping the world lets them land and then frees the seat. Tests that check money
// write their prices into the content lists before the customer is seated. The parameterised
// suites run this same flow and vary the order, the offer, the moment or the random draw.
constexpr int kSlot = 1;

using test::Drink;
using test::Flags;

class CounterSlotTest : public test::KitchenSceneTest {
 protected:
  // The stage is already running when a test body starts. A fixture that must set something up
  // first overrides this and starts the stage itself; a test that needs other rules simply starts
  // it again.
  void SetUp() override { StartStage(); }

  // Dish for `base` with these toppings, from its desk to the customer.
  void ServeDish(FOOD_TYPE base, const std::vector<int>& toppings) {
    const int desk = base == FOOD_TYPE::SYROFOAM ? 0 : 1;
    BuildDish(desk, toppings);
    Drag(DishObject(desk), DropArea(kSlot));
  }
  // The index is both the station number and the argument of Drink(), so ServeDrink(2) satisfies
  // an order whose drink is Drink(2).
  void ServeDrink(int d) { Drag(DrinkStation(d), DropArea(kSlot)); }
  CustomerSlot* Counter() const { return Slot(kSlot); }
  // The coin object becomes active when the last wanted item is accepted, so this also tells
  // whether the order is complete.
  bool CoinShown() const { return PayCoin(kSlot)->activeSelf(); }
};

// --- pricing and paying ---

// What an order item is listed at: the topping slot or drink index, the entry of its price
// list written out (so a wrong index rule shows), and the price there.
struct Listed {
  int item;
  // In the food cases the entry is 11 per episode, plus 2, plus the topping slot: slot 5 in
  // episode 1 gives 11 + 2 + 5 = 18. In the drink cases it is 3 per episode plus the drink index:
  // drink 1 in episode 2 gives 7.
  int entry;
  float price;
};

struct PriceCase {
  const char* name;
  int episode;
  FOOD_TYPE base;                // NONE: drinks only
  std::vector<Listed> toppings;  // in the food price list
  std::vector<Listed> drinks;    // in the drink price list (order 1, 2, 3)
  // Bowl and take-away share one base entry per episode: 0, 11 and 22 for episodes 0, 1 and 2. The
  // container makes a difference through the bonus alone.
  int baseEntry;
  float basePrice;
  // The three bonuses are percentages. This one raises the price of every drink; the next two
  // apply to the base price and leave the toppings as listed.
  float drinkBonus;
  float takeAwayBonus;
  float bowlBonus;
  // Worked for the event episode: the take-away base is 100 + 100 % = 200, its topping 10, and the
  // drinks 300 + 50 % = 450, together 660.
  float earnings;
};

class PricingTest : public CounterSlotTest, public testing::WithParamInterface<PriceCase> {
 protected:
  // The episode is chosen before the stage starts, so whatever the start reads from it is already
  // right. The parent's SetUp is not called, since it would start a stage under the previous
  // episode.
  void SetUp() override {
    GameController::EpisodeSelectId = GetParam().episode;
    StartStage();
  }
};

TEST_P(PricingTest, AFullyServedCustomerEarnsItsListedPricesAndPaysThemOnATap) {
  const PriceCase& c = GetParam();
  content->_foodPrice[static_cast<std::size_t>(c.baseEntry)] = c.basePrice;
  std::vector<int> slotsWanted;
  for (const Listed& t : c.toppings) {
    content->_foodPrice[static_cast<std::size_t>(t.entry)] = t.price;
    // The same list fills the order and later builds the dish, so the two match by construction.
    slotsWanted.push_back(t.item);
  }
  for (const Listed& d : c.drinks)
    content->_drinkPrice[static_cast<std::size_t>(d.entry)] = d.price;
  // Entries 1, 2 and 3 hold the drink, take-away and bowl bonuses. All three are written in each
  // case, so a bonus taken for the wrong container changes the total: the three-topping take-away
  // carries a bowl bonus of 90 that must not count.
  content->_toolPrice[1] = c.drinkBonus;
  content->_toolPrice[2] = c.takeAwayBonus;
  content->_toolPrice[3] = c.bowlBonus;

  test::Order order;
  order.base = c.base;
  order.toppings = Flags(slotsWanted);
  // Maps position in the case's drink list to the order's three separate fields. A case may list
  // three drinks at most; with fewer, the remaining fields keep the order's defaults.
  FOOD_TYPE* drinkFields[] = {&order.drink1, &order.drink2, &order.drink3};
  for (std::size_t i = 0; i < c.drinks.size(); ++i) *drinkFields[i] = Drink(c.drinks[i].item);
  CustomerClass* customer = Seat(kSlot, order);
  const float patienceMax = customer->_cooldownMax;

  int items = 0;
  if (c.base != FOOD_TYPE::NONE) {
    BuildDish(c.base == FOOD_TYPE::SYROFOAM ? 0 : 1, slotsWanted);
    const float before = customer->_cooldown;
    const auto frames = engine::Time::frameCount();
    Drag(DishObject(c.base == FOOD_TYPE::SYROFOAM ? 0 : 1), DropArea(kSlot));
    // Patience keeps running down while the drag is played, one 64th of a second per frame, so
    // that time is taken off the expected gain. With a maximum of 40 and a drag of 16 frames the
    // net change is 8 - 0.25 = 7.75.
    const float elapsed = static_cast<float>(engine::Time::frameCount() - frames) / 64.0f;
    EXPECT_NEAR(customer->_cooldown - before, 0.2f * patienceMax - elapsed, 1e-3f)
        << "an accepted dish adds a fifth of the starting patience";
    ++items;
    // The served action belongs to the completed order, not to the dish: while drinks are still
    // wanted the count stays 0.
    EXPECT_EQ(kitchenHub.Count(ACTION_TYPE::FOOD_SERVED), c.drinks.empty() ? 1 : 0);
  }
  for (const Listed& d : c.drinks) {
    // Checked before each drink, so a coin that appears after the dish or after an earlier drink,
    // with part of the order still open, fails here.
    EXPECT_FALSE(CoinShown());
    ServeDrink(d.item);
    ++items;
  }
  EXPECT_EQ(kitchenHub.Count(kSlot, CUSTOMER_ANIMATION::HAPPY), items);
  EXPECT_EQ(kitchenHub.Count(kSlot, CUSTOMER_ANIMATION::ANGRY_ONCE), 0);
  EXPECT_FLOAT_EQ(Counter()->_cointocollect, c.earnings);
  ASSERT_TRUE(CoinShown());
  // Despite its name this sound comes with the coin's appearance; no tap has been made yet.
  EXPECT_EQ(Plays("sfxIngameCoinTap"), 1u);
  EXPECT_EQ(customer->_state, CUSTOMER_STATE::HAPPY);

  // The saved counter is compared with its value before the tap, so the check does not depend on
  // where it started.
  const float served = data->_porridgeServe;
  Tap(PayCoin(kSlot));
  EXPECT_FALSE(CoinShown());
  EXPECT_EQ(Plays("sfxIngameCoinCollect"), 1u);
  EXPECT_EQ(Plays("sfxIngameCoinMove"), 1u);
  EXPECT_EQ(stage->_customerServed, 1);
  EXPECT_EQ(kitchenHub.Count(ACTION_TYPE::COIN_COLLECT), 1);
  EXPECT_EQ(data->_porridgeServe, served + 1.0f);
  // The pending amount is cleared by the tap itself, before the coins have landed, so it cannot
  // carry over to the next customer.
  EXPECT_EQ(Counter()->_cointocollect, 0.0f);
  // Two seconds are enough for the coins to land but short of the 2.5 s after which the seat is
  // freed, so the seat must still be taken below.
  world.Step(2.0);
  EXPECT_GE(kitchenHub.coins.size(), 5u);  // a coin-mode scatter
  EXPECT_LE(kitchenHub.coins.size(), 9u);
  EXPECT_FLOAT_EQ(kitchenHub.CoinTotal(), c.earnings);
  EXPECT_FLOAT_EQ(stage->_coinCollected, c.earnings);
  EXPECT_EQ(customers->_customerSlots[kSlot], 1);
  world.Step(0.5);  // 2.5 s after the tap
  EXPECT_EQ(customers->_customerSlots[kSlot], 0);
  EXPECT_TRUE(customers->_customerSlotsUniqueId[kSlot].empty());
}

// Further sums: the take-away earns 800 + 25 % + 100 + 120 + 80 = 1300, the three drinks 800 + 10
// % = 880, and the second episode's bowl 2000 + 5 % + 200 + 50 = 2350. With every price at 0 the
// order still completes: the coin appears, can be tapped and scatters coins worth nothing.
INSTANTIATE_TEST_SUITE_P(Orders, PricingTest,
                         testing::Values(
                             // 1000 + 200 + 300 + 10 % of 1000, and 500 + 20 %.
                             PriceCase{"BowlWithTwoToppingsAndADrink",
                                       0,
                                       FOOD_TYPE::MANGKOK,
                                       {{0, 2, 200}, {3, 5, 300}},
                                       {{0, 0, 500}},
                                       0,
                                       1000,
                                       20,
                                       50,
                                       10,
                                       2200},
                             PriceCase{"TakeAwayWithThreeToppings",
                                       0,
                                       FOOD_TYPE::SYROFOAM,
                                       {{1, 3, 100}, {2, 4, 120}, {4, 6, 80}},
                                       {},
                                       0,
                                       800,
                                       0,
                                       25,
                                       90,
                                       1300},
                             PriceCase{"ThreeDrinksTheThirdRepeatingTheFirst",
                                       0,
                                       FOOD_TYPE::NONE,
                                       {},
                                       {{1, 1, 300}, {2, 2, 200}, {1, 1, 300}},
                                       0,
                                       0,
                                       10,
                                       0,
                                       0,
                                       880},
                             PriceCase{"SecondEpisodeBowl",
                                       1,
                                       FOOD_TYPE::MANGKOK,
                                       {{0, 13, 100}, {5, 18, 60}, {6, 19, 40}},
                                       {{2, 5, 50}},
                                       11,
                                       2000,
                                       0,
                                       0,
                                       5,
                                       2350},
                             PriceCase{"EventEpisodeTakeAwayAndTwoDrinks",
                                       2,
                                       FOOD_TYPE::SYROFOAM,
                                       {{2, 26, 10}},
                                       {{0, 6, 100}, {1, 7, 200}},
                                       22,
                                       100,
                                       50,
                                       100,
                                       0,
                                       660},
                             PriceCase{"PricesNotYetPublished",
                                       0,
                                       FOOD_TYPE::MANGKOK,
                                       {{0, 2, 0}, {1, 3, 0}, {2, 4, 0}},
                                       {{3, 3, 0}},
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CounterSlotTest, InTheServeModesOneCoinCarriesTheEarningsWithAHappyCustomerIcon) {
  Rules rules;
  rules.mode = GAME_MODE_VARIETY::SERVE_inf_TIME;
  // Restarts the stage that SetUp began, now under the serve mode. The price is written after this
  // restart.
  StartStage(rules);
  content->_drinkPrice[0] = 750;
  test::Order order;
  order.base = FOOD_TYPE::NONE;
  order.drink1 = Drink(0);
  Seat(kSlot, order);
  ServeDrink(0);
  EXPECT_TRUE(Counter()->_customerCollectGoal->activeSelf());
  EXPECT_FALSE(Counter()->_coinCollectGoal->activeSelf());
  Tap(PayCoin(kSlot));
  // The icon hangs under its spawn point right after the tap, while its coin is counted only after
  // the two seconds that follow.
  EXPECT_EQ(Counter()->ParticleIcoHappyCustomerSpawnPos->childCount(), 1);
  world.Step(2.0);
  ASSERT_EQ(kitchenHub.coins.size(), 1u);
  EXPECT_EQ(kitchenHub.coins[0], 750.0f);
  EXPECT_EQ(stage->_customerServed, 1);
}

// --- what the customer refuses ---

enum class Offer { Dish, Topping, Portion, Drink };

struct RefusalCase {
  const char* name;
  FOOD_TYPE orderBase;
  std::vector<int> orderToppings;
  Offer offer;
  int desk;                   // the dish offered
  std::vector<int> toppings;  // on it
  bool baseFood;
  std::size_t correctSounds;  // "sfxIngameCorrect", one per matched topping
  // A refused dish gives two of these plus one for each topping that is extra or missing; a single
  // piece, portion or drink gives one. A missing base food adds none, as NoBaseFood shows.
  std::size_t wrongSounds;    // "sfxIngameWrongItem"
  int angryOnce;
};

class RefusalTest : public CounterSlotTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, AWrongItemMakesTheCustomerAngryOnceAndIsNotTaken) {
  const RefusalCase& c = GetParam();
  test::Order order;
  order.base = c.orderBase;
  order.toppings = Flags(c.orderToppings);
  // Every order also wants this drink, which no case offers. The order therefore stays open, and
  // the bubble has a drink that must still be there afterwards.
  order.drink1 = Drink(1);
  CustomerClass* customer = Seat(kSlot, order);
  // The dish is built before the snapshots below, so anything taken from the pot to build it is
  // not mistaken for a served portion.
  if (c.offer == Offer::Dish) BuildDish(c.desk, c.toppings, c.baseFood);
  // Cases that offer something other than a dish name desk 1, so its untouched dish is checked as
  // well.
  const ServeItem* offered = Dish(c.desk);
  const float soup = pot->_soupCount;
  const float patienceBefore = customer->_cooldown;
  switch (c.offer) {
    case Offer::Dish:
      Drag(DishObject(c.desk), DropArea(kSlot));
      break;
    case Offer::Topping:
      Drag(ToppingStation(2), DropArea(kSlot));
      break;
    case Offer::Portion:
      Drag(Pot(), DropArea(kSlot));
      break;
    case Offer::Drink:
      ServeDrink(0);
      break;
  }
  EXPECT_EQ(Plays("sfxIngameCorrect"), c.correctSounds);
  EXPECT_EQ(Plays("sfxIngameWrongItem"), c.wrongSounds);
  EXPECT_EQ(kitchenHub.Count(kSlot, CUSTOMER_ANIMATION::ANGRY_ONCE), c.angryOnce);
  EXPECT_EQ(kitchenHub.Count(kSlot, CUSTOMER_ANIMATION::HAPPY), 0);
  // Patience falls a little with the time the drag takes. An accepted dish would have added a
  // fifth of the maximum, so a lower value shows that no bonus was given.
  EXPECT_LT(customer->_cooldown, patienceBefore) << "patience is not changed";
  // The same object must be back under the same desk; a new dish in its place would not pass.
  EXPECT_EQ(Dish(c.desk), offered) << "the dish went home";
  EXPECT_EQ(Dish(c.desk)->transform().parent(),
            desks->_serveDesks[static_cast<std::size_t>(c.desk)].Get());
  EXPECT_EQ(pot->_soupCount, soup);
  EXPECT_EQ(Bubble(kSlot)->_base, c.orderBase);
  EXPECT_EQ(Bubble(kSlot)->_drinkItem, Drink(1));
  EXPECT_EQ(Counter()->_cointocollect, 0.0f);
}

// AnExtraTopping offers 0, 2, 3 and 5 against 0, 2 and 3: three matches, then one wrong sound for
// slot 5 and two for the dish. AMissingTopping lacks slot 4, so two match and again three are
// wrong. TheOtherContainer has every topping right yet gets no correct sound, because toppings are
// not judged once the container is wrong.
INSTANTIATE_TEST_SUITE_P(
    Offers, RefusalTest,
    testing::Values(
        RefusalCase{
            "NoBaseFood", FOOD_TYPE::MANGKOK, {0, 2, 3}, Offer::Dish, 1, {0, 2, 3}, false, 3, 2, 2},
        RefusalCase{"AnExtraTopping",
                    FOOD_TYPE::MANGKOK,
                    {0, 2, 3},
                    Offer::Dish,
                    1,
                    {0, 2, 3, 5},
                    true,
                    3,
                    3,
                    2},
        RefusalCase{"AMissingTopping",
                    FOOD_TYPE::SYROFOAM,
                    {1, 4, 6},
                    Offer::Dish,
                    0,
                    {1, 6},
                    true,
                    2,
                    3,
                    2},
        RefusalCase{"TheOtherContainer",
                    FOOD_TYPE::SYROFOAM,
                    {0, 2, 3},
                    Offer::Dish,
                    1,
                    {0, 2, 3},
                    true,
                    0,
                    2,
                    2},
        RefusalCase{
            "ADishWhenOnlyDrinksAreWanted", FOOD_TYPE::NONE, {}, Offer::Dish, 1, {}, true, 0, 2, 2},
        RefusalCase{
            "AToppingPiece", FOOD_TYPE::MANGKOK, {2}, Offer::Topping, 1, {}, false, 0, 1, 1},
        RefusalCase{
            "ABaseFoodPortion", FOOD_TYPE::MANGKOK, {2}, Offer::Portion, 1, {}, false, 0, 1, 1},
        RefusalCase{"TheWrongDrink", FOOD_TYPE::MANGKOK, {2}, Offer::Drink, 1, {}, false, 0, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// One drop fills one field, the earliest that still wants that drink. If it cleared both, the coin
// would appear after a single drink.
TEST_F(CounterSlotTest, ADrinkWantedFirstAndThirdIsTakenAsTheFirstThenAsTheThird) {
  test::Order order;
  order.base = FOOD_TYPE::NONE;
  order.drink1 = Drink(4);
  order.drink3 = Drink(4);
  Seat(kSlot, order);
  ServeDrink(4);
  EXPECT_EQ(Bubble(kSlot)->_drinkItem, FOOD_TYPE::NONE);
  EXPECT_EQ(Bubble(kSlot)->_drinkItem3, Drink(4));
  // The sound depends on which field was filled, not on whether the order is finished: the first
  // drink plays this one even when it completes the order, as the CoinWaiting case below relies
  // on, while the third plays sfxIngameCorrect.
  EXPECT_EQ(Plays("sfxItemCorrect"), 1u);
  EXPECT_FALSE(CoinShown());
  ServeDrink(4);
  EXPECT_EQ(Bubble(kSlot)->_drinkItem3, FOOD_TYPE::NONE);
  EXPECT_EQ(Plays("sfxIngameCorrect"), 1u);
  EXPECT_TRUE(CoinShown());
  EXPECT_EQ(kitchenHub.Count(kSlot, CUSTOMER_ANIMATION::ANGRY_ONCE), 0);
}

// --- nothing is served to a customer who is not waiting here ---

enum class Moment { NobodySeated, WalkingIn, CoinWaiting, LeftAngry, AfterAStageStart };

struct MomentCase {
  const char* name;
  Moment moment;
};

class NotWaitingTest : public CounterSlotTest, public testing::WithParamInterface<MomentCase> {};

TEST_P(NotWaitingTest, DropsAreNeitherTakenNorJudged) {
  content->_drinkPrice[0] = 100;
  content->_foodPrice[0] = 1000;
  test::Order order;
  order.toppings = Flags({});
  order.drink1 = Drink(0);
  switch (GetParam().moment) {
    case Moment::NobodySeated:
      break;
    // Seated by hand instead of through Seat, because the customer must still be on its way: the
    // slot is registered and linked to the customer, who starts at the entry and is not yet at the
    // counter after one second.
    case Moment::WalkingIn: {
      customers->RegisterSlot(kSlot, 1);
      CustomerClass* c = ObjectPool::Spawn(customerTemplates->customer, entry->position());
      Counter()->customer = c;
      c->SetUp(kSlot, 0);
      world.Step(1.0);
      break;
    }
    // A drink-only order is completed and its coin left untapped. The customer is still here, but
    // wants nothing more.
    case Moment::CoinWaiting: {
      test::Order drinkOnly;
      drinkOnly.base = FOOD_TYPE::NONE;
      drinkOnly.drink1 = Drink(2);
      Seat(kSlot, drinkOnly);
      ServeDrink(2);
      ASSERT_TRUE(CoinShown());
      break;
    }
    case Moment::LeftAngry: {
      CustomerClass* c = Seat(kSlot, order);
      // Cutting the patience short saves playing it out. It ends after 0.05 s and the slot frees
      // 2.5 s later, so 3 s leave some margin.
      c->_cooldown = 0.05f;
      world.Step(3.0);  // angry, and the slot freed 2.5 s later
      ASSERT_EQ(customers->_customerSlots[kSlot], 0);
      break;
    }
    // The order was waiting when the stage started afresh, so neither the customer nor its order
    // may survive the restart.
    case Moment::AfterAStageStart:
      Seat(kSlot, order);
      StartStage();
      break;
  }
  // Both values are read after the moment is set up, since setting it up may itself play sounds or
  // leave an amount pending.
  const std::size_t wrong = Plays("sfxIngameWrongItem");
  const float earned = Counter()->_cointocollect;
  BuildDish(1, {});
  ServeDrink(0);
  Drag(DishObject(1), DropArea(kSlot));
  EXPECT_EQ(Plays("sfxIngameWrongItem"), wrong);
  // The one correct sound in the CoinWaiting case comes from the drink served during its setup,
  // not from the drops under test.
  EXPECT_EQ(Plays("sfxItemCorrect"), GetParam().moment == Moment::CoinWaiting ? 1u : 0u);
  // The refused drink goes back to its station, which is heard once; the dish is checked by its
  // base food below.
  EXPECT_EQ(Plays("sfxIngameGlassReturn"), 1u);
  EXPECT_TRUE(Dish(1)->_isBaseFoodActive) << "the dish went home";
  EXPECT_EQ(Counter()->_cointocollect, earned);
}

INSTANTIATE_TEST_SUITE_P(Moments, NotWaitingTest,
                         testing::Values(MomentCase{"NobodySeated", Moment::NobodySeated},
                                         MomentCase{"WalkingIn", Moment::WalkingIn},
                                         MomentCase{"CoinWaiting", Moment::CoinWaiting},
                                         MomentCase{"LeftAngry", Moment::LeftAngry},
                                         MomentCase{"AfterAStageStart", Moment::AfterAStageStart}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CounterSlotTest, ACustomerLeavingAngryPaysNothingAndTheNextStartsFromNothing) {
  content->_drinkPrice[0] = 100;
  content->_drinkPrice[1] = 40;
  test::Order order;
  order.base = FOOD_TYPE::NONE;
  order.drink1 = Drink(0);
  order.drink2 = Drink(1);
  CustomerClass* angry = Seat(kSlot, order);
  ServeDrink(0);
  EXPECT_EQ(Counter()->_cointocollect, 100.0f);
  angry->_cooldown = 0.05f;
  world.Step(0.1);
  // Money for items already served is lost when patience runs out with the order unfinished.
  EXPECT_EQ(Counter()->_cointocollect, 0.0f);
  // The slot refuses orders from the moment the customer turns angry until it is freed, 2.5 s
  // later.
  EXPECT_FALSE(Counter()->_canAcceptOrder);
  EXPECT_EQ(Bubble(kSlot)->_drinkItem2, FOOD_TYPE::NONE) << "its order is cleared";
  world.Step(2.5);
  EXPECT_TRUE(Counter()->_canAcceptOrder);
  EXPECT_EQ(customers->_customerSlots[kSlot], 0);

  test::Order next;
  next.base = FOOD_TYPE::NONE;
  next.drink1 = Drink(1);
  Seat(kSlot, next);
  ServeDrink(1);
  // An amount left over from the angry customer would show here as 140.
  EXPECT_EQ(Counter()->_cointocollect, 40.0f);
  Tap(PayCoin(kSlot));
  world.Step(2.0);
  EXPECT_FLOAT_EQ(kitchenHub.CoinTotal(), 40.0f);
}

TEST_F(CounterSlotTest, AHappyCustomerWhoseCoinIsNotTappedInTimeTakesItsCoinAway) {
  content->_drinkPrice[0] = 100;
  test::Order order;
  order.base = FOOD_TYPE::NONE;
  order.drink1 = Drink(0);
  CustomerClass* customer = Seat(kSlot, order);
  ServeDrink(0);
  ASSERT_TRUE(CoinShown());
  // Patience goes on running after the order is complete, until the coin is tapped, so a served
  // customer can still be lost.
  customer->_cooldown = 0.05f;
  world.Step(0.1);
  EXPECT_FALSE(CoinShown());
  Tap(PayCoin(kSlot));  // nothing there to tap
  world.Step(2.0);
  EXPECT_TRUE(kitchenHub.coins.empty());
  EXPECT_EQ(stage->_customerServed, 0);
}

// --- the monthly event's point ---

struct EventPointCase {
  const char* name;
  bool goalComplete;
  int draw;  // 1..99
  bool eventPoint;
};

class EventPointTest : public CounterSlotTest, public testing::WithParamInterface<EventPointCase> {
 protected:
  // The parent's SetUp starts a stage without an event. The event controller is then created and
  // given a frame, and the stage is started again so that the slot picks up the event's icon.
  void SetUp() override {
    CounterSlotTest::SetUp();
    month.eventIcon = "month/icon";
    month.isGoalComplete = GetParam().goalComplete;
    monthlyEvents = world.Create("MonthlyEvents")->AddComponent<MonthlyEventController>();
    monthlyEvents->currentMonthlyEventData = &month;
    world.StepFrames(1);
    StartStage();
  }
  // The controller holds a pointer to this, so it is a member of the fixture and outlives the test
  // body.
  MonthlyEventData month;
};

TEST_P(EventPointTest, SomePayingCustomersBringAnEventPointInsteadOfTheScatter) {
  const EventPointCase& c = GetParam();
  EXPECT_EQ(Counter()->_eventPointIcon->sprite, "month/icon");
  content->_drinkPrice[0] = 300;
  test::Order order;
  order.base = FOOD_TYPE::NONE;
  order.drink1 = Drink(0);
  Seat(kSlot, order);
  // Scripted after the customer is seated, so that seating cannot use it up; the draw is made when
  // the drink completes the order.
  engine::Random::Script({static_cast<double>(c.draw)});
  ServeDrink(0);
  EXPECT_EQ(Counter()->_isEventPoint, c.eventPoint);
  EXPECT_EQ(Counter()->_eventPointCollectGoal->activeSelf(), c.eventPoint);
  EXPECT_EQ(Counter()->_coinCollectGoal->activeSelf(), !c.eventPoint);
  // The log line tells a lost draw from no draw at all: once the goal is complete, chance is not
  // consulted.
  EXPECT_EQ(world.log().Contains("randomEventPoint"), !c.goalComplete);
  // With the goal complete the scripted value is still unused, and would otherwise decide the next
  // draw, such as the number of coins in the scatter.
  engine::Random::ClearScript();
  Tap(PayCoin(kSlot));
  EXPECT_EQ(Plays("sfxEventPointCollect"), c.eventPoint ? 1u : 0u);
  EXPECT_EQ(Plays("sfxIngameCoinCollect"), c.eventPoint ? 0u : 1u);
  EXPECT_EQ(Counter()->ParticleIcoHappyCustomerSpawnPos->childCount(), c.eventPoint ? 1 : 0);
  world.Step(2.0);
  if (c.eventPoint) {
    // An event point replaces the scatter by one coin with the full 300, so the customer pays the
    // same either way.
    ASSERT_EQ(kitchenHub.coins.size(), 1u);
  } else {
    EXPECT_GE(kitchenHub.coins.size(), 5u);
  }
  EXPECT_FLOAT_EQ(kitchenHub.CoinTotal(), 300.0f);
}

// The limit lies between 80 and 81: a higher draw brings the point. GoalAlreadyComplete uses 99,
// which would win if a draw were made.
INSTANTIATE_TEST_SUITE_P(Draws, EventPointTest,
                         testing::Values(EventPointCase{"Draw81", false, 81, true},
                                         EventPointCase{"Draw99", false, 99, true},
                                         EventPointCase{"Draw80", false, 80, false},
                                         EventPointCase{"GoalAlreadyComplete", true, 99, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
