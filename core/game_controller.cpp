#include "core/game_controller.h"

#include "core/event_manager.h"

void GameController::Awake() { Instance.Register(this); }

void GameController::ChangeScene(GAME_SCENE gameScene) {
  _prevScene = _curScene;
  _curScene = gameScene;
  CurScene = gameScene;
  EventManager::ChangeGameSceneMethod(gameScene);
}

void GameController::ChangePopUpDialog(POPUP_DIALOG popupDialog) {
  // HIDE only asks to close what is open; it is never stored.
  if (popupDialog == POPUP_DIALOG::HIDE) popupDialog = POPUP_DIALOG::NONE;
  _prevPopupDialog = _curPopupDialog;
  _curPopupDialog = popupDialog;
  CurPopupDialog = popupDialog;
  EventManager::ChangePopUpDialogMethod(popupDialog);
}
