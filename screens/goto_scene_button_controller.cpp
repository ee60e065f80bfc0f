/*
 * Answers a press with a warning that names the scene, and loads nothing.
 */
#include "screens/goto_scene_button_controller.h"

#include "engine/log.h"

void GotoSceneButtonController::OnButtonPressed() {
  engine::Log::Warning("GotoSceneButtonController: the game runs in one scene; \"" + GotoSceneName +
                       "\" is not loaded");
}
