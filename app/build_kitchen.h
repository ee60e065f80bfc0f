#pragma once

#include <array>
#include <memory>

#include "engine/ref.h"
#include "engine/template.h"

namespace engine {
class Engine;
}  // namespace engine

class DrinkItem;
class FoodItem;
class ItemManager;
class ParticleIcon;
class ServeItem;
class ToppingItem;

namespace app {

struct StallScene;

// Where the kitchen's things stand, in world units. The worktop (below the counter) holds,
// left to right: the pot, the take-away desk, the bowl desk, the recycle bin, and two rows
// of stations (toppings above, drinks and snacks below). Each stand spot has a drop area
// over its customer and the counter in front of it.
struct KitchenLayout {
  static constexpr float kPotX = -5.15f;
  static constexpr float kPotY = -2.3f;
  static constexpr float kPotSize = 1.5f;
  static constexpr std::array<float, 2> kDeskX = {-3.3f, -1.65f};  // 0 take-away, 1 bowl
  static constexpr float kDeskY = -2.35f;
  static constexpr float kDeskSize = 1.45f;
  static constexpr float kDishSize = 1.2f;
  static constexpr float kRimIcon = 0.36f;  // a topping on a dish, as its bubble shows it
  static constexpr float kBinX = -0.1f;
  static constexpr float kBinY = -3.0f;
  static constexpr float kBinSize = 0.85f;
  static constexpr float kStationX = 0.85f;     // first station of each row
  static constexpr float kStationStep = 0.8f;   // between stations
  static constexpr float kStationSize = 0.72f;  // a comfortable mouse target
  static constexpr float kToppingRowY = -1.75f;
  static constexpr float kDrinkRowY = -2.95f;
  static constexpr int kStations = 7;  // per row: the toppings and drinks a stage can unlock
  static constexpr float kDropAreaWidth = 2.9f;
  static constexpr float kDropAreaHeight = 2.3f;
  static constexpr float kDropAreaRise = 1.05f;  // above the counter slot
  static constexpr float kCoinX = 0.95f;         // the pay coin, beside the customer
  static constexpr float kCoinRise = 0.55f;
  static constexpr float kCoinSize = 0.7f;
};

// Templates of the kitchen: the three dragged tokens, a dish per desk and episode, and
// the flying icons of the counter slots and the bin. The scene keeps them for as long as
// it lives (pools know a template by its address).
struct KitchenTemplates {
  engine::Template<FoodItem> baseFood;
  engine::Template<ToppingItem> topping;
  engine::Template<DrinkItem> drink;
  std::array<std::array<engine::Template<ServeItem>, 2>, 3> dishes;  // [episode][desk]
  engine::Template<ParticleIcon> happyCustomerIcon;
  engine::Template<ParticleIcon> eventPointIcon;
  engine::Template<ParticleIcon> recycleBinIcon;
};

// The kitchen's templates as the game builds them; dishes and toppings take their pictures
// from the catalog.
std::shared_ptr<KitchenTemplates> MakeKitchenTemplates(const engine::Ref<ItemManager>& catalog);

// The pot with its gauge, the topping and drink stations, the two serving desks, the
// recycle bin, a drop area and a pay coin at each counter slot, and the idle hint.
void BuildKitchen(engine::Engine& engine, StallScene& scene);

}  // namespace app
