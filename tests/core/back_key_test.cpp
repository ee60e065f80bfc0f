// The back key's table, driven through the key itself.
#include <string>
#include <vector>

#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "engine/time.h"
#include "platform/audio_toolkit.h"
#include "screens/ui_in_game.h"
#include "tests/support/game_statics.h"
#include "tests/support/world.h"

namespace {

// One row of the table: the state before a single press and what must hold after it.
struct BackCase {
  // Becomes part of the test's name, so it must be unique in the table and use only letters and
  // digits.
  const char* name;
  GAME_SCENE scene;
  POPUP_DIALOG popup;
  float timeScale;  // before the press
  GAME_SCENE expectedScene;
  POPUP_DIALOG expectedPopup;
  // The ids played, in order, from the press through the frames that follow it. An empty list
  // means that the key must stay silent.
  std::vector<std::string> sounds;
  float expectedTimeScale;
  // True when the scene left behind must be recorded in _prevScene. False covers both a scene that
  // does not change and the pause and resume rows.
  bool sceneAnnounced;
};

class BackKeyTest : public testing::Test {
 protected:
  BackKeyTest() {
    audio().Reset();
    // The world member already exists here, but its objects are created after this reset, so it
    // cannot wipe what they register.
    test::ResetGameStatics();
    controller = world.Create("GameController")->AddComponent<GameController>();
    world.Create("Audio")->AddComponent<AudioManager>();
    hud = world.Create("HUD")->AddComponent<UIInGame>();
    pausePanel = world.Create("PausePanel");
    pausePanel->SetActive(false);
    hud->_gamePause = pausePanel;
    // Start-up work of the new objects runs now, before a test sets its own state through Enter.
    world.StepFrames(1);
  }
  // The time scale is global and the Stage row ends at 0, which would freeze the tests that run
  // afterwards.
  ~BackKeyTest() override { engine::Time::SetTimeScale(1.0f); }

  static platform::AudioToolkit& audio() { return platform::AudioToolkit::Instance(); }

  // Puts the controller in a state without announcing it.
  void Enter(GAME_SCENE scene, POPUP_DIALOG popup) {
    // The state is held twice, in the instance and in statics, and both are written so that they
    // cannot disagree. _prevScene is left alone, so a test can tell whether the key changed it.
    controller->_curScene = scene;
    GameController::CurScene = scene;
    controller->_curPopupDialog = popup;
    GameController::CurPopupDialog = popup;
  }

  std::vector<std::string> PlayedSounds() const {
    std::vector<std::string> ids;
    for (const auto& e : audio().events()) {
      // Other event kinds are skipped, so the tables list started sounds only.
      if (e.kind == platform::AudioToolkit::EventKind::Play) ids.push_back(e.id);
    }
    return ids;
  }

  test::World world;
  GameController* controller = nullptr;
  UIInGame* hud = nullptr;
  engine::GameObject* pausePanel = nullptr;
};

// The parameter is added in a derived class so that BackKeyTest also serves plain tests that run
// once.
class BackKeyTableTest : public BackKeyTest, public testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTableTest, OnePressStepsBackByTheTable) {
  const BackCase& c = GetParam();
  Enter(c.scene, c.popup);
  // Pause and confirmation rows start frozen at 0, so the row shows whether the press releases the
  // time or keeps it stopped.
  engine::Time::SetTimeScale(c.timeScale);
  const GAME_SCENE before = controller->_prevScene;

  world.PressKey(engine::KeyCode::Escape);
  // Handling the press twice would show in the result: the Stage row would go to PAUSE and
  // straight back to INGAME.
  world.StepFrames(10);  // a long press is one key-down: handled once

  EXPECT_EQ(GameController::CurScene, c.expectedScene);
  EXPECT_EQ(controller->_curScene, c.expectedScene);
  EXPECT_EQ(controller->_curPopupDialog, c.expectedPopup);
  EXPECT_EQ(PlayedSounds(), c.sounds);
  EXPECT_EQ(engine::Time::timeScale(), c.expectedTimeScale);
  // Pause and resume set the screen directly: the previous screen stays as it was.
  EXPECT_EQ(controller->_prevScene, c.sceneAnnounced ? c.scene : before);
}

using S = GAME_SCENE;
using P = POPUP_DIALOG;
// The two single-sound results that rows share. Rows with two sounds spell out their list.
const std::vector<std::string> kBack{"sfxButtonBack"};
const std::vector<std::string> kOk{"sfxButtonOK"};

// An open popup takes the press before the scene does: PopupOverStage closes ADDTIME and stays in
// INGAME at scale 1, while Stage, with no popup, goes to PAUSE at 0. The two confirmations differ
// in the same way: quitting returns to the title and restores 1, but leaving a stage returns to
// PAUSE and keeps 0. StageSelection, Review, LanguageSelection and EventStageSelect ignore the
// key.
INSTANTIATE_TEST_SUITE_P(
    Table, BackKeyTableTest,
    testing::Values(
        BackCase{"PopupOverStage", S::INGAME, P::ADDTIME, 1, S::INGAME, P::NONE, {}, 1, false},
        BackCase{"PopupOverSelection",
                 S::STAGE_SELECTION,
                 P::MENU_SETTINGS,
                 1,
                 S::STAGE_SELECTION,
                 P::NONE,
                 {},
                 1,
                 false},
        BackCase{"Title", S::TITLE_SCREEN, P::NONE, 1, S::EXIT_GAMESCENE, P::NONE, kBack, 1, true},
        BackCase{"Shop", S::SHOP, P::NONE, 1, S::STAGE_SELECTION, P::NONE, kBack, 1, true},
        BackCase{"StageConfirm", S::STAGE_CONFIRM, P::NONE, 1, S::STAGE_SELECTION, P::NONE, kBack,
                 1, true},
        BackCase{"MedalMenu", S::MEDAL_MENU, P::NONE, 1, S::STAGE_SELECTION, P::NONE, kBack, 1,
                 true},
        BackCase{"StoryMenu", S::STORY_MENU, P::NONE, 1, S::STAGE_SELECTION, P::NONE, kBack, 1,
                 true},
        BackCase{"Achievement", S::ACHIEVEMENT, P::NONE, 1, S::STAGE_SELECTION, P::NONE, kOk, 1,
                 true},
        BackCase{"Result", S::RESULT, P::NONE, 1, S::STAGE_SELECTION, P::NONE, kOk, 1, true},
        BackCase{"EpisodeSelection", S::EPISODE_SELECTION, P::NONE, 1, S::TITLE_SCREEN, P::NONE,
                 kBack, 1, true},
        BackCase{"QuitConfirmation", S::EXIT_GAMESCENE, P::NONE, 0, S::TITLE_SCREEN, P::NONE, kOk,
                 1, true},
        BackCase{"LeaveStageConfirmation", S::EXIT_INGAMESCENE, P::NONE, 0, S::PAUSE, P::NONE,
                 kBack, 0, true},
        BackCase{"Stage",
                 S::INGAME,
                 P::NONE,
                 1,
                 S::PAUSE,
                 P::NONE,
                 {"sfxButtonBack", "sfxButtonOK"},
                 0,
                 false},
        BackCase{"Paused",
                 S::PAUSE,
                 P::NONE,
                 0,
                 S::INGAME,
                 P::NONE,
                 {"sfxButtonOK", "sfxButtonOK"},
                 1,
                 false},
        BackCase{"StageSelection",
                 S::STAGE_SELECTION,
                 P::NONE,
                 1,
                 S::STAGE_SELECTION,
                 P::NONE,
                 {},
                 1,
                 false},
        BackCase{"Review", S::REVIEW, P::NONE, 1, S::REVIEW, P::NONE, {}, 1, false},
        BackCase{"LanguageSelection",
                 S::LANGUAGE_SELECTION,
                 P::NONE,
                 1,
                 S::LANGUAGE_SELECTION,
                 P::NONE,
                 {},
                 1,
                 false},
        BackCase{"EventStageSelect",
                 S::EVENT_STAGE_SELECT,
                 P::NONE,
                 1,
                 S::EVENT_STAGE_SELECT,
                 P::NONE,
                 {},
                 1,
                 false}),
    [](const testing::TestParamInfo<BackCase>& info) { return info.param.name; });

TEST_F(BackKeyTest, BackTwiceInAStagePausesThenResumes) {
  Enter(GAME_SCENE::INGAME, POPUP_DIALOG::NONE);
  // The checks follow with no extra frame, so PressKey itself must run the handling.
  world.PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::PAUSE);
  EXPECT_TRUE(pausePanel->activeSelf());
  // Unlike the table's Paused row, this press starts from the state the first one really left,
  // including the visible panel.
  world.PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
  EXPECT_FALSE(pausePanel->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
