#pragma once

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/single_instance.h"

// Screen and popup state. Screens are states of one scene, not scene loads: ChangeScene and
// ChangePopUpDialog record the new value (and the one before it) and announce it on the hub.
class GameController : public engine::Component {
 public:
  // The one controller; set when it is created.
  static inline engine::SingleInstance<GameController> Instance;

  // Shared by the whole game; the start values hold for each run.
  static inline GAME_SCENE CurScene = GAME_SCENE::TITLE_SCREEN;
  static inline POPUP_DIALOG CurPopupDialog = POPUP_DIALOG::NONE;
  // 0 first episode, 1 second episode, 2 event episode.
  static inline int EpisodeSelectId = 0;
  // While set, the stage timer, the customer spawner and customer patience stand still.
  static inline bool _isTutorialMode = false;

  GAME_SCENE _curScene = GAME_SCENE::TITLE_SCREEN;
  GAME_SCENE _prevScene = GAME_SCENE::TITLE_SCREEN;
  POPUP_DIALOG _curPopupDialog = POPUP_DIALOG::NONE;  // what the back key tests
  POPUP_DIALOG _prevPopupDialog = POPUP_DIALOG::NONE;
  bool _isEventStageSelected = false;

  // Records the new screen (the old one becomes the previous) and raises the scene event.
  void ChangeScene(GAME_SCENE gameScene);
  // HIDE is recorded and announced as NONE.
  void ChangePopUpDialog(POPUP_DIALOG popupDialog);

  // ---- Back key -------------------------------------------------------------------------
  // The back-key table and its per-frame key reading are kept apart from the state above;
  // they are defined in game_controller_back_key.cpp.

  // Steps back once by the table: closes an open popup, else acts on the current screen.
  // Also run by the shop's back button.
  void BackButtonPressed();

 protected:
  void Awake() override;
  // Reads the back key once per frame (also at time scale 0).
  void Update() override;
};
