#include "app/stage_cycle.h"

#include "app/scene_assembly.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/yielders.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "stage/stage_manager.h"

namespace app {

void StageCycle::OnEnable() {
  EventManager::onChangeGameSceneEvent.Add<&StageCycle::OnChangeGameScene>(this);
}

void StageCycle::OnDisable() {
  EventManager::onChangeGameSceneEvent.Remove<&StageCycle::OnChangeGameScene>(this);
}

void StageCycle::PlayCurrentStage() {
  StageManager* stage = StageManager::Instance;
  if (stage == nullptr) {
    engine::Log::Warning("stage cycle: no stage manager in the scene, no stage to play");
    return;
  }
  ++_stagesStarted;
  EventManager::PlayStageMethod(stage->_curStage);
}

void StageCycle::OnChangeGameScene(GAME_SCENE scene) {
  if (scene != GAME_SCENE::RESULT && scene != GAME_SCENE::STAGE_SELECTION) return;
  StageManager* stage = StageManager::Instance;
  if (stage == nullptr || stage->IsStageRunning()) return;
  StopAllCoroutines();  // one pending result at a time
  if (scene == GAME_SCENE::STAGE_SELECTION && !_firstStageAsked) {
    _firstStageAsked = true;
    StartCoroutine(PlayFirstStage());
    return;
  }
  if (scene == GAME_SCENE::RESULT) {
    // Opening the result: a win is the reached value at or above the goal, and the
    // difficulty steps (or the rules are kept for a replay) at once.
    const bool win = stage->GetCurPointValue() >= stage->GetGoalValue();
    stage->SelesaiSessionPermainan(win);
    _lastWin = win;
    ++_resultsRecorded;
    StartCoroutine(RecordResult(win));
  } else {
    // Left without a result: nothing is recorded; the same rules decide the next stage.
    StartCoroutine(RecordResult(false));
  }
}

engine::Routine StageCycle::RecordResult(bool win) {
  co_await Yielders::Get(_countUpSeconds);
  // A result left before its count-up ended keeps the stage number and the win count.
  if (win && GameController::CurScene == GAME_SCENE::RESULT) {
    if (StageManager* stage = StageManager::Instance) stage->AddStageProgress(1);
    GameDataManager::UpdateWinCount();
  }
  const float rest = _nextStageDelay - _countUpSeconds;
  if (rest > 0.0f) co_await Yielders::Get(rest);
  StageManager* stage = StageManager::Instance;
  if (stage != nullptr && !stage->IsStageRunning()) PlayCurrentStage();
}

engine::Routine StageCycle::PlayFirstStage() {
  co_await Yielders::Get(_firstStageDelay);
  StageManager* stage = StageManager::Instance;
  if (stage != nullptr && !stage->IsStageRunning()) PlayCurrentStage();
}

void BuildStageCycle(engine::Engine& engine, StallScene& scene) {
  engine::GameObject* go = engine.scene().CreateObject("StageCycle");
  scene.stageCycle = go->AddComponent<StageCycle>();
}

}  // namespace app
