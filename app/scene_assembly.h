#pragma once

#include <array>
#include <memory>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/transform.h"

class AudioManager;
class CustomerManager;
class CustomerRequestManager;
class CustomerSlot;
class FoodItemRequest;
class GameContentManager;
class GameController;
class GameDataManager;
class ItemManager;
class PlayCloudDataManager;
class View_LocalizationSettings;

namespace engine {
class Engine;
}  // namespace engine

namespace app {

struct CustomerTemplates;

// Everything the scene assembly built, by area. Each area's builder fills its own block.
struct StallScene {
  // Managers (BuildCore).
  engine::Ref<engine::GameObject> managers;
  engine::Ref<GameContentManager> gameContentManager;
  engine::Ref<GameDataManager> gameDataManager;
  engine::Ref<GameController> gameController;
  engine::Ref<AudioManager> audioManager;
  engine::Ref<View_LocalizationSettings> languageSettings;
  engine::Ref<ItemManager> itemManager;
  engine::Ref<PlayCloudDataManager> cloudData;
  engine::Ref<engine::GameObject> dragContainer;

  // Stall background (BuildStallBackground). Draw order is tree order: the backdrop,
  // then the street layer (customers and pedestrians belong under it, so the counter
  // hides their feet), then the stall (awning, posts, counter, worktop; the kitchen's
  // objects go under it after those).
  engine::Ref<engine::GameObject> backdrop;
  engine::Ref<engine::GameObject> streetLayer;
  engine::Ref<engine::GameObject> stall;
  engine::Ref<engine::GameObject> counter;
  engine::Ref<engine::GameObject> worktop;

  // Customers, orders and coins (BuildCustomers). Slot i stands at standSpots[i]; its
  // counter slot object holds the order bubble (the kitchen adds the drop area and coin).
  std::shared_ptr<CustomerTemplates> customerTemplates;
  engine::Ref<CustomerManager> customerManager;
  engine::Ref<CustomerRequestManager> customerRequestManager;
  std::array<engine::Ref<engine::Transform>, 3> standSpots;
  std::array<engine::Ref<CustomerSlot>, 3> counterSlots;
  std::array<engine::Ref<FoodItemRequest>, 3> orderBubbles;
  engine::Ref<engine::Transform> coinCollector;
};

// Builds the whole scene: every area builder in order, inside one build scope, so all
// references are wired before the first Awake runs.
void BuildScene(engine::Engine& engine, StallScene& scene);

}  // namespace app
