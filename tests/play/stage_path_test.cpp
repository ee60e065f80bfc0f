// The stage path and the stage confirm in the assembled game, used by pointer: which six
// stages the path shows, what the confirm shows for a stage, and how Start starts it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene_assembly.h"
#include "core/event_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/number_format.h"
#include "core/stage_data_class.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"
#include "platform/audio_toolkit.h"
#include "screens/stage_button.h"
#include "screens/stage_page.h"
#include "screens/ui_episode_selection.h"
#include "screens/ui_stage_confirm.h"
#include "stage/stage_manager.h"
#include "tests/play/stall_world.h"

namespace {

// Drives the stage path and the confirm through a whole game scene and compares what they show
// with tables of expected values. StagePath builds a fresh StallWorld for each test and hooks a
// PlayRequests counter to the play event. Tests set the static episode and the manager's _curStage
// first, then change scene, because the screens are read after that change. Time passes only when
// a test steps the world, so delays such as the quarter second after Start can be checked exactly.
// PathShows turns the live buttons into plain labels and an index that can be compared.
StageManager& Stage() { return *StageManager::Instance; }

// Counts the play-stage requests (what Start raises).
struct PlayRequests {
  int count = 0;
  int lastStage = -1;
  void OnPlayStage(int stage) {
    ++count;
    lastStage = stage;
  }
};

class StagePath : public ::testing::Test {
 protected:
  // The StallWorld constructor resets the game's statics and builds the scene, so the listener is
  // added only once that is done. The fixed seed keeps runs alike.
  void SetUp() override {
    stall = std::make_unique<play::StallWorld>(5);
    world().StepFrames(2);
    EventManager::onPlayStageEvent.Add<&PlayRequests::OnPlayStage>(&requests);
  }
  // The event is static and outlives the fixture, so the listener goes first; otherwise the event
  // would keep a pointer to a destroyed requests member.
  void TearDown() override {
    EventManager::onPlayStageEvent.Remove<&PlayRequests::OnPlayStage>(&requests);
    stall.reset();
  }

  test::World& world() { return stall->world(); }
  app::StallScene& scene() { return stall->scene(); }
  GameController& controller() { return *GameController::Instance; }

  // The path for episode e around stage number s.
  void ShowPath(int e, int s) {
    GameController::EpisodeSelectId = e;
    Stage()._curStage = s;
    controller().ChangeScene(GAME_SCENE::STAGE_SELECTION);
    world().StepFrames(2);  // the old buttons go at the end of the frame
  }
  struct Shown {
    std::vector<std::string> labels;
    int current = -1;  // place of the one pressable button
  };
  // Reads the path's children in order, so a label's position in the list is the button's place on
  // the path. With labels 48 to 53 and stage 50 pressable, current is 2.
  Shown PathShows() {
    Shown shown;
    const engine::Transform& path = scene().stagePath->transform();
    for (int i = 0; i < path.childCount(); ++i) {
      const engine::GameObject& child = path.GetChild(i)->gameObject();
      // Buttons of the previous path stay children until the frame ends; counting them would add
      // stale labels and perhaps a second pressable button.
      if (child.destroyPending()) continue;
      const auto* button = child.GetComponent<StageButton>();
      shown.labels.push_back(button->_tStage->text);
      if (child.GetComponent<engine::Button>()->interactable) {
        // Checked before current is set, so a second pressable button finds a value other than -1
        // and fails.
        EXPECT_EQ(shown.current, -1) << "one pressable button";
        shown.current = static_cast<int>(shown.labels.size()) - 1;
        EXPECT_TRUE(button->ArrowCurrentStage->activeSelf());
        EXPECT_EQ(button->_buttonImage->sprite, "catalog/stage_current");
      } else {
        EXPECT_FALSE(button->ArrowCurrentStage->activeSelf());
      }
    }
    return shown;
  }
  // An unset reference reads as empty text, so a missing field shows up as a failed comparison and
  // not a crash.
  std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : std::string(); }
  int StarsShown() {
    int n = 0;
    for (const auto& star : scene().stageConfirm->_stars) n += star->activeSelf() ? 1 : 0;
    return n;
  }

  std::unique_ptr<play::StallWorld> stall;
  PlayRequests requests;
};

// Builds the six consecutive labels expected from a first one: Labels(95) gives "95" to "100".
std::vector<std::string> Labels(int from) {
  std::vector<std::string> labels;
  for (int i = 0; i < 6; ++i) labels.push_back(std::to_string(from + i));
  return labels;
}

// Labels restart at 1 in each episode, so stage 104 of the second episode counts as 4. Stages 1 to
// 3 stand first in their window; from 4 on the window starts two earlier, but no later than 95.
// Stage 50 gives 48 with the current one at place 2; stage 99 would give 97, is held at 95, and so
// sits at place 4.
TEST_F(StagePath, ShowsSixStagesAroundTheCurrentOneWithinItsEpisode) {
  const struct {
    int episode;
    int stage;  // 1-based, over both episodes
    int firstLabel;
    int current;
  } cases[] = {
      {0, 1, 1, 0},
      {0, 2, 2, 0},
      {0, 3, 3, 0},
      {0, 4, 2, 2},
      {0, 50, 48, 2},
      // The last six of an episode: the window stops at its end.
      {0, 99, 95, 4},
      {0, 100, 95, 5},
      {1, 101, 1, 0},
      {1, 104, 2, 2},
      {1, 200, 95, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "episode " << c.episode << ", stage " << c.stage);
    ShowPath(c.episode, c.stage);
    const Shown shown = PathShows();
    EXPECT_EQ(shown.labels, Labels(c.firstLabel));
    EXPECT_EQ(shown.current, c.current);
  }
}

TEST_F(StagePath, APressOpensTheConfirmOfTheSameStageAndBackChangesNothing) {
  for (int s : {1, 4, 100}) {
    SCOPED_TRACE(::testing::Message() << "stage " << s);
    ShowPath(0, s);
    const Shown before = PathShows();
    // The second round catches a number that drifts a little each time the confirm is opened and
    // closed.
    for (int round = 0; round < 2; ++round) {
      world().Tap(stall->CurrentStageButton());
      EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_CONFIRM);
      EXPECT_EQ(Stage()._curStage, s) << "the press keeps the number";
      EXPECT_EQ(Text(scene().stageConfirm->_tStage), "STAGE " + std::to_string(s));
      world().Step(0.5);
      world().Tap(scene().confirmBackButton.Get());
      world().StepFrames(2);
      EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);
      EXPECT_EQ(Stage()._curStage, s);
      const Shown after = PathShows();
      EXPECT_EQ(after.labels, before.labels);
      EXPECT_EQ(after.current, before.current);
    }
  }
  // Opening the confirm and going back must not count as a start, over all the rounds above.
  EXPECT_EQ(requests.count, 0);
}

TEST_F(StagePath, TheConfirmShowsTheStagesRowAndRecord) {
  const GameContentManager& content = *GameContentManager::Instance;
  GameDataManager& data = *GameDataManager::Instance;
  // The row is the stage number minus one, over both episodes: stage 105 uses row 104 but is
  // labelled 5. Episode 2 shows the number unchanged and writes "Stage" in lower case. Stage 250
  // in episode 1 is labelled 150 and has no row.
  const struct {
    int episode;
    int stage;
    int starsStored;
    const char* label;
    int row;  // -1: no row or record
    int starsShown;
  } cases[] = {
      {0, 7, 0, "STAGE 7", 6, 0},      {1, 105, 3, "STAGE 5", 104, 3}, {2, 7, 2, "Stage 7", 6, 2},
      {0, 12, 5, "STAGE 12", 11, 3},  // more than three stars shows three
      {0, 13, -2, "STAGE 13", 12, 0},  {0, 0, 0, "STAGE 0", -1, 0},  // nothing to show: dashes
      {1, 250, 0, "STAGE 150", -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "episode " << c.episode << ", stage " << c.stage);
    // Stages 0 and 250 have no record, so nothing is stored for them; indexing with -1 would run
    // far outside the list.
    if (c.row >= 0)
      data._stageSaveDataList[static_cast<std::size_t>(c.row)]._starCount = c.starsStored;
    GameController::EpisodeSelectId = c.episode;
    Stage()._curStage = c.stage;
    controller().ChangeScene(GAME_SCENE::STAGE_CONFIRM);
    const UIStageConfirm& confirm = *scene().stageConfirm;
    EXPECT_EQ(Text(confirm._tStage), c.label);
    if (c.row < 0) {
      for (const auto* t : {&confirm._tTarget, &confirm._tTarget1, &confirm._tTarget2,
                            &confirm._tTarget3, &confirm._tReward}) {
        EXPECT_EQ(Text(*t), "-");
      }
    } else {
      const StageDataClass& row = content._items[static_cast<std::size_t>(c.row)];
      EXPECT_EQ(Text(confirm._tTarget1), NumberFormat::N0(row._star1));
      EXPECT_EQ(Text(confirm._tTarget2), NumberFormat::N0(row._star2));
      EXPECT_EQ(Text(confirm._tTarget3), NumberFormat::N0(row._star3));
      // The main target repeats the three-star score, not the first one.
      EXPECT_EQ(Text(confirm._tTarget), NumberFormat::N0(row._star3));
      EXPECT_EQ(Text(confirm._tReward), NumberFormat::N0(row._gold_reward));
    }
    // The stored count is held between 0 and 3 on screen: 5 shows three stars and -2 shows none.
    EXPECT_EQ(StarsShown(), c.starsShown);
  }
}

TEST_F(StagePath, StartRaisesThePlayRequestOnceAQuarterSecondLaterUnlessTheConfirmWasLeft) {
  ShowPath(0, 1);
  world().Tap(stall->CurrentStageButton());
  world().Step(0.5);
  // Two presses within a quarter of a second: one request, after the quarter.
  world().Tap(scene().confirmStartButton.Get());
  world().Tap(scene().confirmStartButton.Get());
  // Still zero straight after both presses, which shows that the request waits for the delay and
  // isn't raised by the press itself.
  EXPECT_EQ(requests.count, 0);
  world().Step(0.25);
  EXPECT_EQ(requests.count, 1);
  EXPECT_EQ(requests.lastStage, 1);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
  // Ends the running stage so that the second half starts idle and the last check of
  // IsStageRunning means something.
  Stage().ExitIngame();

  // Back (here the back key) within the quarter: no stage starts behind the player.
  ShowPath(0, 1);
  world().Tap(stall->CurrentStageButton());
  world().Step(0.5);
  world().Tap(scene().confirmStartButton.Get());
  world().PressKey(engine::KeyCode::Escape);
  world().Step(0.5);
  // The count is still 1 from the first half; a delayed start that survived the back key would
  // make it 2.
  EXPECT_EQ(requests.count, 1);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);
  EXPECT_FALSE(Stage().IsStageRunning());
}

TEST_F(StagePath, AStageWithoutARowStillStarts) {
  engine::LogCapture log;
  // Goes straight to the confirm, since stage 250 lies past the last stage the path shows, and
  // presses Start there.
  Stage()._curStage = 250;
  controller().ChangeScene(GAME_SCENE::STAGE_CONFIRM);
  world().Step(0.5);
  world().Tap(scene().confirmStartButton.Get());
  world().Step(0.5);
  EXPECT_EQ(requests.count, 1);
  EXPECT_TRUE(Stage().IsStageRunning());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no stage table row for stage 250"));
}

TEST_F(StagePath, ChoosingAnEpisodeStartsItsPathAfterTheLastStageUnlocked) {
  GameDataManager& data = *GameDataManager::Instance;
  data.UnlockEpisode(1);
  UIEpisodeSelection& episodes = *UIEpisodeSelection::Instance;
  episodes.SelectEpisode(0);
  EXPECT_EQ(Stage()._curStage, 1) << "a fresh first episode";
  episodes.SelectEpisode(1);
  EXPECT_EQ(Stage()._curStage, 101) << "a fresh second episode";
  // Records count from zero, so records 1 to 3 belong to stages 2 to 4. Unlocking them makes 4 the
  // furthest stage open, which is the one the episode then selects.
  for (int i = 1; i <= 3; ++i) {  // three stages won: records 1 to 3 unlocked
    data._stageSaveDataList[static_cast<std::size_t>(i)]._isUnlocked = true;
    data.SaveStageGameData(i);
  }
  episodes.SelectEpisode(0);
  EXPECT_EQ(Stage()._curStage, 4);
  // With everything unlocked, each episode selects its own last stage: 100 for the first and 200
  // for the second, not 200 for both.
  data.CitActive();  // every stage unlocked
  episodes.SelectEpisode(0);
  EXPECT_EQ(Stage()._curStage, 100);
  episodes.SelectEpisode(1);
  EXPECT_EQ(Stage()._curStage, 200);
  world().StepFrames(2);
  // Stage 200 is the hundredth of its episode, so the path shows the last window, 95 to 100.
  EXPECT_EQ(PathShows().labels, Labels(95));
}

TEST_F(StagePath, TheMapsPageColoursTheMapAndTheStallsSky) {
  const std::vector<std::string>& sprites = Stage()._backgroundSprite;
  // Stops the test before the list is indexed below, where the highest place used is 6.
  ASSERT_GE(sprites.size(), 10u);
  engine::Image* map = scene().stagePage->background.Get();
  engine::Image* sky = scene().stallBackground.Get();
  ShowPath(0, 1);
  EXPECT_EQ(map->sprite, sprites[0]);
  EXPECT_EQ(sky->sprite, sprites[0]);
  // Clears the play counts so that the sound checked below can come only from this page turn.
  platform::AudioToolkit::Instance().Reset();
  world().Tap(scene().nextPageButton.Get());
  world().Step(0.6);  // the page turns, then settles
  EXPECT_EQ(map->sprite, sprites[1]);
  EXPECT_EQ(sky->sprite, sprites[1]);
  EXPECT_EQ(platform::AudioToolkit::Instance().PlayCount("sfxIngameReturnItem"), 1u);
  // The second episode has pictures of its own; the event episode keeps what it shows.
  GameController::EpisodeSelectId = 1;
  // The second episode's pictures start five places further on: page 1 shows picture 1 in the
  // first episode and picture 6 here.
  scene().stagePage->ChangePage(1);
  EXPECT_EQ(sky->sprite, sprites[6]);
  GameController::EpisodeSelectId = 2;
  // Page 3 differs from the page shown before, so an unchanged sky proves that the event episode
  // left it alone.
  scene().stagePage->ChangePage(3);
  EXPECT_EQ(sky->sprite, sprites[6]);
}

}  // namespace
