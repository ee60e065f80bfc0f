#pragma once

#include <array>
#include <vector>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class CustomerSlot;
class FoodItemRequest;
class UITutorial;

namespace engine {
class Engine;
}  // namespace engine

namespace app {

struct StallScene;

// --tutorial: the tutorial's hand teaches the first customer of the first stage. The stage
// waits (tutorial mode) while one customer is called in; once the order shows, the hand
// walks the steps in their order (base food to the bowl, then each of the broth, the soy
// sauce and the chicken the order asks for, the bowl to the customer, the coin), each step
// ending on its stop action; then the tutorial ends and the stage plays on.
class TutorialDemo : public engine::Component {
 public:
  engine::Ref<UITutorial> _tutorial;
  std::array<engine::Ref<CustomerSlot>, 3> _slots;
  std::array<engine::Ref<FoodItemRequest>, 3> _bubbles;
  std::array<engine::Ref<engine::GameObject>, 3> _dropAreas;
  std::array<engine::Ref<engine::GameObject>, 3> _payCoins;

  bool finished() const { return _phase == Phase::Done; }
  int stepsShown() const { return _stepsShown; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class Phase { BeforeStage, Starting, WaitingOrder, Teaching, Done };
  void OnGameStart();
  void OnUpdateAction(ACTION_TYPE action);
  bool PlanLesson();
  void ShowStep();
  void Finish();

  Phase _phase = Phase::BeforeStage;
  int _slot = -1;
  std::vector<void (UITutorial::*)()> _steps;
  std::size_t _step = 0;
  bool _stepDone = false;
  int _stepsShown = 0;
};

// Adds the demonstration to a built scene.
void BuildTutorialDemo(engine::Engine& engine, StallScene& scene);

}  // namespace app
