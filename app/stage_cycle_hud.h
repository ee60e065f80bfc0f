#pragma once

#include <array>
#include <cstddef>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
class Engine;
class Text;
}  // namespace engine

namespace app {

// A small read-out of the running stage until the in-stage HUD is built: time left,
// progress toward the goal, the stage's coins, the stage's rules, and in a timed stage a
// button for extra time. It listens to the
// same hub events the HUD will; a label is rewritten only when what it shows changes.
class StageCycleHud : public engine::Component {
 public:
  engine::Ref<engine::Text> _timeText;
  engine::Ref<engine::Text> _goalText;
  engine::Ref<engine::Text> _coinText;
  engine::Ref<engine::Text> _rulesText;
  // The stations, index = topping slot or drink index: only those the stage puts in play
  // are on (the in-stage HUD's job, done here until it is built).
  std::array<engine::Ref<engine::GameObject>, 7> _toppingObjects;
  std::array<engine::Ref<engine::GameObject>, 7> _drinkObjects;
  // Asks for the extra-time popup; shown in the timed stages only.
  engine::Ref<engine::GameObject> _addTimeButton;

  // "02:31" (seconds rounded up, so 0.2 s left still shows 00:01), "--:--" without a limit.
  static std::size_t FormatTime(float seconds, char* out, std::size_t size);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameStart();
  void OnUpdateUITime(float value);
  void OnUpdateUIGoal(double value, double maxValue);
  void OnUpdateUICoin(double value);

  long long _shownSeconds = -2;  // -1 shows no limit
  double _shownGoal = -1.0;
  double _shownGoalMax = -1.0;
  double _shownCoins = -1.0;
};

struct StallScene;
engine::Ref<StageCycleHud> BuildStageCycleHud(engine::Engine& engine, StallScene& scene);

}  // namespace app
