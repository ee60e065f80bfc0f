/*
 * Carries out the two answers of the quit dialog: both first set the time scale back to 1, then
 * ExitGame leaves through the quit plug-in and ResumeGame returns to the title scene.
 */
#include "screens/ui_exit_screen.h"

#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "engine/log.h"
#include "engine/time.h"
#include "platform/quit_plugin.h"

void UIExitScreen::ExitGame() {
  engine::Time::SetTimeScale(1.0f);
  AudioManager::Play("sfxButtonBack");
  Quit();
}

void UIExitScreen::Quit() { platform::QuitPlugin::Instance().AN_Exit(); }

void UIExitScreen::ResumeGame() {
  engine::Time::SetTimeScale(1.0f);
  AudioManager::Play("sfxButtonOK");
  if (GameController* controller = GameController::Instance) {
    controller->ChangeScene(GAME_SCENE::TITLE_SCREEN);
  } else {
    engine::Log::Warning("UIExitScreen: no screen state to go back to the title with");
  }
}
