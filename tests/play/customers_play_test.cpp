// Customers in the assembled stall: they keep arriving at free slots, order, wait, leave
// angry when ignored and pay when their order is completed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/build_customers.h"
#include "app/scene_assembly.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/animator.h"
#include "engine/canvas_group.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "stage/customer_class.h"
#include "stage/customer_manager.h"
#include "stage/customer_slot.h"
#include "stage/food_item_request.h"
#include "stage/stage_manager.h"
#include "tests/support/game_statics.h"
#include "tests/support/world.h"

namespace {

class VisitLog : public engine::Component {
 public:
  std::vector<CUSTOMER_STATE> ends;
  int placedRequests = 0;
  float coins = 0.0f;
  int coinCount = 0;

 protected:
  void OnEnable() override {
    EventManager::onCustomerEndRequestEvent.Add<&VisitLog::OnEnd>(this);
    EventManager::onCustomerRequestEvent.Add<&VisitLog::OnRequest>(this);
    EventManager::onAddCoinEvent.Add<&VisitLog::OnCoin>(this);
  }
  void OnDisable() override {
    EventManager::onCustomerEndRequestEvent.Remove<&VisitLog::OnEnd>(this);
    EventManager::onCustomerRequestEvent.Remove<&VisitLog::OnRequest>(this);
    EventManager::onAddCoinEvent.Remove<&VisitLog::OnCoin>(this);
  }

 private:
  void OnEnd(int, CUSTOMER_STATE state) { ends.push_back(state); }
  void OnRequest(int) { ++placedRequests; }
  void OnCoin(float v) {
    coins += v;
    ++coinCount;
  }
};

class CustomersInTheStall : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::DataFolder::SetMemoryOnly();
    platform::PreferenceStore::CloseInstance();
    test::ResetGameStatics();
    app::BuildScene(world.engine(), scene);
    log = world.Create("VisitLog")->AddComponent<VisitLog>();
    world.StepFrames(1);
  }
  void TearDown() override { test::ResetGameStatics(); }

  // A stage past the first ones (where customers wait an hour), untimed, without penalty.
  void StartStage() {
    EventManager::PlayStageMethod(5);
    StageManager* stage = scene.stageManager.Get();
    stage->_curStage = 5;
    stage->CurRandomGameModeVariety = GAME_MODE_VARIETY::COIN_inf_TIME;
    stage->CurRandomGamePenalty = GAME_PENALTY::NONE;
    stage->_maxGoal = 1e9f;
    world.Step(2.0);  // the intro
  }

  // Every taken slot holds an active customer placed there; a free slot has no GUID.
  void ExpectRegistryMatchesCustomers() const {
    const CustomerManager* manager = scene.customerManager.Get();
    for (int i = 0; i < 3; ++i) {
      const auto slot = static_cast<std::size_t>(i);
      if (manager->_customerSlots[slot] == 0) {
        EXPECT_TRUE(manager->_customerSlotsUniqueId[slot].empty());
        continue;
      }
      const CustomerClass* customer = scene.counterSlots[slot]->customer.Get();
      ASSERT_NE(customer, nullptr);
      EXPECT_TRUE(customer->gameObject().activeInHierarchy());
      EXPECT_EQ(customer->_slotId, i);
    }
  }

  test::World world;
  app::StallScene scene;
  VisitLog* log = nullptr;
};

TEST_F(CustomersInTheStall, ServedCustomersPayAndIgnoredOnesLeaveAngry) {
  StartStage();
  world.Step(1.0);
  const CustomerManager* manager = scene.customerManager.Get();
  ASSERT_EQ(manager->_customerSpawn, 1);
  int first = -1;
  for (int i = 0; i < 3; ++i) {
    if (manager->_customerSlots[static_cast<std::size_t>(i)] == 1) first = i;
  }
  ASSERT_GE(first, 0);
  const auto slot = static_cast<std::size_t>(first);

  // It walks in, asks, and the bubble pops up with an order drawn.
  world.Step(4.3);
  FoodItemRequest* bubble = scene.orderBubbles[slot].Get();
  EXPECT_TRUE(bubble->_base != FOOD_TYPE::NONE || bubble->_drinkItem != FOOD_TYPE::NONE ||
              bubble->_drinkItem2 != FOOD_TYPE::NONE || bubble->_drinkItem3 != FOOD_TYPE::NONE);
  EXPECT_EQ(bubble->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);

  // Completed through the hub, it shows the slot's coin; the tap pays its earnings.
  if (bubble->_base != FOOD_TYPE::NONE) {
    bubble->PrimaryRequestServed();
    bubble->CheckRequest();
  }
  for (auto served :
       {&FoodItemRequest::SecondaryRequestServed, &FoodItemRequest::Secondary2RequestServed,
        &FoodItemRequest::ThirdRequestServed}) {
    (bubble->*served)();
    bubble->CheckRequest();
  }
  CustomerSlot* counter = scene.counterSlots[slot].Get();
  ASSERT_TRUE(counter->_isCoinReady);
  counter->_cointocollect = 750.0f;  // no real drops here, so no priced items
  world.Tap(counter->_coinCollect.Get());
  world.Step(1.7);
  EXPECT_EQ(log->coins, 750.0f);
  EXPECT_GE(log->coinCount, 5);
  EXPECT_LE(log->coinCount, 9);
  EXPECT_EQ(scene.stageManager->_coinCollected, 750.0f);
  ASSERT_FALSE(log->ends.empty());
  EXPECT_EQ(log->ends.front(), CUSTOMER_STATE::HAPPY);

  // Nobody serves the others: they keep coming to free slots and leave angry.
  for (int second = 0; second < 150; ++second) {
    world.Step(1.0);
    ExpectRegistryMatchesCustomers();
  }
  int angry = 0;
  for (CUSTOMER_STATE s : log->ends) angry += s == CUSTOMER_STATE::ANGRY ? 1 : 0;
  EXPECT_GE(angry, 3);
  EXPECT_EQ(angry + 1, static_cast<int>(log->ends.size()));
  EXPECT_GT(manager->_wave, 4);
  EXPECT_GE(log->placedRequests, manager->_wave - 3);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
}

TEST_F(CustomersInTheStall, StreetWalkersCrossBehindTheCounter) {
  StartStage();
  const CustomerManager* manager = scene.customerManager.Get();
  int seen = 0;
  for (int second = 0; second < 30; ++second) {
    world.Step(1.0);
    seen = std::max(seen, manager->_pedestrianContainer->transform().childCount());
  }
  EXPECT_GE(seen, 1);
  EXPECT_LE(seen, 3);
}

}  // namespace

// Extra time bought while a paid customer's slot is about to free itself: the purchase
// switches the screen back to play, and the slot must still free (a stage whose slot
// never frees can neither end nor seat anyone there again).
TEST_F(CustomersInTheStall, ASlotPaidJustBeforeExtraTimeIsBoughtStillFrees) {
  StartStage();
  world.Step(5.3);
  const CustomerManager* manager = scene.customerManager.Get();
  int first = -1;
  for (int i = 0; i < 3; ++i) {
    if (manager->_customerSlots[static_cast<std::size_t>(i)] == 1) first = i;
  }
  ASSERT_GE(first, 0);
  const auto slot = static_cast<std::size_t>(first);
  FoodItemRequest* bubble = scene.orderBubbles[slot].Get();
  if (bubble->_base != FOOD_TYPE::NONE) {
    bubble->PrimaryRequestServed();
    bubble->CheckRequest();
  }
  for (auto served :
       {&FoodItemRequest::SecondaryRequestServed, &FoodItemRequest::Secondary2RequestServed,
        &FoodItemRequest::ThirdRequestServed}) {
    (bubble->*served)();
    bubble->CheckRequest();
  }
  CustomerSlot* counter = scene.counterSlots[slot].Get();
  ASSERT_TRUE(counter->_isCoinReady);
  const std::string paidCustomer = manager->_customerSlotsUniqueId[slot];
  world.Tap(counter->_coinCollect.Get());
  world.Step(0.5);

  GameDataManager::UpdateDiamond(10.0f, false);
  GameController::Instance->ChangePopUpDialog(POPUP_DIALOG::ADDTIME);
  scene.stageManager->PurchaseAddExtratimeWithDiamond();
  world.Step(2.5);

  EXPECT_NE(manager->_customerSlotsUniqueId[slot], paidCustomer);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
  ExpectRegistryMatchesCustomers();
}
