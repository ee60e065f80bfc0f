#pragma once

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class Engine;
}  // namespace engine

namespace app {

struct StallScene;

// Until the stage selection and result screens exist, the game goes straight from one
// stage to the next: the first time the stage selection opens (Play on the title) the
// current stage is asked for through the hub's play-stage event, as the stage confirm's
// start button asks for it, and each time a stage reaches its result the outcome is
// recorded as the result screen records it (the difficulty step when the result opens;
// the stage number and the win count when its count-up would end) before the next stage
// starts. A stage left without a result (the pause menu's exit) is followed by the next
// one too.
class StageCycle : public engine::Component {
 public:
  // From the first stage selection to the first stage (the confirm's start delay).
  float _firstStageDelay = 0.25f;
  // When the result screen's show animation and count-up would have ended.
  float _countUpSeconds = 1.0f;
  // From the result to the start of the next stage.
  float _nextStageDelay = 2.5f;

  int stagesStarted() const { return _stagesStarted; }
  int resultsRecorded() const { return _resultsRecorded; }
  // The outcome of the last recorded result.
  bool lastWin() const { return _lastWin; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChangeGameScene(GAME_SCENE scene);
  void PlayCurrentStage();
  engine::Routine RecordResult(bool win);
  engine::Routine PlayFirstStage();

  bool _firstStageAsked = false;
  int _stagesStarted = 0;
  int _resultsRecorded = 0;
  bool _lastWin = false;
};

// Puts the stage cycle in the scene.
void BuildStageCycle(engine::Engine& engine, StallScene& scene);

}  // namespace app
