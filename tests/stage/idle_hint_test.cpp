// The idle hint: after a while without handling a dish or a station, one picture glides
// from where the next item is to where it must go.
#include <string>
#include <vector>

#include "core/item_manager.h"
#include "core/object_pool.h"
#include "engine/image.h"
#include "stage/customer_class.h"
#include "stage/customer_manager.h"
#include "stage/customer_slot.h"
#include "stage/food_item_request.h"
#include "stage/food_slot.h"
#include "stage/helper_guide.h"
#include "stage/serve_desk.h"
#include "stage/serve_helper.h"
#include "stage/stage_manager.h"
#include "tests/stage/kitchen_scene.h"

namespace {

// Idle seconds before a hint in the later stages, checked at stages 4 and 12; stages 1 and 3 use 2
// seconds.
constexpr float kLaterStagesDelay = 5.0f;

using test::Drink;
using test::Flags;

// Reads the hint through what the helper leaves behind: its state, the two end points of the
// glide, and the guide object that travels between them.
class IdleHintTest : public test::KitchenSceneTest {
 protected:
  void SetUp() override { StartStage(); }

  // Idles until the next hint has been decided.
  void WaitForHint() { world.Step(helper->cdHelper + 1.0 / 64.0); }
  // The glide runs from dummyDragA to dummyDragB. The helper moves these two points for each hint,
  // so read them after the hint has been decided.
  engine::Vector3 From() const { return helper->dummyDragA->position(); }
  engine::Vector3 To() const { return helper->dummyDragB->position(); }
  bool Gliding() const { return guide->currentTween.IsActive(); }
  const std::string& CarriedPicture() const { return guide->dragContentImage->sprite; }
  // Looks at the picture's own active flag, so it says whether this hint carries something and not
  // whether the guide is on screen.
  bool Carrying() const { return guide->dragContentImage->gameObject().activeSelf(); }
  engine::Vector3 DeskAt(int desk) const {
    return desks->_serveDesks[static_cast<std::size_t>(desk)]->position();
  }
};

// Names for places in the scene, turned into positions by Where() once the scene exists. The digit
// is the index of the desk or station; Customer means the spot at slot 2, where the decision test
// seats its customer.
enum class Anchor { Pot, Desk0, Desk1, Topping3, Drink5, Customer };

// One kitchen situation and the hint it must lead to: the fields down to serveWholeOrderFirst set
// the scene, the rest are expectations. For TRASHED the end points, picture and fullDish are not
// looked at.
struct HintCase {
  const char* name;
  FOOD_TYPE orderBase;
  std::vector<int> orderToppings;
  FOOD_TYPE drink;
  int desk;                   // the dish built before idling
  std::vector<int> toppings;  // on it
  // When false, the desk holds toppings without any base food, which the kitchen allows.
  bool baseFood;
  bool serveWholeOrderFirst;  // then the coin waits
  HELPER_STATE state;
  Anchor from;
  Anchor to;
  int picture;  // _foodSprites entry carried; -1 none
  bool fullDish;
};

class HintDecisionTest : public IdleHintTest, public testing::WithParamInterface<HintCase> {
 protected:
  engine::Vector3 Where(Anchor a) const {
    switch (a) {
      case Anchor::Pot:
        return pot->transform().position();
      case Anchor::Desk0:
        return DeskAt(0);
      case Anchor::Desk1:
        return DeskAt(1);
      case Anchor::Topping3:
        return helper->toppingPosList[3]->position();
      case Anchor::Drink5:
        return helper->snackPosList[5]->position();
      case Anchor::Customer:
        return spots[2]->position();
    }
    // Reached only by a value outside the enum; each named anchor returns from the switch.
    return {};
  }
};

TEST_P(HintDecisionTest, ShowsWhatToDoNextForTheFollowedCustomer) {
  const HintCase& c = GetParam();
  test::Order order;
  order.base = c.orderBase;
  // The case lists topping indices, while an order holds one flag per topping: {0, 3} becomes
  // 1,0,0,1,0,0,0.
  order.toppings = Flags(c.orderToppings);
  order.drink1 = c.drink;
  Seat(2, order);
  BuildDish(c.desk, c.toppings, c.baseFood);
  if (c.serveWholeOrderFirst) {
    Drag(DishObject(c.desk), DropArea(2));
    // Subtracting 16 undoes Drink(): food type 21 is the drink of station 5.
    if (c.drink != FOOD_TYPE::NONE) Drag(DrinkStation(static_cast<int>(c.drink) - 16), DropArea(2));
    // The coin appears only after the whole order has been served, so this stops the case early if
    // the dish or the drink was refused.
    ASSERT_TRUE(PayCoin(2)->activeSelf());
  }
  WaitForHint();
  EXPECT_EQ(helper->heplerState, c.state);
  // A dish to be thrown away gets a state but no glide: the guide must still be parked at 999, and
  // the checks further down do not apply.
  if (c.state == HELPER_STATE::TRASHED) {
    EXPECT_FALSE(Gliding());
    EXPECT_EQ(guide->transform().position().x, 999.0f);
    return;
  }
  EXPECT_TRUE(Gliding());
  EXPECT_EQ(From(), Where(c.from));
  // For a waiting coin both ends are the customer's spot, so the guide stays in place instead of
  // travelling.
  EXPECT_EQ(To(), Where(c.to));
  EXPECT_EQ(Carrying(), c.picture >= 0);
  if (c.picture >= 0) {
    EXPECT_EQ(CarriedPicture(), catalog->_foodSprites[static_cast<std::size_t>(c.picture)]);
  }
  EXPECT_EQ(guide->baseFUllSet->activeSelf(), c.fullDish);
  // The glide takes 1 s, the guide leaves the screen 0.25 s later.
  world.Step(1.0);
  EXPECT_NEAR(guide->transform().position().x, To().x, 1e-4f);
  EXPECT_NEAR(guide->transform().position().y, To().y, 1e-4f);
  // The extra 1/64 s is one frame, so the step surely passes the moment at which the guide is put
  // away.
  world.Step(0.25 + 1.0 / 64.0);
  EXPECT_EQ(guide->transform().position().x, 999.0f);
}

// The cases fix the order of the decisions. In the first, toppings 0 and 2 are already right, yet
// the base comes first. In the third, topping 1 was not ordered and topping 4 is missing; the
// wrong one wins, since adding more cannot save the dish. The take-away case works on desk 0, the
// bowl cases on desk 1.
INSTANTIATE_TEST_SUITE_P(Decisions, HintDecisionTest,
                         testing::Values(HintCase{"BaseMissingEvenWithToppingsIn",
                                                  FOOD_TYPE::MANGKOK,
                                                  {0, 2},
                                                  FOOD_TYPE::NONE,
                                                  1,
                                                  {0, 2},
                                                  false,
                                                  false,
                                                  HELPER_STATE::BASE,
                                                  Anchor::Pot,
                                                  Anchor::Desk1,
                                                  3,
                                                  false},
                                         HintCase{"ToppingMissing",
                                                  FOOD_TYPE::SYROFOAM,
                                                  {0, 3},
                                                  FOOD_TYPE::NONE,
                                                  0,
                                                  {0},
                                                  true,
                                                  false,
                                                  HELPER_STATE::TOPPING,
                                                  Anchor::Topping3,
                                                  Anchor::Desk0,
                                                  9,
                                                  false},
                                         HintCase{"AnUnwantedToppingBeforeAMissingOne",
                                                  FOOD_TYPE::MANGKOK,
                                                  {0, 4},
                                                  FOOD_TYPE::NONE,
                                                  1,
                                                  {0, 1},
                                                  true,
                                                  false,
                                                  HELPER_STATE::TRASHED,
                                                  Anchor::Pot,
                                                  Anchor::Pot,
                                                  -1,
                                                  false},
                                         HintCase{"CompleteDish",
                                                  FOOD_TYPE::MANGKOK,
                                                  {0, 2, 3},
                                                  FOOD_TYPE::NONE,
                                                  1,
                                                  {0, 2, 3},
                                                  true,
                                                  false,
                                                  HELPER_STATE::SERVE,
                                                  Anchor::Desk1,
                                                  Anchor::Customer,
                                                  -1,
                                                  true},
                                         HintCase{"CoinWaiting",
                                                  FOOD_TYPE::MANGKOK,
                                                  {1},
                                                  Drink(5),
                                                  1,
                                                  {1},
                                                  true,
                                                  true,
                                                  HELPER_STATE::TAKE_PAYMENT,
                                                  Anchor::Customer,
                                                  Anchor::Customer,
                                                  -1,
                                                  false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One order with a dish and two drinks is served step by step, and the hint has to move on after
// each part.
TEST_F(IdleHintTest, ADishIsHintedUntilServedThenEachDrinkInOrder) {
  test::Order order;
  order.base = FOOD_TYPE::MANGKOK;
  order.toppings = Flags({1});
  order.drink1 = Drink(5);
  order.drink2 = Drink(2);
  Seat(2, order);
  BuildDish(1, {1});
  WaitForHint();
  EXPECT_EQ(helper->heplerState, HELPER_STATE::SERVE);

  Drag(DishObject(1), DropArea(2));
  WaitForHint();
  EXPECT_EQ(helper->heplerState, HELPER_STATE::SERVE_SNACK);
  // Station 5 comes before station 2 because it is the first drink of the order, not because of
  // its index.
  EXPECT_EQ(From(), helper->snackPosList[5]->position());
  EXPECT_EQ(To(), spots[2]->position());
  // A drink's picture index is its station plus 16: 5 gives 21 here, and 2 gives 18 further down.
  EXPECT_EQ(CarriedPicture(), catalog->_foodSprites[21]);

  Drag(DrinkStation(5), DropArea(2));
  WaitForHint();
  EXPECT_EQ(helper->heplerState, HELPER_STATE::SERVE_SNACK);
  EXPECT_EQ(From(), helper->snackPosList[2]->position());
  EXPECT_EQ(CarriedPicture(), catalog->_foodSprites[18]);
}

TEST_F(IdleHintTest, NoCustomerMeansNoHintAndOneWalkingInParksThePoints) {
  WaitForHint();
  EXPECT_EQ(helper->heplerState, HELPER_STATE::NONE);
  EXPECT_FALSE(Gliding());

  // Done by hand instead of with Seat(), which would wait until the customer has arrived.
  customers->RegisterSlot(0, 1);
  CustomerClass* walking = ObjectPool::Spawn(customerTemplates->customer, entry->position());
  Slot(0)->customer = walking;
  walking->SetUp(0, 0);
  world.Step(0.5);
  // Called directly so that the decision falls while the customer is still walking; waiting for
  // the idle time could let the walk finish first.
  helper->ShowHelper();
  EXPECT_EQ(helper->heplerState, HELPER_STATE::NONE);
  // Both points go to the parking place, so no leftover positions from an earlier hint remain.
  EXPECT_EQ(From(), helper->hideDummyPos->position());
  EXPECT_EQ(To(), helper->hideDummyPos->position());
  EXPECT_FALSE(Gliding());
}

TEST_F(IdleHintTest, AfterThePaidCustomerLeavesTheHintFollowsTheNextOneWaiting) {
  test::Order drinkOnly;
  // Without a base the order has no dish, so a single drink completes it and brings the coin.
  drinkOnly.base = FOOD_TYPE::NONE;
  drinkOnly.drink1 = Drink(0);
  Seat(0, drinkOnly);
  Drag(DrinkStation(0), DropArea(0));
  WaitForHint();
  EXPECT_EQ(helper->heplerState, HELPER_STATE::TAKE_PAYMENT);
  // A copy, because the helper's own id changes when it turns to the next customer.
  const std::string followed = helper->helperCustomerUniqueId;
  EXPECT_EQ(followed, customers->_customerSlotsUniqueId[0]);

  test::Order bowl;
  const std::vector<int> onlyTopping2{2};  // a named list: g++ 12 -O3 misreads the braced one here
  bowl.toppings = Flags(onlyTopping2);
  Seat(2, bowl);
  Tap(PayCoin(0));
  helper->ShowHelper();  // the paid customer is still at the counter, walking away soon
  // Slot 2 would call for BASE, so any other state shows that the helper has not turned to it
  // while the first customer is still there.
  EXPECT_NE(helper->heplerState, HELPER_STATE::BASE);
  world.Step(2.6);  // slot 0 is freed
  ASSERT_TRUE(customers->_customerSlotsUniqueId[0].empty());
  WaitForHint();
  EXPECT_EQ(helper->heplerState, HELPER_STATE::BASE);
  // The bowl's base belongs on desk 1, which proves that the hint now answers the order at slot 2.
  EXPECT_EQ(To(), DeskAt(1));
  EXPECT_EQ(helper->helperCustomerUniqueId, customers->_customerSlotsUniqueId[2]);
}

TEST_F(IdleHintTest, WithNobodyFollowedTheHintFindsAWaitingCustomerInAnySlot) {
  helper->helperCustomerUniqueId.clear();
  test::Order bowl;
  bowl.toppings = Flags({2});
  Seat(2, bowl);  // slot 0 stays free
  // Cleared again after seating, because time passes in Seat() and the helper may have picked
  // someone meanwhile.
  helper->helperCustomerUniqueId.clear();
  helper->ShowHelper();
  EXPECT_EQ(helper->heplerState, HELPER_STATE::BASE);
  EXPECT_EQ(helper->helperCustomerUniqueId, customers->_customerSlotsUniqueId[2]);
}

struct DelayCase {
  const char* name;
  int curStage;
  float delay;
};

class HintDelayTest : public IdleHintTest, public testing::WithParamInterface<DelayCase> {
 protected:
  // Left empty because the stage number comes from the parameter; the test starts the stage itself
  // with its own rules.
  void SetUp() override {}
};

TEST_P(HintDelayTest, HintsComeAfterTheStagesIdleTimeAndHandlingRestartsIt) {
  Rules rules;
  rules.curStage = GetParam().curStage;
  StartStage(rules);  // runs the 2 s intro
  test::Order bowl;
  bowl.toppings = Flags({2});
  Seat(0, bowl);
  const float delay = GetParam().delay;
  EXPECT_EQ(helper->cdHelperDelay, delay);

  Drag(ToppingStation(4), DishObject(0));  // handling a station restarts the wait
  // Each decided hint adds one log line with this word, so the count tells when a hint came. It is
  // taken after the drag, which makes the earlier lines irrelevant.
  const std::size_t hints = world.log().CountContaining("slotSelect");
  // With a delay of 2 s this stops at 1.9 s, still without a hint; the next step ends one frame
  // past 2 s and must bring exactly one.
  world.Step(delay - 0.1);
  EXPECT_EQ(world.log().CountContaining("slotSelect"), hints);
  world.Step(0.1 + 1.0 / 64.0);
  EXPECT_EQ(world.log().CountContaining("slotSelect"), hints + 1);

  // Taking base food from the pot does not restart it (a dish taking it would).
  world.Step(delay - 0.5);
  // The portion is dropped on the floor half a second before the hint is due. Had this restarted
  // the wait, the second hint would not arrive in the half second that is left.
  DragToPoint(Pot(), -6.1f, -3.4f);
  world.Step(0.5 + 1.0 / 64.0);
  EXPECT_EQ(world.log().CountContaining("slotSelect"), hints + 2);
}

// Stages 3 and 4 stand on both sides of the change from the short delay to the long one.
INSTANTIATE_TEST_SUITE_P(Stages, HintDelayTest,
                         testing::Values(DelayCase{"Stage1", 1, 2.0f}, DelayCase{"Stage3", 3, 2.0f},
                                         DelayCase{"Stage4", 4, kLaterStagesDelay},
                                         DelayCase{"Stage12", 12, kLaterStagesDelay}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdleHintTest, NoHintsAfterTheStageHasEnded) {
  test::Order bowl;
  Seat(0, bowl);
  // The customer is still seated with an open order, so only the end of the stage can keep the
  // hints away.
  stage->ExitIngame();
  const std::size_t hints = world.log().CountContaining("slotSelect");
  // More than twice the longest delay, so even a restarted wait would have run out.
  world.Step(12.0);
  EXPECT_EQ(world.log().CountContaining("slotSelect"), hints);
}

}  // namespace
