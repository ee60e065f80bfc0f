// A customer's whole visit, driven through the clock with scripted draws.
#include <numeric>

#include "core/game_controller.h"
#include "core/object_pool.h"
#include "engine/random.h"
#include "platform/audio_toolkit.h"
#include "tests/stage/customer_stage_fixture.h"

namespace {

std::size_t Plays(const char* id) { return platform::AudioToolkit::Instance().PlayCount(id); }

}  // namespace

TEST_F(CustomerStageTest, OneCustomerFromPlacementToFreedSlot) {
  StageRules rules;
  rules.coinGoal = 1000.0f;
  StartStage(rules);
  manager_->_maxWave = 1;  // later placements would take the scripted order draws
  // Placement: slot 1, entry point 1, look 6 (drawn as 7), patience 40 s.
  // Order: a bowl (700) with flags 1,0,1,0 topped up by topping 3 (5 is locked),
  // drinks (500, b 1, no third), drink index 1.
  engine::Random::Script({1, 1, 6, 40, 700, 1, 0, 1, 0, 5, 3, 500, 1, 10, 1});

  RunUntil(1.0 - 1.0 / 64.0);
  EXPECT_EQ(CustomerIn(1), nullptr);
  RunUntil(1.0);
  CustomerClass* customer = CustomerIn(1);
  ASSERT_NE(customer, nullptr);
  EXPECT_EQ(customer->_state, CUSTOMER_STATE::ENTER_POSITION);
  EXPECT_EQ(customer->_customerType, CUSTOMER_TYPE::Hijab);
  EXPECT_EQ(manager_->_customerSkinsOnPlace[1], 7);
  EXPECT_EQ(manager_->_customerSlots[1], 1);
  EXPECT_EQ(manager_->_customerSlotsUniqueId[1].size(), 36u);
  EXPECT_EQ(manager_->_customerSpawn, 1);
  EXPECT_FLOAT_EQ(customer->_cooldownMax, 40.0f);
  EXPECT_GT(customer->_skeletonAnim->transform().localScale().x, 0.0f);  // came from point 1

  RunUntil(5.0 - 1.0 / 64.0);
  EXPECT_EQ(customer->_state, CUSTOMER_STATE::ENTER_POSITION);
  EXPECT_TRUE(hub_->requests.empty());
  RunUntil(5.0);
  EXPECT_EQ(customer->_state, CUSTOMER_STATE::WAITING_ORDER);
  EXPECT_EQ(customer->transform().position(), spots_[1]->position());
  EXPECT_EQ(hub_->requests, std::vector<int>{1});
  EXPECT_EQ(Plays("sfxMenuFadeIn"), 1u);

  // The bubble's show animation draws the order a quarter second in.
  FoodItemRequest* bubble = Bubble(1);
  RunUntil(5.25 - 1.0 / 64.0);
  EXPECT_EQ(bubble->primaryItemRequest.Get(), nullptr);
  RunUntil(5.25);
  EXPECT_EQ(bubble->_base, FOOD_TYPE::MANGKOK);
  EXPECT_EQ(bubble->_foodItem, FOOD_TYPE::MORQUEL_MANGKOK);
  EXPECT_EQ(bubble->_toppings, (std::vector<int>{1, 0, 1, 1, 0, 0, 0}));
  EXPECT_EQ(bubble->_drinkItem, FOOD_TYPE::BAKWAN_GORENG);
  EXPECT_EQ(bubble->_drinkItem2, FOOD_TYPE::NONE);
  EXPECT_EQ(bubble->_drinkItem3, FOOD_TYPE::NONE);
  ASSERT_NE(bubble->primaryItemRequest.Get(), nullptr);
  ASSERT_NE(bubble->secondaryItemRequest1.Get(), nullptr);
  EXPECT_TRUE(bubble->_primaryItemContainer->activeSelf());
  EXPECT_TRUE(bubble->_secondaryItemContainer->activeSelf());
  EXPECT_EQ(CustomerManager::_customerId, 1);

  // The gauge follows the patience left (5 s of 40 gone at 6 s of play).
  RunUntil(6.0);
  EXPECT_NEAR(customer->_cooldown, 35.0f, 1e-3f);
  EXPECT_NEAR(bubble->_gauge->fillAmount, 35.0f / 40.0f, 1e-4f);

  // Each served item adds a fifth of the starting patience.
  Counter(1)->_cointocollect = 1000.0f;
  ServeDish(1);
  EXPECT_NEAR(customer->_cooldown, 43.0f, 1e-3f);
  EXPECT_TRUE(hub_->pays.empty());
  ServeDrink(1, 1);
  EXPECT_NEAR(customer->_cooldown, 51.0f, 1e-3f);
  EXPECT_EQ(hub_->pays, std::vector<int>{1});
  EXPECT_EQ(customer->_state, CUSTOMER_STATE::HAPPY);
  EXPECT_TRUE(Counter(1)->_isCoinReady);
  RunUntil(6.5);
  EXPECT_FLOAT_EQ(bubble->_gauge->fillAmount, 1.0f);  // above the start: full

  // The tap scatters seven coins: six of 143 and one of 142.
  engine::Random::Script({7});
  TapCoin(1);
  const double tap = playTime();
  EXPECT_EQ(hub_->endRequests.size(), 1u);
  EXPECT_EQ(hub_->endRequests[0], std::make_pair(1, CUSTOMER_STATE::HAPPY));
  RunUntil(tap + 1.55);
  EXPECT_TRUE(hub_->coins.empty());
  RunUntil(tap + 1.65);
  ASSERT_EQ(hub_->coins.size(), 7u);
  EXPECT_EQ(std::accumulate(hub_->coins.begin(), hub_->coins.end(), 0.0f), 1000.0f);
  EXPECT_EQ(Plays("sfxIngameCoinChink"), 7u);
  EXPECT_EQ(stage_->_coinCollected, 1000.0f);

  // The goal is tested only when the slot is freed, 2.5 s after the tap.
  RunUntil(tap + 2.5 - 1.0 / 64.0);
  EXPECT_EQ(manager_->_customerSlots[1], 1);
  EXPECT_EQ(Plays("sfxStageCompleteCheck"), 0u);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
  RunUntil(tap + 2.5);
  EXPECT_EQ(manager_->_customerSlots[1], 0);
  EXPECT_TRUE(manager_->_customerSlotsUniqueId[1].empty());
  EXPECT_EQ(manager_->_customerSpawn, 0);
  EXPECT_EQ(Plays("sfxStageCompleteCheck"), 1u);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::RESULT);

  // One second of happy face, a 4 s walk off, then back into the pool.
  RunUntil(tap + 5.0 - 1.0 / 64.0);
  EXPECT_TRUE(customer->gameObject().activeInHierarchy());
  EXPECT_EQ(customer->_state, CUSTOMER_STATE::EXIT_POSITION);
  RunUntil(tap + 5.0);
  EXPECT_FALSE(customer->gameObject().activeInHierarchy());
  EXPECT_EQ(ObjectPool::Count(templates().customer), 1);
  EXPECT_EQ(hub_->endRequests.size(), 1u);
}

// --- angry exits --------------------------------------------------------------

struct AngryCase {
  const char* name;
  GAME_PENALTY penalty;
  bool stageLost;
  friend void PrintTo(const AngryCase& c, std::ostream* os) { *os << c.name; }
};

class AngryExitTest : public CustomerStageTest, public ::testing::WithParamInterface<AngryCase> {};

TEST_P(AngryExitTest, IgnoredCustomersLeaveAngryAndOnlyThePenaltyEndsTheStage) {
  StageRules rules;
  rules.penalty = GetParam().penalty;
  StartStage(rules);
  manager_->_maxWave = 2;
  // Two customers run out of patience in the same frame (25 s): slot 0 placed at 1 s
  // with 24 s, slot 1 placed at 3 s with 22 s.
  engine::Random::Script({0, 0, 1, 24, /* at 3 s */ 1, 2, 22});
  RunUntil(3.0);
  CustomerClass* first = CustomerIn(0);
  CustomerClass* second = CustomerIn(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_LT(first->_skeletonAnim->transform().localScale().x, 0.0f);  // came from point 0

  RunUntil(25.0 - 1.0 / 64.0);
  EXPECT_TRUE(hub_->endRequests.empty());
  RunUntil(25.0);
  ASSERT_EQ(hub_->endRequests.size(), 2u);
  EXPECT_EQ(hub_->endRequests[0].second, CUSTOMER_STATE::ANGRY);
  EXPECT_EQ(hub_->endRequests[1].second, CUSTOMER_STATE::ANGRY);
  EXPECT_EQ(first->_state, CUSTOMER_STATE::ANGRY);
  EXPECT_EQ(Bubble(0)->_primaryItemContainer->transform().childCount(), 0);  // emptied
  EXPECT_TRUE(Bubble(0)->_anim->IsTriggerSet("Hide") || Bubble(0)->_anim->IsInState("Hide"));

  // The penalty icon lands after its 1 s flight; only then may the stage end.
  RunUntil(25.9);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
  EXPECT_EQ(Plays("sfxFailure"), 0u);
  RunUntil(26.2);
  EXPECT_EQ(Plays("sfxFailure"), GetParam().stageLost ? 1u : 0u);
  EXPECT_EQ(GameController::CurScene,
            GetParam().stageLost ? GAME_SCENE::RESULT : GAME_SCENE::INGAME);

  // After a second of angry face each walks off and is recycled 4 s later.
  EXPECT_EQ(first->_state, CUSTOMER_STATE::EXIT_POSITION);
  RunUntil(30.0);
  EXPECT_FALSE(first->gameObject().activeInHierarchy());
  EXPECT_FALSE(second->gameObject().activeInHierarchy());
  EXPECT_EQ(hub_->endRequests.size(), 2u);
  if (!GetParam().stageLost) {
    EXPECT_TRUE(stage_->IsStageRunning());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Penalties, AngryExitTest,
    ::testing::Values(AngryCase{"NoPenalty", GAME_PENALTY::NONE, false},
                      AngryCase{"RecycleBin", GAME_PENALTY::RECYCLE_BIN, false},
                      AngryCase{"AngryCustomer", GAME_PENALTY::ANGRY_CUSTOMER, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomerStageTest, AHappyCustomerWhoseCoinWaitsTooLongLeavesAngryAndPaysNothing) {
  StartStage();
  manager_->_maxWave = 1;
  engine::Random::Script({2, 1, 1, 24});
  RunUntil(6.0);
  CustomerClass* customer = CustomerIn(2);
  ASSERT_NE(customer, nullptr);
  ServeWholeOrder(2);
  ASSERT_TRUE(Counter(2)->_isCoinReady);
  const float left = customer->_cooldown;
  RunUntil(6.0 + left + 1.0 / 64.0);
  ASSERT_EQ(hub_->endRequests.size(), 1u);
  EXPECT_EQ(hub_->endRequests[0].second, CUSTOMER_STATE::ANGRY);
  EXPECT_FALSE(Counter(2)->_isCoinReady);
  TapCoin(2);  // the coin is gone: nothing is paid
  RunUntil(playTime() + 3.0);
  EXPECT_TRUE(hub_->coins.empty());
}

TEST_F(CustomerStageTest, ACollectedCustomerNeverTurnsAngry) {
  StartStage();
  manager_->_maxWave = 1;
  engine::Random::Script({0, 1, 1, 24});
  RunUntil(6.0);
  CustomerClass* customer = CustomerIn(0);
  ASSERT_NE(customer, nullptr);
  ServeWholeOrder(0);
  TapCoin(0);
  const float frozen = customer->_cooldown;
  RunUntil(playTime() + 4.5);  // deep into the exit walk
  EXPECT_EQ(customer->_cooldown, frozen);
  ASSERT_EQ(hub_->endRequests.size(), 1u);
  EXPECT_EQ(hub_->endRequests[0].second, CUSTOMER_STATE::HAPPY);
}

// --- placement ------------------------------------------------------------------

struct PlacementCase {
  const char* name;
  int curStage;
  std::vector<int> taken;  // slots already registered
  std::vector<double> script;
  int expectedSlot;  // -1: nobody placed
  friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class PlacementTest : public CustomerStageTest,
                      public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, TheFirstTryOneSecondInTakesTheExpectedSlot) {
  const PlacementCase& c = GetParam();
  StageRules rules;
  rules.curStage = c.curStage;
  StartStage(rules);
  for (int s : c.taken) manager_->RegisterSlot(s, 1);
  engine::Random::ClearScript();
  for (double v : c.script) engine::Random::Script({v});
  RunUntil(1.0);
  for (int slot = 0; slot < 3; ++slot) {
    const bool expectCustomer = slot == c.expectedSlot;
    EXPECT_EQ(CustomerIn(slot) != nullptr, expectCustomer) << "slot " << slot;
  }
  EXPECT_EQ(manager_->_wave, c.expectedSlot >= 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, PlacementTest,
    ::testing::Values(PlacementCase{"AllFreeTakesTheDrawnSlot", 5, {}, {2, 0, 1, 30}, 2},
                      PlacementCase{"OtherwiseTheLowestFreeSlot", 5, {0}, {0, 1, 30}, 1},
                      PlacementCase{"LowestFreeSkipsTaken", 5, {0, 1}, {0, 1, 30}, 2},
                      PlacementCase{"FullCounterPlacesNobody", 5, {0, 1, 2}, {}, -1},
                      PlacementCase{
                          "FirstCustomerOfStageOneStandsAtSlotZero", 1, {}, {2, 0, 1, 30}, 0},
                      PlacementCase{"StageTwoDrawsFreely", 2, {}, {2, 0, 1, 30}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomerStageTest, CustomersKeepArrivingEveryTwoSecondsUntilTheCounterIsFull) {
  StartStage();
  RunUntil(1.0);
  EXPECT_EQ(manager_->_customerSpawn, 1);
  RunUntil(3.0);
  EXPECT_EQ(manager_->_customerSpawn, 2);
  RunUntil(5.0);
  EXPECT_EQ(manager_->_customerSpawn, 3);
  RunUntil(9.0);
  EXPECT_EQ(manager_->_wave, 3);  // tries at 7 and 9 s found no free slot
  for (int slot = 0; slot < 3; ++slot) EXPECT_NE(CustomerIn(slot), nullptr);
}

TEST_F(CustomerStageTest, ClosedStoreTakesNoNewCustomersButKeepsThosePresent) {
  StartStage();
  RunUntil(1.0);
  ASSERT_EQ(manager_->_customerSpawn, 1);
  StageManager::_storeClose = true;
  RunUntil(8.0);
  EXPECT_EQ(manager_->_customerSpawn, 1);
  EXPECT_EQ(manager_->_wave, 1);
}

TEST_F(CustomerStageTest, TheSpawnCapStopsPlacement) {
  StartStage();
  manager_->_maxWave = 2;
  RunUntil(9.0);
  EXPECT_EQ(manager_->_wave, 2);
  EXPECT_EQ(manager_->_customerSpawn, 2);
}

TEST_F(CustomerStageTest, TimersStandStillOutsidePlay) {
  StartStage();
  RunUntil(0.5);
  GameController::CurScene = GAME_SCENE::PAUSE;
  RunUntil(10.0);
  EXPECT_EQ(manager_->_customerSpawn, 0);
  GameController::CurScene = GAME_SCENE::INGAME;
  RunUntil(10.5);
  EXPECT_EQ(manager_->_customerSpawn, 1);  // the wait kept its value
}

TEST_F(CustomerStageTest, ACustomerRecycledMidWalkCarriesNothingIntoItsNextVisit) {
  StartStage();
  manager_->_maxWave = 1;
  engine::Random::Script({2, 1, 1, 30});
  RunUntil(3.0);  // walking to slot 2
  CustomerClass* customer = CustomerIn(2);
  ASSERT_NE(customer, nullptr);

  StartStage();  // the next stage recycles it mid-walk
  EXPECT_FALSE(customer->gameObject().activeInHierarchy());
  EXPECT_EQ(manager_->_customerSpawn, 0);
  manager_->_maxWave = 1;
  engine::Random::Script({0, 0, 3, 30});
  RunUntil(1.0);
  ASSERT_EQ(CustomerIn(0), customer);  // the same copy, from the pool
  EXPECT_EQ(customer->_state, CUSTOMER_STATE::ENTER_POSITION);
  EXPECT_FLOAT_EQ(customer->_cooldown, 30.0f);
  RunUntil(5.0);
  EXPECT_EQ(customer->_state, CUSTOMER_STATE::WAITING_ORDER);
  EXPECT_EQ(customer->transform().position(), spots_[0]->position());
  EXPECT_EQ(hub_->requests, std::vector<int>{0});  // no late arrival at slot 2
}

TEST_F(CustomerStageTest, ExitWalkFacesBackOnlyTowardsItsOwnEntry) {
  struct Case {
    int entry;
    int exit;
    float facing;  // sign of the skeleton's x scale on the way out
  };
  const Case cases[] = {{0, 0, 1.0f}, {0, 1, -1.0f}, {1, 1, -1.0f}, {1, 0, 1.0f}};
  for (const Case& c : cases) {
    StartStage();
    engine::Random::Script({0, static_cast<double>(c.entry), 1, 24});
    RunUntil(6.0);
    CustomerClass* customer = CustomerIn(0);
    ASSERT_NE(customer, nullptr);
    ServeWholeOrder(0);
    engine::Random::Script({5});
    TapCoin(0);
    engine::Random::ClearScript();
    // The exit point is drawn when the happy face ends (1 s): script it then.
    RunUntil(playTime() + 1.0 - 1.0 / 64.0);
    engine::Random::Script({static_cast<double>(c.exit)});
    RunUntil(playTime() + 1.0 / 64.0);
    EXPECT_EQ(customer->_state, CUSTOMER_STATE::EXIT_POSITION);
    EXPECT_EQ(customer->_skeletonAnim->transform().localScale().x, c.facing)
        << "entry " << c.entry << " exit " << c.exit;
    RunUntil(playTime() + 4.0);
    EXPECT_FALSE(customer->gameObject().activeInHierarchy());
  }
}
