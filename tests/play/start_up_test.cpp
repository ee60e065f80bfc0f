// The start of a run as a player sees it: the title with the coin bar, Play locked and then
// leading into the first episode, and the quit dialog over the title.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/scene_assembly.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "engine/animator.h"
#include "engine/time.h"
#include "platform/audio_toolkit.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "platform/quit_plugin.h"
#include "screens/disclaimer_class.h"
#include "screens/ui_menu.h"
#include "screens/ui_title_screen.h"
#include "tests/play/stall_world.h"
#include "tests/support/temp_folder.h"

namespace {

// The toolkit is one process-wide instance, so play counts and the current music outlive a stall.
// Whoever counts sounds has to reset it first, as SetUp does and as the first test does again for
// each of its runs.
platform::AudioToolkit& Audio() { return platform::AudioToolkit::Instance(); }

// Every screen change, in order.
struct Screens {
  std::vector<GAME_SCENE> seen;
  void OnScene(GAME_SCENE scene) { seen.push_back(scene); }
};

// Asks for activity in the whole hierarchy, so a panel that is on but sits under a hidden parent
// counts as hidden. A reference to nothing also reads as not shown.
bool Shown(const engine::Ref<engine::GameObject>& panel) {
  return panel && panel->activeInHierarchy();
}

class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio().Reset();
    // A quit request stays recorded in the shared plug-in, so it is cleared on both sides of a
    // test and can't be taken for the next one's.
    platform::QuitPlugin::Instance().Reset();
    // Hooked up before any stall exists, so a screen change raised while the scene is being
    // assembled is recorded too.
    EventManager::onChangeGameSceneEvent.Add<&Screens::OnScene>(&screens);
  }
  void TearDown() override {
    // The event is static and outlives the fixture; left subscribed, it would later call into a
    // destroyed Screens.
    EventManager::onChangeGameSceneEvent.Remove<&Screens::OnScene>(&screens);
    stall.reset();
    // A test that stops while the quit dialog is open leaves the scale at 0, and the next test's
    // game time would then stand still.
    engine::Time::SetTimeScale(1.0f);
    platform::QuitPlugin::Instance().Reset();
  }

  // A stored count is written through the real preference store, which is then closed so that the
  // stall opens the folder afresh and reads the value from there. Without a count nothing is
  // written, and the stall finds the folder as it is.
  void Start(std::optional<int> storedDisclaimerCount = std::nullopt) {
    if (storedDisclaimerCount) {
      platform::DataFolder::SetCurrent(folder.path());
      platform::PreferenceStore::Instance().SetInt("disclaimerCount", *storedDisclaimerCount);
      platform::PreferenceStore::CloseInstance();
    }
    stall = std::make_unique<play::StallWorld>(1, folder.path());
  }
  app::StallScene& scene() { return stall->scene(); }
  test::World& world() { return stall->world(); }
  void TapPlay() { world().Tap(scene().playButton.Get()); }
  const UITitleScreen& title() { return *scene().titleScreen.Get(); }

  TempFolder folder;
  Screens screens;
  std::unique_ptr<play::StallWorld> stall;
};

TEST_F(StartUp, EveryRunOpensSilentlyOnTheTitleWithTheCoinBar) {
  // All three runs share the fixture's one folder, so the first run has to stay first: the later
  // ones find the files it left, with only the count replaced.
  const struct {
    const char* name;
    std::optional<int> disclaimerCount;
  } runs[] = {{"first run", std::nullopt}, {"agreed before", 1}, {"damaged count", -3}};
  for (const auto& run : runs) {
    Audio().Reset();
    Start(run.disclaimerCount);
    world().StepFrames(2);
    EXPECT_EQ(GameController::CurScene, GAME_SCENE::TITLE_SCREEN) << run.name;
    EXPECT_TRUE(Shown(scene().titlePanel)) << run.name;
    EXPECT_TRUE(Shown(scene().coinBarPanel)) << run.name;
    EXPECT_FALSE(scene().disclaimer->_disclaimer->activeSelf()) << run.name;
    // The first entry spells out std::pair to give the whole braced list its element type. Each
    // entry holds a pointer to a UIMenu member, applied to the live menu below.
    for (const auto& [field, shown] : {std::pair{&UIMenu::_inGame, false},
                                       {&UIMenu::_inGameUI, false},
                                       {&UIMenu::_stageSelect, false},
                                       {&UIMenu::_intro, false},
                                       {&UIMenu::_shop, false}}) {
      EXPECT_EQ(Shown(scene().menu.Get()->*field), shown)
          << run.name << ": " << UIMenu::PanelName(field);
    }
    EXPECT_TRUE(Audio().currentMusic().empty()) << run.name;
    // Complements the check on the current music: a loop that started and stopped again within
    // these frames would still have a play count.
    EXPECT_EQ(Audio().PlayCount("msxStoryMusic") + Audio().PlayCount("mskMenuLoop") +
                  Audio().PlayCount("mskIngameLoop"),
              0u)
        << run.name;
    EXPECT_TRUE(screens.seen.empty()) << run.name << ": no screen change at start";
    // Closes the stores, so that the next pass can write its count into the same folder.
    stall.reset();
  }
}

TEST_F(StartUp, PlayWaitsForItsLockThenOneRoutineOpensTheFirstEpisode) {
  Start();
  world().StepFrames(2);
  TapPlay();
  world().Step(1.0);
  TapPlay();  // still inside the first two seconds
  EXPECT_EQ(Audio().PlayCount("sfxButtonOK"), 0u);
  // True means that Play is locked, not that play has begun: it holds through the first two
  // seconds, and again from an accepted tap until the stage path is open.
  EXPECT_TRUE(title()._isPlay);

  world().Step(1.0);
  ASSERT_FALSE(title()._isPlay);
  // Starts from an episode other than the first, so the 0 expected at the end can only come from
  // Play itself.
  GameController::EpisodeSelectId = 2;
  TapPlay();
  TapPlay();  // a double tap finds Play locked by the first one
  EXPECT_EQ(Audio().PlayCount("sfxButtonOK"), 1u);
  EXPECT_TRUE(title()._anim->IsInState("Play"));

  // Stops a tenth of a second short of the delay and then steps the rest, which pins the screen
  // change to kPlayDelay from both sides.
  world().Step(UITitleScreen::kPlayDelay - 0.1);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::TITLE_SCREEN);
  EXPECT_TRUE(Audio().currentMusic().empty());
  world().Step(0.1);
  // Comparing the whole list also proves that the double tap opened the path once; a second
  // routine would add another entry.
  EXPECT_EQ(screens.seen, (std::vector<GAME_SCENE>{GAME_SCENE::STAGE_SELECTION}));
  EXPECT_EQ(GameController::EpisodeSelectId, 0);
  EXPECT_EQ(Audio().currentMusic(), "mskMenuLoop");
  EXPECT_TRUE(Shown(scene().stageSelectPanel));
  EXPECT_TRUE(Shown(scene().coinBarPanel));
  EXPECT_FALSE(Shown(scene().titlePanel));
  EXPECT_FALSE(title()._isPlay);
}

TEST_F(StartUp, TheQuitDialogStopsTimeAndBothButtonsRestartIt) {
  Start();
  // Takes the title past its two-second lock, so the tap made under the dialog is stopped by the
  // dim and not by the lock.
  world().Step(2.1);
  world().PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::EXIT_GAMESCENE);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(Shown(scene().titlePanel));  // dimmed under the dialog
  const float frozen = engine::Time::time();
  world().StepFrames(32);  // the dialog pops in on real time
  EXPECT_EQ(engine::Time::time(), frozen);
  TapPlay();  // the dim takes it
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::EXIT_GAMESCENE);

  // Back to the title: Play is locked for a second.
  world().Tap(scene().resumeButton.Get());
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::TITLE_SCREEN);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(title()._isPlay);
  world().Step(0.5);
  TapPlay();
  EXPECT_EQ(Audio().PlayCount("sfxButtonOK"), 1u);  // the way back's, not Play's
  world().Step(0.5);
  EXPECT_FALSE(title()._isPlay);

  // Quit: time runs again and the quit plug-in is asked to end the application.
  world().PressKey(engine::KeyCode::Escape);
  world().StepFrames(32);
  world().Tap(scene().quitButton.Get());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(platform::QuitPlugin::Instance().quitRequested());
  EXPECT_EQ(Audio().PlayCount("sfxButtonBack"), 3u);  // two back keys and the quit button
}

}  // namespace
