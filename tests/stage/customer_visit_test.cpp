// A customer's whole visit, driven through the clock with scripted draws.
#include <numeric>

#include "core/game_controller.h"
#include "core/object_pool.h"
#include "customer_stage_fixture.h"
#include "engine/random.h"
#include "platform/audio_toolkit.h"


TEST_F(CustomerStageTest, AHappyCustomerWhoseCoinWaitsTooLongLeavesAngryAndPaysNothing) {
  StartStage();
  manager_->_maxWave = 1;
  engine::Random::Script({2, 1, 1, 24});
  RunUntil(6.0);
  CustomerClass* customer = CustomerIn(2);
  ASSERT_NE(customer, nullptr);
  ServeWholeOrder(2);
  ASSERT_TRUE(Counter(2)->coinShown);
  const float left = customer->_cooldown;
  RunUntil(6.0 + left + 1.0 / 64.0);
  ASSERT_EQ(hub_->endRequests.size(), 1u);
  EXPECT_EQ(hub_->endRequests[0].second, CUSTOMER_STATE::ANGRY);
  EXPECT_FALSE(Counter(2)->coinShown);
  Counter(2)->TapCoin();  // the coin is gone: nothing is paid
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
  Counter(0)->TapCoin();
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
    Counter(0)->TapCoin();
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
