// The shop and play together in the assembled scene: what a served customer pays comes
// from the prices the shop's rows publish, from the first stage on and after an upgrade.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/scene_assembly.h"
#include "core/event_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/item_index_rules.h"
#include "engine/random.h"
#include "platform/audio_toolkit.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "screens/ui_shop.h"
#include "screens/upgrade_item.h"
#include "stage/customer_class.h"
#include "stage/customer_slot.h"
#include "stage/drink_slot.h"
#include "stage/food_item_request.h"
#include "stage/food_slot.h"
#include "stage/item_request.h"
#include "stage/serve_desk.h"
#include "stage/serve_item.h"
#include "stage/stage_manager.h"
#include "stage/topping_slot.h"
#include "tests/support/game_statics.h"
#include "tests/support/world.h"

namespace {

using R = ItemIndexRules;

class ShopPricesInPlayTest : public test::WorldTest {
 protected:
  void SetUp() override {
    platform::DataFolder::SetMemoryOnly();
    platform::SaveStore::CloseInstance();
    platform::PreferenceStore::CloseInstance();
    platform::AudioToolkit::Instance().Reset();
    engine::Random::ClearScript();
    engine::Random::Seed(8);
    test::ResetGameStatics();
    app::BuildScene(world.engine(), scene);
    world.StepFrames(1);
    content = scene.gameContentManager.Get();
  }

  void TearDown() override {
    WorldTest::TearDown();
    platform::SaveStore::CloseInstance();
    platform::PreferenceStore::CloseInstance();
    test::ResetGameStatics();
  }

  // A coin stage with no time limit, a goal out of reach, every topping and drink in play.
  void PlayAStage() {
    platform::PreferenceStore& p = platform::PreferenceStore::Instance();
    p.SetInt("LastProgressStageComplete", 0);
    p.SetString("RandomVariety", "FULL");
    p.SetString("RandomModeVariety", "COIN_inf_TIME");
    p.SetString("RandomGamePenalty", "NONE");
    p.SetString("RandomToppingUnlock", "1,1,1,1,1,1,1");
    p.SetString("RandomDrinkUnlock", "1,1,1,1,1,1,1");
    p.SetFloat("RandomTime", 1000.0f);
    p.SetFloat("RandomMaxGoal", 1.0e9f);
    p.SetInt("RandomMaxServedGoal", 1000);
    EventManager::PlayStageMethod(stage()->_curStage);
    world.Step(StageManager::kPlayStartDelay);
  }

  StageManager* stage() { return StageManager::Instance; }

  // Slots whose customer asked for an order, in the order they asked.
  struct Requests {
    std::vector<int> slots;
    void OnRequest(int id) { slots.push_back(id); }
  };

  // The slot of the next customer that asks for an order, once its order is shown.
  int WaitForAnOrder() {
    Requests requests;
    EventManager::onCustomerRequestEvent.Add<&Requests::OnRequest>(&requests);
    for (int frame = 0; frame < 64 * 20 && requests.slots.empty(); ++frame) world.StepFrames(1);
    EventManager::onCustomerRequestEvent.Remove<&Requests::OnRequest>(&requests);
    if (requests.slots.empty()) {
      ADD_FAILURE() << "no customer asked for an order";
      return -1;
    }
    world.Step(0.5);  // the bubble shows the order
    return requests.slots.front();
  }

  static std::vector<FOOD_TYPE> DrinksOf(const FoodItemRequest& order) {
    std::vector<FOOD_TYPE> drinks;
    for (FOOD_TYPE d : {order._drinkItem, order._drinkItem2, order._drinkItem3}) {
      if (d != FOOD_TYPE::NONE) drinks.push_back(d);
    }
    return drinks;
  }

  // What the order pays at the prices the lists hold now.
  float PriceOf(const FoodItemRequest& order) const {
    const int e = GameController::EpisodeSelectId;
    float total = 0.0f;
    if (order._base != FOOD_TYPE::NONE) {
      const float base = content->_foodPrice[static_cast<std::size_t>(R::BaseDishPriceIndex(e))];
      total += base;
      for (std::size_t k = 0; k < order._toppings.size(); ++k) {
        if (order._toppings[k] != 1) continue;
        total += content->_foodPrice[static_cast<std::size_t>(
            R::ToppingPriceIndex(R::ToppingFoodType(static_cast<int>(k)), e))];
      }
      const int bonus =
          order._base == FOOD_TYPE::SYROFOAM ? R::TOOL_TAKE_AWAY_BONUS : R::TOOL_BOWL_BONUS;
      total += base * content->_toolPrice[static_cast<std::size_t>(bonus)] * 0.01f;
    }
    for (FOOD_TYPE d : DrinksOf(order)) {
      const float price =
          content
              ->_drinkPrice[static_cast<std::size_t>(R::DrinkPriceIndex(static_cast<int>(d), e))];
      total += price + price * content->_toolPrice[R::TOOL_DRINK_BONUS] * 0.01f;
    }
    return total;
  }

  // Cooks, assembles and hands over the whole order of the slot, then taps its coin and
  // lets the coins land. Returns what the stage earned.
  float Serve(int slotId) {
    const FoodItemRequest& order = *scene.orderBubbles[static_cast<std::size_t>(slotId)];
    engine::GameObject* drop = scene.dropAreas[static_cast<std::size_t>(slotId)].Get();
    const float before = stage()->_coinCollected;
    if (order._base != FOOD_TYPE::NONE) {
      const int desk = order._base == FOOD_TYPE::SYROFOAM ? 0 : 1;
      ServeItem* dish = scene.serveDesk->DishOn(desk);
      EXPECT_NE(dish, nullptr);
      if (!dish) return 0.0f;
      world.Drag(&scene.pot->gameObject(), &dish->gameObject());
      for (std::size_t k = 0; k < order._toppings.size(); ++k) {
        if (order._toppings[k] != 1) continue;
        world.Drag(&scene.toppingStations[k]->gameObject(), &dish->gameObject());
      }
      world.StepFrames(2);
      world.Drag(&dish->gameObject(), drop);
    }
    for (FOOD_TYPE d : DrinksOf(order)) {
      const int index = static_cast<int>(d) - R::DRINK_FOOD_TYPE_OFFSET;
      world.Drag(&scene.drinkStations[static_cast<std::size_t>(index)]->gameObject(), drop);
    }
    world.Step(0.5);
    world.Tap(scene.payCoins[static_cast<std::size_t>(slotId)].Get());
    world.Step(3.0);
    return stage()->_coinCollected - before;
  }

  app::StallScene scene;
  GameContentManager* content = nullptr;
};

TEST_F(ShopPricesInPlayTest, TheFirstStagePaysThePublishedPricesAndAnUpgradeRaisesTheNext) {
  // Fresh save: the shop has published before anything is sold.
  EXPECT_FLOAT_EQ(content->_foodPrice[0], 1500.0f);

  PlayAStage();
  int slot = WaitForAnOrder();
  ASSERT_GE(slot, 0);
  float expected = PriceOf(*scene.orderBubbles[static_cast<std::size_t>(slot)]);
  ASSERT_GT(expected, 0.0f);
  EXPECT_NEAR(Serve(slot), expected, 0.01f);

  // Leave the stage, buy the dish's base price up in the shop, and come back.
  stage()->ExitIngame();
  GameDataManager::UpdateGold(20000.0f);
  scene.gameController->ChangeScene(GAME_SCENE::SHOP);
  world.StepFrames(1);
  UpgradeItem* dishRow = scene.shop->_upgradeFoodItem[0].Get();
  ASSERT_NE(dishRow, nullptr);
  world.Tap(&dishRow->_UpgradeButton->gameObject());
  EXPECT_EQ(scene.gameDataManager->_ingrediendtUpgradeLevel[0], 2);
  EXPECT_FLOAT_EQ(content->_foodPrice[0], 3000.0f);
  scene.shop->BackButton();
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);

  PlayAStage();
  slot = WaitForAnOrder();
  ASSERT_GE(slot, 0);
  const FoodItemRequest& order = *scene.orderBubbles[static_cast<std::size_t>(slot)];
  ASSERT_NE(order._base, FOOD_TYPE::NONE) << "this order should hold a dish";
  expected = PriceOf(order);
  EXPECT_NEAR(Serve(slot), expected, 0.01f);
}

}  // namespace
