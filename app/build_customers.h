#pragma once

#include <array>
#include <memory>

#include "engine/ref.h"
#include "engine/template.h"

namespace engine {
class Engine;
}  // namespace engine

class CoinClass;
class CoinTextClass;
class CustomerClass;
class ItemManager;
class ItemRequest;
class ParticleIcon;
class PedestrianClass;

namespace app {

struct StallScene;

// Where the customers' things stand, in world units (the counter runs across the lower
// middle; customers stand on the pavement behind it).
struct CustomerLayout {
  static constexpr std::array<float, 3> kSpotX = {-3.6f, 0.0f, 3.6f};  // one per counter slot
  static constexpr float kCustomerY = 0.42f;      // centre of a customer standing at a spot
  static constexpr float kCustomerHeight = 1.5f;  // feet on the pavement, hidden by the counter
  static constexpr float kEntryX = 7.4f;          // street entry and exit points, off screen
  static constexpr float kStreetWalkY = 0.68f;    // centre of a street walker
  static constexpr float kWalkerScale = 0.55f;    // walkers are farther away
  static constexpr float kBubbleY = 1.95f;        // centre of an order bubble
};

// The templates of the customer area. The scene keeps them for as long as it lives
// (pools know a template by its address).
struct CustomerTemplates {
  engine::Template<CustomerClass> customer;
  engine::Template<PedestrianClass> pedestrian;
  engine::Template<CoinClass> coin;
  engine::Template<CoinClass> happyCoin;
  engine::Template<CoinClass> idleCoin;
  engine::Template<CoinTextClass> coinText;
  engine::Template<ParticleIcon> angryCustomerIcon;
  // Order entries per episode: take-away dish, bowl dish, drink.
  std::array<std::array<engine::Template<ItemRequest>, 3>, 3> entries;
};

// The customer area's templates as the game builds them; order entries take their
// pictures from the catalog.
std::shared_ptr<CustomerTemplates> MakeCustomerTemplates(const engine::Ref<ItemManager>& catalog);

// Customers, pedestrians, the three stand spots with their counter slots and order
// bubbles, the coin pickups and texts, the coin collector and the icon targets.
void BuildCustomers(engine::Engine& engine, StallScene& scene);

}  // namespace app
