// What customers would pay at the current sale prices, by simulated random orders;
// and, in a development build only, the debug shortcuts that shorten a stage.
#include <string>
#include <vector>

#include "core/game_content_manager.h"
#include "core/item_index_rules.h"
#include "engine/log.h"
#include "engine/random.h"
#include "stage/stage_manager.h"

#if PULZEN_DEV_BUILD
#include "engine/input.h"
#include "stage/customer_class.h"
#include "stage/customer_manager.h"
#endif

namespace {

constexpr int kEstimateCustomers = 20;
constexpr int kFirstDrinkType = ItemIndexRules::DRINK_FOOD_TYPE_OFFSET;  // drink index 0

// The estimate's own indices can point past a list: that is worth a warning.
float PriceAt(const std::vector<float>* list, int index) {
  // This test only adds the warning; what a bad index yields is left to
  // GameContentManager::PriceAt.
  if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) {
    engine::Log::Warning("Income estimate: no price at index " + std::to_string(index));
  }
  return GameContentManager::PriceAt(list, index);
}

// `_wave` of a stage-table row; 0 (and a warning) when there is no such row.
int WaveOfRow(int row) {
  const GameContentManager* content = GameContentManager::Instance;
  if (!content || row < 0 || static_cast<std::size_t>(row) >= content->_items.size()) {
    engine::Log::Warning("Income estimate: no stage row " + std::to_string(row));
    return 0;
  }
  return content->_items[static_cast<std::size_t>(row)]._wave;
}

}  // namespace

// Widens the seven unlock entries to ten, leaving the last three at 0. The copy has no bounds
// check, so kUnlockCount must not grow beyond 10.
std::array<int, 10> StageManager::GetNormalizeToopingUnlock() const {
  std::array<int, 10> flags{};
  for (std::size_t i = 0; i < _toppingUnlock.size(); ++i) flags[i] = _toppingUnlock[i];
  return flags;
}

// Sums the orders of 20 simulated customers, using stage 1 for the food. The orders are random, so
// two calls with the same prices can differ.
float StageManager::GetUpgradeWorth() {
  float worth = 0.0f;
  for (int i = 0; i < kEstimateCustomers; ++i) worth += AutoOrderFood(1) + AutoOrderSnack();
  return worth;
}

float StageManager::AutoOrderFood(int stageNumber) {
  int a = engine::Random::Range(0, 1100);
  // A roll below 100 means no food, which is 100 of the 1100 possible rolls. Once a drink is
  // unlocked the roll is drawn again from 101 up, so food is then always ordered.
  if (GetUnlockedDrinksCount() >= 1) a = engine::Random::RangeInclusive(101, 1099);
  if (a < 100) return 0.0f;

  const std::array<int, 10> f = GetNormalizeToopingUnlock();
  engine::Log::Info([&] { return "toppingUnlocks.Length before " + std::to_string(f.size()); });
  const int wave = WaveOfRow(stageNumber - 1);

  std::array<int, 10> pick{};
  int picked = 0;
  for (std::size_t i = 0; i < pick.size(); ++i) {
    if (stageNumber >= f[i]) pick[i] = engine::Random::Range(0, 2);
    picked += pick[i];
  }
  // Tops up the random picks from the lowest index until the row's wave count is reached. With a
  // wave of 3 and picks at 2 and 5, index 0 is added. Picks beyond the wave count are kept, and a
  // wave of 0 from a missing row adds none.
  for (std::size_t k = 0; k < pick.size() && picked < wave; ++k) {
    if (pick[k] == 0 && f[k] <= stageNumber) {
      pick[k] = 1;
      ++picked;
    }
  }

  const std::vector<float>* food = GameContentManager::FoodPrices();
  float sum = 0.0f;
  for (std::size_t i = 0; i < pick.size(); ++i) {
    if (pick[i] == 1) sum += PriceAt(food, static_cast<int>(i));
  }
  // One roll selects both the base price and its tool bonus, so their indices must change
  // together: 1 with 3, or 0 with 2.
  const bool bowl = a >= 500;
  const float basePrice = PriceAt(food, bowl ? 1 : 0);
  const float bonus = PriceAt(GameContentManager::ToolPrices(), bowl ? 3 : 2);
  // The bonus is a percentage of the base price and leaves the toppings alone: toppings of 5, a
  // base of 10 and a bonus of 20 give 5 + 10 + 2 = 17.
  return sum + basePrice + basePrice * bonus * 0.01f;
}

float StageManager::AutoOrderSnack() {
  // Rolls 0 to 299 of 1000 are customers who buy no drink.
  if (engine::Random::Range(0, 1000) < 300) return 0.0f;

  const int n = GetUnlockedDrinksCount();
  // In these three places 0 stands for no drink, which is why a drink index is stored with the
  // type offset added.
  int first = 0;
  int second = 0;
  int third = 0;
  if (n >= 1) {
    // Rolls 61 to 99 pass, so a third drink is ordered 39 times in 100.
    third = engine::Random::Range(0, 100) > 60 ? engine::Random::Range(0, n) + kFirstDrinkType : 0;
    const int d = engine::Random::Range(0, n);
    first = d + kFirstDrinkType;
    if (n >= 2) {
      const int e = engine::Random::Range(0, n);
      // A second draw equal to the first is dropped, not repeated: with d = 1, e = 1 gives no
      // second drink and e = 2 gives one.
      second = e == d ? 0 : e + kFirstDrinkType;
    }
  }

  const std::vector<float>* drinks = GameContentManager::DrinkPrices();
  float p = PriceAt(GameContentManager::ToolPrices(), 1);
  float result = 0.0f;
  if (first != 0) {
    const float price = PriceAt(drinks, first - 12);
    const float m = p * price * 0.01f;
    result = price + m;
    p = m;
  }
  if (second != 0) {
    const float price = PriceAt(drinks, 0);
    const float m = p * price * 0.01f;
    result += price + m;
    p = m;
  }
  if (third != 0) {
    const float price = PriceAt(drinks, 0);
    result += price + p * price * 0.01f;
  }
  return result;
}

#if PULZEN_DEV_BUILD

void StageManager::AutoWin() {
  // The row of the stage being played is `_curStage` - 1 for every stage number.
  const int wave = WaveOfRow(_curStage - 1);
  float value = 0.0f;
  if (wave >= 2) {
    // Integer division rounds down, so a wave of 5 simulates 2 customers.
    for (int i = 0; i < wave / 2; ++i) value += AutoOrderFood(_curStage) + AutoOrderSnack();
  }
  CustomerManager* customers = CustomerManager::Instance;
  if (!customers) {
    engine::Log::Warning("AutoWin: no customer manager");
    return;
  }
  customers->SpawnCoinSatter(&transform(), value);
  if (engine::GameObject* container = customers->_customerContainer.Get()) {
    std::vector<CustomerClass*> present;
    container->GetComponentsInChildren<CustomerClass>(present);
    for (CustomerClass* customer : present) customer->_cooldown = 6.0f;
  }
}

void StageManager::DebugKeys() {
  // X and C share _useAutoWin, so one of them works once per stage until OnGameStart clears it. If
  // both go down in the same frame, X wins because it is tested first.
  if (engine::Input::GetKeyDown(engine::KeyCode::X) && !_useAutoWin) {
    _useAutoWin = true;
    // Both totals are filled before the ending, whichever goal the stage has. The coin total is
    // then banked like earned coins.
    _coinCollected = _maxGoal;
    _customerServed = _customerServedGoal;
    GameMissionComplete();
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::C) && !_useAutoWin) {
    _useAutoWin = true;
    // Ends the stage with neither the success nor the failure display.
    CheckIfGameFinish();
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::L)) AddTime();
}

#endif
