/*
 * Drives a GameController through scene and popup changes and checks three things after each one:
 * the current value, the previous value and the event sent to listeners. The current value lives
 * twice, in a static and in a field of the registered instance, and the two must agree. The
 * fixture creates the controller on a fresh scene and subscribes a recorder, which also looks at
 * the state at the moment an event arrives. A last test writes the state by hand, past the change
 * method, and follows what the next change makes of it.
 */
#include "core/game_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "tests/support/game_statics.h"

namespace {

// Hears both announcements and checks the state is already in place when they arrive.
struct Announcements {
  std::vector<GAME_SCENE> scenes;
  std::vector<POPUP_DIALOG> popups;
  bool stateInPlace = true;
  void OnScene(GAME_SCENE s) {
    scenes.push_back(s);
    // Once false, the flag stays false, so one event that arrives before either copy of the state
    // is updated fails the final check, even if later events are in order.
    stateInPlace =
        stateInPlace && GameController::CurScene == s && GameController::Instance->_curScene == s;
  }
  void OnPopup(POPUP_DIALOG p) {
    popups.push_back(p);
    stateInPlace = stateInPlace && GameController::CurPopupDialog == p &&
                   GameController::Instance->_curPopupDialog == p;
  }
};

class GameControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The statics are cleared before the controller exists, because it registers itself in
    // Instance; clearing afterwards could wipe that registration.
    test::ResetGameStatics();
    controller = engine.scene().CreateObject("GameController")->AddComponent<GameController>();
    EventManager::onChangeGameSceneEvent.Add<&Announcements::OnScene>(&heard);
    EventManager::onChangePopUpDialogEvent.Add<&Announcements::OnPopup>(&heard);
  }
  // The events are static and hold the address of heard, which dies with the fixture, so both
  // listeners have to go here.
  void TearDown() override {
    EventManager::onChangeGameSceneEvent.Remove<&Announcements::OnScene>(&heard);
    EventManager::onChangePopUpDialogEvent.Remove<&Announcements::OnPopup>(&heard);
  }

  engine::Engine engine;
  GameController* controller = nullptr;
  Announcements heard;
};

TEST_F(GameControllerTest, RegistersItselfAndStartsOnTheTitleWithNoPopup) {
  EXPECT_EQ(GameController::Instance, controller);
  EXPECT_EQ(controller->_curScene, GAME_SCENE::TITLE_SCREEN);
  EXPECT_EQ(controller->_prevScene, GAME_SCENE::TITLE_SCREEN);
  EXPECT_EQ(controller->_curPopupDialog, POPUP_DIALOG::NONE);
  EXPECT_EQ(controller->_prevPopupDialog, POPUP_DIALOG::NONE);
}

TEST_F(GameControllerTest, ScenesRecordCurrentAndPreviousAndAnnounceEveryChange) {
  struct Step {
    GAME_SCENE to;
    GAME_SCENE prev;
  } steps[] = {
      {GAME_SCENE::EPISODE_SELECTION, GAME_SCENE::TITLE_SCREEN},
      {GAME_SCENE::STAGE_SELECTION, GAME_SCENE::EPISODE_SELECTION},
      // The same screen again is recorded and announced like any change.
      {GAME_SCENE::STAGE_SELECTION, GAME_SCENE::STAGE_SELECTION},
      {GAME_SCENE::INGAME, GAME_SCENE::STAGE_SELECTION},
  };
  std::vector<GAME_SCENE> announced;
  for (const Step& s : steps) {
    controller->ChangeScene(s.to);
    announced.push_back(s.to);
    EXPECT_EQ(controller->_curScene, s.to);
    EXPECT_EQ(GameController::CurScene, s.to);
    EXPECT_EQ(controller->_prevScene, s.prev);
  }
  EXPECT_EQ(heard.scenes, announced);
  EXPECT_TRUE(heard.stateInPlace);
  EXPECT_TRUE(heard.popups.empty());
}

TEST_F(GameControllerTest, PopupsRecordHideAsNone) {
  struct Step {
    POPUP_DIALOG asked;
    POPUP_DIALOG stored;
    POPUP_DIALOG prev;
  } steps[] = {
      {POPUP_DIALOG::MENU_SETTINGS, POPUP_DIALOG::MENU_SETTINGS, POPUP_DIALOG::NONE},
      {POPUP_DIALOG::HIDE, POPUP_DIALOG::NONE, POPUP_DIALOG::MENU_SETTINGS},
      {POPUP_DIALOG::ADDTIME, POPUP_DIALOG::ADDTIME, POPUP_DIALOG::NONE},
      {POPUP_DIALOG::POPUP_REWARDS, POPUP_DIALOG::POPUP_REWARDS, POPUP_DIALOG::ADDTIME},
      {POPUP_DIALOG::HIDE, POPUP_DIALOG::NONE, POPUP_DIALOG::POPUP_REWARDS},
      {POPUP_DIALOG::HIDE, POPUP_DIALOG::NONE, POPUP_DIALOG::NONE},
  };
  std::vector<POPUP_DIALOG> announced;
  for (const Step& s : steps) {
    controller->ChangePopUpDialog(s.asked);
    // The event carries the stored value, not the requested one: asking for HIDE is heard as NONE.
    // A second HIDE in a row is still announced, with NONE as both current and previous.
    announced.push_back(s.stored);
    EXPECT_EQ(controller->_curPopupDialog, s.stored);
    EXPECT_EQ(GameController::CurPopupDialog, s.stored);
    EXPECT_EQ(controller->_prevPopupDialog, s.prev);
  }
  EXPECT_EQ(heard.popups, announced);
  EXPECT_TRUE(heard.stateInPlace);
  EXPECT_TRUE(heard.scenes.empty());
}

TEST_F(GameControllerTest, PauseWrittenDirectlyBecomesThePreviousScreenOfTheNextChange) {
  controller->ChangeScene(GAME_SCENE::INGAME);
  // The HUD's pause writes the state without announcing it.
  controller->_curScene = GameController::CurScene = GAME_SCENE::PAUSE;
  // The previous screen is taken from the current state at the time of the call, not from the last
  // announced scene, so it is PAUSE here and not INGAME.
  controller->ChangeScene(GAME_SCENE::EXIT_INGAMESCENE);
  EXPECT_EQ(controller->_prevScene, GAME_SCENE::PAUSE);
  EXPECT_EQ(heard.scenes,
            (std::vector<GAME_SCENE>{GAME_SCENE::INGAME, GAME_SCENE::EXIT_INGAMESCENE}));
}

}  // namespace
