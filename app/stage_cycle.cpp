#include "app/stage_cycle.h"

#include "app/scene_assembly.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/yielders.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "stage/stage_manager.h"

namespace app {

void StageCycle::OnEnable() {
  EventManager::onChangeGameSceneEvent.Add<&StageCycle::OnChangeGameScene>(this);
}

void StageCycle::OnDisable() {
  EventManager::onChangeGameSceneEvent.Remove<&StageCycle::OnChangeGameScene>(this);
}

void StageCycle::OnChangeGameScene(GAME_SCENE scene) {
  if (scene != GAME_SCENE::RESULT) return;
  StageManager* stage = StageManager::Instance;
  if (stage == nullptr || stage->IsStageRunning()) return;
  StopAllCoroutines();  // one pending result at a time
  // Opening the result: a win is the reached value at or above the goal, and the
  // difficulty steps (or the rules are kept for a replay) at once.
  const bool win = stage->GetCurPointValue() >= stage->GetGoalValue();
  stage->SelesaiSessionPermainan(win);
  _lastWin = win;
  ++_resultsRecorded;
  StartCoroutine(RecordResult(win));
}

engine::Routine StageCycle::RecordResult(bool win) {
  co_await Yielders::Get(_countUpSeconds);
  // A result left before its count-up ended keeps the stage number and the win count.
  if (win && GameController::CurScene == GAME_SCENE::RESULT) {
    if (StageManager* stage = StageManager::Instance) stage->AddStageProgress(1);
    GameDataManager::UpdateWinCount();
  }
  const float rest = _backToPathDelay - _countUpSeconds;
  if (rest > 0.0f) co_await Yielders::Get(rest);
  if (GameController::CurScene != GAME_SCENE::RESULT) co_return;
  if (GameController* controller = GameController::Instance) {
    controller->ChangeScene(GAME_SCENE::STAGE_SELECTION);
  }
}

void BuildStageCycle(engine::Engine& engine, StallScene& scene) {
  engine::GameObject* go = engine.scene().CreateObject("StageCycle");
  scene.stageCycle = go->AddComponent<StageCycle>();
}

}  // namespace app
