#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "app/build_customers.h"
#include "app/scene_assembly.h"
#include "core/event_manager.h"
#include "core/game_enums.h"
#include "core/object_pool.h"
#include "engine/engine.h"
#include "engine/template.h"
#include "stage/coin_class.h"
#include "stage/coin_text_class.h"
#include "stage/customer_class.h"
#include "stage/customer_manager.h"
#include "stage/customer_request_manager.h"
#include "stage/customer_slot.h"
#include "stage/food_item_request.h"
#include "stage/item_request.h"
#include "stage/particle_icon.h"
#include "stage/pedestrian_class.h"
#include "stage/stage_manager.h"
#include "tests/support/world.h"

class GameController;

// Records what the hub reports: coins landing, order requests, forget switches,
// end-of-request states and payments.
class HubRecorder : public engine::Component {
 public:
  std::vector<float> coins;
  std::vector<int> requests;
  std::vector<std::pair<int, bool>> forgets;
  std::vector<std::pair<int, CUSTOMER_STATE>> endRequests;
  std::vector<int> pays;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnAddCoin(float v) { coins.push_back(v); }
  void OnRequest(int id) { requests.push_back(id); }
  void OnForget(int id, bool f) { forgets.emplace_back(id, f); }
  void OnEndRequest(int id, CUSTOMER_STATE s) { endRequests.emplace_back(id, s); }
  void OnPay(int id) { pays.push_back(id); }
};

// The stall's managers, stage, customers and kitchen, built by the game's own area builders:
// stage manager, customer spawner, order-entry pools, three counter slots with their
// bubbles and pay coins, two entry points, the coin collector and the icon targets. Nothing
// is placed until a test starts a stage. Times are game seconds after play started unless
// a test says otherwise.
class CustomerStageTest : public ::testing::Test {
 protected:
  static constexpr float kPlayStart = 2.0f;  // the stage intro before play runs

  void SetUp() override;
  void TearDown() override;

  struct StageRules {
    GAME_MODE_VARIETY mode = GAME_MODE_VARIETY::COIN_inf_TIME;
    GAME_PENALTY penalty = GAME_PENALTY::NONE;
    int curStage = 5;
    float coinGoal = 100000.0f;
    int serveGoal = 10;
    std::array<int, 7> toppings{1, 1, 1, 1, 0, 0, 0};
    std::array<int, 7> drinks{1, 1, 0, 0, 0, 0, 0};
  };
  // Starts a stage through the hub with these rules; play runs 2 s later.
  void StartStage(const StageRules& rules);
  void StartStage() { StartStage(StageRules{}); }

  // Runs frames until `seconds` of play have passed (play starts at 0; frames are 1/64 s).
  void RunUntil(double seconds);
  double playTime() const { return static_cast<double>(playFrames_) / 64.0; }
  // Serves what the slot's bubble asks for, the way the counter slot accepts items.
  void ServeDish(int slot);
  void ServeDrink(int slot, int which);  // which: 1, 2, 3
  void ServeWholeOrder(int slot);

  // Taps the slot's payment coin (a real pointer tap); returns the play time of the click.
  double TapCoin(int slot);

  CustomerClass* CustomerIn(int slot) const;
  FoodItemRequest* Bubble(int slot) const { return bubbles_[static_cast<std::size_t>(slot)]; }
  CustomerSlot* Counter(int slot) const { return counters_[static_cast<std::size_t>(slot)]; }

  std::unique_ptr<test::World> world_;
  long playFrames_ = 0;
  GameController* controller_ = nullptr;
  StageManager* stage_ = nullptr;
  CustomerManager* manager_ = nullptr;
  CustomerRequestManager* requests_ = nullptr;
  HubRecorder* hub_ = nullptr;
  std::array<FoodItemRequest*, 3> bubbles_{};
  std::array<CustomerSlot*, 3> counters_{};
  std::array<engine::Transform*, 3> spots_{};
  std::array<engine::Transform*, 2> entries_{};
  engine::Transform* collector_ = nullptr;
  engine::Transform* penaltyTarget_ = nullptr;
  engine::Transform* goalTarget_ = nullptr;
  engine::Transform* eventTarget_ = nullptr;
  engine::Transform* timeTarget_ = nullptr;

  // The scene as the game's assembly built it, and its templates.
  app::StallScene scene_;
  const app::CustomerTemplates& templates() const { return *scene_.customerTemplates; }
};

// A flying icon as the game builds one, for tests that need a single icon.
namespace customer_test {
ParticleIcon* MakeIcon(engine::Scene& scene, PARTICLE_ICON_TYPE type, int endOperation);
}  // namespace customer_test
