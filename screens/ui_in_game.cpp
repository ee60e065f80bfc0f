#include "screens/ui_in_game.h"

#include <cstddef>
#include <string>

#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "engine/log.h"
#include "engine/time.h"

namespace {

void SetSceneDirectly(GAME_SCENE scene) {
  if (GameController::Instance) GameController::Instance->_curScene = scene;
  GameController::CurScene = scene;
}

}  // namespace

void UIInGame::Awake() { Instance.Register(this); }

void UIInGame::ButtonPause() {
  engine::Time::SetTimeScale(0.0f);
  AudioManager::Play("sfxButtonOK");
  SetSceneDirectly(GAME_SCENE::PAUSE);
  if (engine::GameObject* panel = _gamePause.Get()) panel->SetActive(true);
}

void UIInGame::ButtonResume() {
  engine::Time::SetTimeScale(1.0f);
  AudioManager::Play("sfxButtonOK");
  SetSceneDirectly(GAME_SCENE::INGAME);
  if (engine::GameObject* panel = _gamePause.Get()) panel->SetActive(false);
}

void UIInGame::SetupInGameSet(int gamesetId) {
  for (const auto* sets : {&_IngameSets, &_IngameFrameSets}) {
    for (const engine::Ref<engine::GameObject>& set : *sets) {
      if (engine::GameObject* go = set.Get()) go->SetActive(false);
    }
  }
  for (const auto* sets : {&_IngameFrameSets, &_IngameSets}) {
    if (sets->empty()) continue;  // the scene has no looks per episode
    if (gamesetId < 0 || static_cast<std::size_t>(gamesetId) >= sets->size()) {
      engine::Log::Warning("UIInGame: no stall set " + std::to_string(gamesetId));
      continue;
    }
    if (engine::GameObject* go = (*sets)[static_cast<std::size_t>(gamesetId)].Get()) {
      go->SetActive(true);
    }
  }
}
