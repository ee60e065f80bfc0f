/*
 * Checks for the back key on each update and quits on the key press.
 */
#include "services/back_button_quit.h"

#include "engine/input.h"
#include "platform/quit_plugin.h"

void BackButtonQuit::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Quit();
}

// The plug-in closes the application.
void BackButtonQuit::Quit() { platform::QuitPlugin::Instance().AN_Exit(); }
