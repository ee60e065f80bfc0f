#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/build_customers.h"
#include "app/build_kitchen.h"
#include "core/game_enums.h"
#include "core/item_enums.h"
#include "engine/template.h"
#include "tests/stage/stage_scene.h"

class CoinClass;
class CoinTextClass;
class CustomerClass;
class CustomerManager;
class CustomerSlot;
class DrinkItem;
class DrinkSlot;
class FoodItem;
class FoodItemRequest;
class FoodSlot;
class HelperGuide;
class ItemManager;
class MonthlyEventController;
class ParticleIcon;
class PedestrianClass;
class RecycleBinSlot;
class ServeDesk;
class ServeHelper;
class ServeItem;
class ToppingItem;
class ToppingSlot;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace test {

// Drink index d's food type, as the item list lays the drinks out.
FOOD_TYPE Drink(int d);
// Seven topping flags with these slots set.
std::vector<int> Flags(const std::vector<int>& slots);

// What the hub tells about the kitchen and the counter.
struct KitchenHubRecorder {
  KitchenHubRecorder();
  ~KitchenHubRecorder();
  KitchenHubRecorder(const KitchenHubRecorder&) = delete;
  KitchenHubRecorder& operator=(const KitchenHubRecorder&) = delete;

  std::vector<ACTION_TYPE> actions;
  std::vector<std::pair<int, CUSTOMER_ANIMATION>> reactions;
  std::vector<float> coins;  // landed in the collector
  std::vector<int> pays;

  int Count(ACTION_TYPE a) const;
  int Count(int slot, CUSTOMER_ANIMATION r) const;
  float CoinTotal() const;

  void OnAction(ACTION_TYPE a) { actions.push_back(a); }
  void OnReaction(int slot, CUSTOMER_ANIMATION r) { reactions.emplace_back(slot, r); }
  void OnCoin(float v) { coins.push_back(v); }
  void OnPay(int slot) { pays.push_back(slot); }
};

// An order as the bubble holds it.
struct Order {
  FOOD_TYPE base = FOOD_TYPE::MANGKOK;  // NONE: no dish
  // From a static list, not a braced one: g++ 12 at -O3 takes a braced default for a
  // dangling pointer once the test around it is inlined.
  static constexpr std::array<int, 7> kToppings{1, 0, 1, 1, 0, 0, 0};
  std::vector<int> toppings = std::vector<int>(kToppings.begin(), kToppings.end());
  FOOD_TYPE drink1 = FOOD_TYPE::NONE;
  FOOD_TYPE drink2 = FOOD_TYPE::NONE;
  FOOD_TYPE drink3 = FOOD_TYPE::NONE;
};

// The headless stage with a kitchen the way the stall has one: the catalog and its drag
// container, the pot, seven topping and seven drink stations, the two serving desks with
// the idle hint, the recycle bin, and three counter slots, each with its order bubble,
// drop area and pay coin, in front of the customer spawner's stand spots. The spawner
// places nobody by itself; tests seat customers and give them orders. Everything the
// player does goes through pointer gestures on these objects.
class KitchenSceneTest : public StageSceneTest {
 protected:
  KitchenSceneTest();
  ~KitchenSceneTest() override;

  struct Rules {
    GAME_MODE_VARIETY mode = GAME_MODE_VARIETY::COIN_inf_TIME;
    GAME_PENALTY penalty = GAME_PENALTY::NONE;
    int curStage = 5;
  };
  // Starts a stage with these rules (every topping and drink unlocked) and runs its intro.
  void StartStage(const Rules& rules);
  void StartStage() { StartStage(Rules{}); }

  // Seats a customer at the slot, lets it walk in and gives it this order.
  CustomerClass* Seat(int slot, const Order& order);

  // Gestures. Each checks afterwards that no drag reference is left and nothing is held
  // under the drag container.
  void Drag(engine::GameObject* from, engine::GameObject* to);
  void DragToPoint(engine::GameObject* from, float x, float y);
  void Tap(engine::GameObject* target);
  // A dish on `desk` with base food and the toppings of these slots, through the pot and
  // the topping stations.
  void BuildDish(int desk, const std::vector<int>& toppingSlots, bool baseFood = true);
  engine::GameObject* Pot() const;
  engine::GameObject* ToppingStation(int k) const;
  engine::GameObject* DrinkStation(int d) const;
  engine::GameObject* DishObject(int desk) const;
  ServeItem* Dish(int desk) const;
  engine::GameObject* DropArea(int slot) const { return dropAreas[static_cast<std::size_t>(slot)]; }
  engine::GameObject* PayCoin(int slot) const { return payCoins[static_cast<std::size_t>(slot)]; }
  engine::GameObject* Bin() const;
  FoodItemRequest* Bubble(int slot) const { return bubbles[static_cast<std::size_t>(slot)]; }
  CustomerSlot* Slot(int slot) const { return slots[static_cast<std::size_t>(slot)]; }
  int FreeTokens() const;  // tokens waiting in the three pools

  KitchenHubRecorder kitchenHub;
  ItemManager* catalog = nullptr;
  engine::GameObject* dragContainer = nullptr;
  CustomerManager* customers = nullptr;
  FoodSlot* pot = nullptr;
  std::array<ToppingSlot*, 7> toppingStations{};
  std::array<DrinkSlot*, 7> drinkStations{};
  ServeDesk* desks = nullptr;
  ServeHelper* helper = nullptr;
  HelperGuide* guide = nullptr;
  RecycleBinSlot* bin = nullptr;
  std::array<CustomerSlot*, 3> slots{};
  std::array<FoodItemRequest*, 3> bubbles{};
  std::array<engine::GameObject*, 3> dropAreas{};
  std::array<engine::GameObject*, 3> payCoins{};
  std::array<engine::Transform*, 3> spots{};
  engine::Transform* collector = nullptr;
  engine::Transform* entry = nullptr;
  engine::GameObject* floorPoint = nullptr;  // an empty spot on the worktop
  MonthlyEventController* monthlyEvents = nullptr;

  // The game's own templates (app/), the ones the stall plays with.
  std::shared_ptr<app::KitchenTemplates> kitchenTemplates;
  std::shared_ptr<app::CustomerTemplates> customerTemplates;
};

}  // namespace test
