#include "screens/ui_in_game.h"

#include "core/audio_manager.h"
#include "core/game_controller.h"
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
