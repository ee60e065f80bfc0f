// The Android back key: one fixed table from the current popup or screen to where the
// key leads.
#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "screens/ui_in_game.h"

// Polls for the Escape key, which is how Android reports its back button, and handles a press in
// one step. An open popup takes the press first, and the screen beneath is considered only when
// there is none. Most screens then change scene directly, while play and pause go through the
// in-stage HUD.
void GameController::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackButtonPressed();
}

void GameController::BackButtonPressed() {
  // Returning here keeps one press from both closing the popup and leaving the screen under it.
  if (_curPopupDialog != POPUP_DIALOG::NONE) {
    ChangePopUpDialog(POPUP_DIALOG::NONE);
    return;
  }
  switch (CurScene) {
    case GAME_SCENE::TITLE_SCREEN:
      AudioManager::Play("sfxButtonBack");
      ChangeScene(GAME_SCENE::EXIT_GAMESCENE);
      break;
    case GAME_SCENE::SHOP:
    case GAME_SCENE::STAGE_CONFIRM:
    case GAME_SCENE::MEDAL_MENU:
    case GAME_SCENE::STORY_MENU:
      AudioManager::Play("sfxButtonBack");
      ChangeScene(GAME_SCENE::STAGE_SELECTION);
      break;
    case GAME_SCENE::ACHIEVEMENT:
    // Once GameDataManager hears of a change away from RESULT, it ends the open stage outcome in
    // LateUpdate.
    case GAME_SCENE::RESULT:
      AudioManager::Play("sfxButtonOK");
      ChangeScene(GAME_SCENE::STAGE_SELECTION);
      break;
    case GAME_SCENE::EPISODE_SELECTION:
      AudioManager::Play("sfxButtonBack");
      ChangeScene(GAME_SCENE::TITLE_SCREEN);
      break;
    case GAME_SCENE::EXIT_GAMESCENE:
      AudioManager::Play("sfxButtonOK");
      // Time scale is global and outlasts a scene change, so it is set to normal speed before the
      // title shows.
      engine::Time::SetTimeScale(1.0f);
      ChangeScene(GAME_SCENE::TITLE_SCREEN);
      break;
    case GAME_SCENE::EXIT_INGAMESCENE:
      AudioManager::Play("sfxButtonBack");
      ChangeScene(GAME_SCENE::PAUSE);
      break;
    case GAME_SCENE::INGAME:
      AudioManager::Play("sfxButtonBack");
      // Without a HUD the scene stays INGAME, though the sound has already played.
      if (UIInGame::Instance) {
        UIInGame::Instance->ButtonPause();
      } else {
        engine::Log::Warning("Back key: no in-stage HUD to pause");
      }
      break;
    case GAME_SCENE::PAUSE:
      AudioManager::Play("sfxButtonOK");
      if (UIInGame::Instance) {
        UIInGame::Instance->ButtonResume();
      } else {
        engine::Log::Warning("Back key: no in-stage HUD to resume");
      }
      break;
    // These screens ignore the key silently. With no default case, compilers that check enum
    // switches can flag a newly added scene.
    case GAME_SCENE::STAGE_SELECTION:
    case GAME_SCENE::REVIEW:
    case GAME_SCENE::LANGUAGE_SELECTION:
    case GAME_SCENE::EVENT_STAGE_SELECT:
      break;
  }
}
