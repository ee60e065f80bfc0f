// A whole stage in the assembled stall, played to its goal the way a player plays it:
// pointer gestures on the pot, the stations, the dishes, the customers and their coins.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "app/build_kitchen.h"
#include "app/scene_assembly.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/item_index_rules.h"
#include "core/object_pool.h"
#include "platform/audio_toolkit.h"
#include "platform/preference_store.h"
#include "stage/customer_class.h"
#include "stage/customer_slot.h"
#include "stage/drink_slot.h"
#include "stage/food_item_request.h"
#include "stage/food_slot.h"
#include "stage/serve_desk.h"
#include "stage/serve_item.h"
#include "stage/stage_manager.h"
#include "stage/topping_slot.h"
#include "tests/play/stall_world.h"
#include "tests/support/game_statics.h"

namespace {

// The end of the stage, with its point value and goal as they stood then.
struct Ends {
  int count = 0;
  float point = 0.0f;
  float goal = 0.0f;
  void OnGameEnd() {
    ++count;
    point = StageManager::Instance->GetCurPointValue();
    goal = StageManager::Instance->GetGoalValue();
  }
};

struct GoalCase {
  const char* name;
  const char* mode;
  float coinGoal;
  int serveGoal;
};

class KitchenPlayTest : public ::testing::TestWithParam<GoalCase> {
 protected:
  void SetUp() override {
    platform::AudioToolkit::Instance().Reset();
    test::ResetGameStatics();
    stall = std::make_unique<play::StallWorld>(20261227);
    EventManager::onGameEndEvent.Add<&Ends::OnGameEnd>(&ends);
    // The first stage replays these rules: no time limit, no penalty, the easy set.
    platform::PreferenceStore& p = platform::PreferenceStore::Instance();
    p.SetInt("LastProgressStageComplete", 0);
    p.SetString("RandomVariety", "EASY");
    p.SetString("RandomModeVariety", GetParam().mode);
    p.SetString("RandomGamePenalty", "NONE");
    p.SetString("RandomToppingUnlock", "1,0,1,1,0,1,0");
    p.SetString("RandomDrinkUnlock", "0,1,0,0,0,0,0");
    p.SetFloat("RandomTime", 200.0f);
    p.SetFloat("RandomMaxGoal", GetParam().coinGoal);
    p.SetInt("RandomMaxServedGoal", GetParam().serveGoal);
  }
  void TearDown() override {
    EventManager::onGameEndEvent.Remove<&Ends::OnGameEnd>(&ends);
    stall.reset();
  }

  app::StallScene& scene() { return stall->scene(); }
  test::World& world() { return stall->world(); }

  // Every release leaves no drag reference behind, nothing under the drag container, and
  // at most one free token in each pool (one drag at a time reuses the same token).
  void CheckAfterRelease() {
    EXPECT_FALSE(FoodSlot::_foodBeingDragged);
    EXPECT_FALSE(ToppingSlot::_toppingBeingDragged);
    EXPECT_FALSE(DrinkSlot::_drinkBeingDragged);
    EXPECT_FALSE(ServeItem::itemBeingDragged);
    int held = 0;
    engine::Transform& container = scene().dragContainer->transform();
    for (int i = 0; i < container.childCount(); ++i) {
      held += container.GetChild(i)->gameObject().destroyPending() ? 0 : 1;
    }
    EXPECT_EQ(held, 0);
    const app::KitchenTemplates& t = *scene().kitchenTemplates;
    EXPECT_LE(ObjectPool::Count(t.baseFood), 1);
    EXPECT_LE(ObjectPool::Count(t.topping), 1);
    EXPECT_LE(ObjectPool::Count(t.drink), 1);
    ++releases;
  }

  void Drag(engine::GameObject* from, engine::GameObject* to) {
    world().Drag(from, to);
    CheckAfterRelease();
  }

  // A portion in the pot, cooking a new potful first when it is empty.
  void EnsurePortion() {
    FoodSlot* pot = scene().pot.Get();
    if (pot->_soupCount > 0.0f) return;
    world().Tap(&pot->gameObject());
    world().Step(5.1);
    ++potfuls;
  }

  // Serves what the slot's customer still wants; true when something was handed over.
  bool ServeOrder(int slot) {
    const auto si = static_cast<std::size_t>(slot);
    const FoodItemRequest& order = *scene().orderBubbles[si];
    engine::GameObject* drop = scene().dropAreas[si].Get();
    bool served = false;
    if (order._base != FOOD_TYPE::NONE) {
      const int desk = order._base == FOOD_TYPE::SYROFOAM ? 0 : 1;
      EnsurePortion();
      // Cooking takes a while: the stage may have ended meanwhile.
      ServeItem* dish = scene().serveDesk->DishOn(desk);
      if (ends.count > 0 || !dish) return false;
      Drag(&scene().pot->gameObject(), &dish->gameObject());
      for (std::size_t k = 0; k < order._toppings.size(); ++k) {
        if (order._toppings[k] == 1)
          Drag(&scene().toppingStations[k]->gameObject(), &dish->gameObject());
      }
      world().StepFrames(2);
      Drag(&dish->gameObject(), drop);
      served = true;
    }
    for (FOOD_TYPE d : {order._drinkItem, order._drinkItem2, order._drinkItem3}) {
      if (d == FOOD_TYPE::NONE) continue;
      const int index = static_cast<int>(d) - ItemIndexRules::DRINK_FOOD_TYPE_OFFSET;
      Drag(&scene().drinkStations[static_cast<std::size_t>(index)]->gameObject(), drop);
      served = true;
    }
    return served;
  }

  bool OrderShown(int slot) const {
    const auto si = static_cast<std::size_t>(slot);
    const CustomerSlot* counter = stall->scene().counterSlots[si].Get();
    const CustomerClass* customer = counter ? counter->CurrentCustomer() : nullptr;
    const FoodItemRequest& order = *stall->scene().orderBubbles[si];
    return customer && customer->_state == CUSTOMER_STATE::WAITING_ORDER &&
           (order._base != FOOD_TYPE::NONE || order._drinkItem != FOOD_TYPE::NONE ||
            order._drinkItem2 != FOOD_TYPE::NONE || order._drinkItem3 != FOOD_TYPE::NONE);
  }

  std::unique_ptr<play::StallWorld> stall;
  Ends ends;
  int releases = 0;
  int potfuls = 0;
};

TEST_P(KitchenPlayTest, AStageIsPlayedToItsGoalThroughPointerGesturesAlone) {
  ASSERT_TRUE(stall->PlayFromTitle());
  world().Step(2.5);  // the stage's intro runs
  ASSERT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
  ASSERT_TRUE(StageManager::GamePlayStart);

  int customersPaid = 0;
  for (int round = 0; round < 2000 && ends.count == 0; ++round) {
    bool acted = false;
    for (int slot = 0; slot < 3 && ends.count == 0; ++slot) {
      engine::GameObject* coin = scene().payCoins[static_cast<std::size_t>(slot)].Get();
      if (coin->activeInHierarchy()) {
        world().Tap(coin);
        ++customersPaid;
        acted = true;
      } else if (OrderShown(slot)) {
        acted = ServeOrder(slot) || acted;
      }
    }
    if (!acted) world().Step(0.25);
  }

  ASSERT_EQ(ends.count, 1) << "the stage did not end";
  EXPECT_EQ(platform::AudioToolkit::Instance().PlayCount("sfxSuccess"), 1u);
  EXPECT_EQ(platform::AudioToolkit::Instance().PlayCount("sfxFailure"), 0u);
  EXPECT_GE(ends.point, ends.goal);
  EXPECT_EQ(ends.goal, GetParam().mode == std::string("COIN_inf_TIME") ? GetParam().coinGoal
                                                                       : GetParam().serveGoal);
  EXPECT_GE(customersPaid, 1);
  EXPECT_GT(releases, 3 * customersPaid);
  EXPECT_EQ(platform::AudioToolkit::Instance().PlayCount("sfxIngameWrongItem"), 0u)
      << "every item handed over was right";
}

INSTANTIATE_TEST_SUITE_P(Goals, KitchenPlayTest,
                         // Amounts the EASY draw gives; the goal of the other kind is not the
                         // stage's goal.
                         testing::Values(GoalCase{"Coins", "COIN_inf_TIME", 15000.0f, 4},
                                         GoalCase{"Customers", "SERVE_inf_TIME", 29999.0f, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
