#pragma once

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class Engine;
}  // namespace engine

namespace app {

struct StallScene;

// Until the result screen exists, a stage that reaches its result has the outcome recorded
// as the result screen records it (the difficulty step when the result opens; the stage
// number and the win count when its count-up would end), and the game then goes back to
// the stage path, where the next stage is chosen.
class StageCycle : public engine::Component {
 public:
  // When the result screen's show animation and count-up would have ended.
  float _countUpSeconds = 1.0f;
  // From the result to the stage path.
  float _backToPathDelay = 2.5f;

  int resultsRecorded() const { return _resultsRecorded; }
  // The outcome of the last recorded result.
  bool lastWin() const { return _lastWin; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChangeGameScene(GAME_SCENE scene);
  engine::Routine RecordResult(bool win);

  int _resultsRecorded = 0;
  bool _lastWin = false;
};

// Puts the stage cycle in the scene.
void BuildStageCycle(engine::Engine& engine, StallScene& scene);

}  // namespace app
