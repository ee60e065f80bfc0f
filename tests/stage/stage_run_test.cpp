// A stage from the play request to its end, headless, in every goal kind and penalty rule.
#include <cmath>
#include <string>

#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/image.h"
#include "engine/text.h"
#include "screens/ui_in_game.h"
#include "stage/stage_manager.h"
#include "stage/stage_rules.h"
#include "tests/stage/stage_scene.h"

namespace {

// One pairing of goal kind and penalty rule. Each test below runs for each pairing and works out
// from it what to expect.
struct RunCase {
  GAME_MODE_VARIETY mode;
  GAME_PENALTY penalty;
};

// Joins the names of mode and penalty into the test's suffix, so a failure shows its pairing. The
// result has to be unique and may hold only letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<RunCase>& info) {
  return std::string(StageRules::NameOf(info.param.mode)) + "_" +
         std::string(StageRules::NameOf(info.param.penalty));
}

// Writes the rules into the store as those of a lost stage, so a start replays exactly them and
// the tests don't depend on the random draw.
class StageRunTest : public test::StageSceneTest, public testing::WithParamInterface<RunCase> {
 protected:
  // The smallest amounts the EASY draw gives.
  static constexpr float kTimeLimit = 150.0f;
  static constexpr float kCoinGoal = 15000.0f;
  static constexpr int kServeGoal = 3;
  // Not 0, so that coins banked into the first entry by mistake can be told apart from a correct
  // bank.
  static constexpr int kEpisode = 1;

  // Runs after the base fixture has emptied the store and before any stage starts. The amounts
  // must stay within what EASY draws: the reader refuses others and draws fresh rules, and the
  // test would then play a different stage.
  StageRunTest() {
    GameController::EpisodeSelectId = kEpisode;
    test::StoredRules rules;
    rules.variety = "EASY";
    rules.mode = std::string(StageRules::NameOf(GetParam().mode));
    rules.penalty = std::string(StageRules::NameOf(GetParam().penalty));
    rules.time = kTimeLimit;
    rules.maxGoal = kCoinGoal;
    rules.servedGoal = kServeGoal;
    StoreRulesForReplay(rules);
  }

  bool timed() const { return StageRules::IsTimed(GetParam().mode); }
  bool coinGoal() const { return StageRules::IsCoinGoal(GetParam().mode); }
  float wallet() const { return GameDataManager::CoinCollected[kEpisode]; }

  // Brings the stage to its goal the way play does: coins land, customers pay.
  void ReachGoal() {
    // Two coins add up to exactly 15000, so a goal that is just equalled has to count. The served
    // count is set as well, which lets one helper meet the goal of each mode. Nothing here ends
    // the stage; the tests call the goal check themselves.
    EventManager::AddCoinMethod(9000.0f);
    EventManager::AddCoinMethod(6000.0f);
    stage->_customerServed = kServeGoal;
  }
};

TEST_P(StageRunTest, StartsIntoTheIntroAndPlaysTwoSecondsLater) {
  RequestStage();
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
  EXPECT_EQ(hub.gameStarts, 1);
  EXPECT_FALSE(StageManager::GamePlayStart);
  EXPECT_EQ(stage->CurRandomGameModeVariety, GetParam().mode);
  EXPECT_EQ(stage->CurRandomGamePenalty, GetParam().penalty);
  EXPECT_EQ(ingameGoalIcon->sprite, coinGoal() ? "icon_goal_coin" : "icon_goal_serve");
  EXPECT_EQ(difficultyText->text, "MUDAH");
  const bool penaltyShown = GetParam().penalty != GAME_PENALTY::NONE;
  // Without a penalty rule the icon is hidden, and its sprite is then of no interest.
  EXPECT_EQ(ingamePenaltyIcon->gameObject().activeSelf(), penaltyShown);
  if (penaltyShown) {
    EXPECT_EQ(ingamePenaltyIcon->sprite, GetParam().penalty == GAME_PENALTY::RECYCLE_BIN
                                             ? "icon_penalty_bin"
                                             : "icon_penalty_angry");
  }
  EXPECT_EQ(stage->GetGoalValue(), coinGoal() ? kCoinGoal : static_cast<float>(kServeGoal));

  // A frame lasts 1/64 second, so this stops one frame short of the start of play. 1/64 is exact
  // in binary, so the steps add up without rounding error.
  world.Step(StageManager::kPlayStartDelay - 1.0 / 64.0);
  EXPECT_FALSE(StageManager::GamePlayStart);
  EXPECT_EQ(stage->_time, timed() ? kTimeLimit : test::kNoLimit);  // the intro takes no time
  world.StepFrames(1);
  EXPECT_TRUE(StageManager::GamePlayStart);
}

TEST_P(StageRunTest, TimerCountsOnlyWhilePlayingAndNotPaused) {
  PlayStage();
  world.Step(4.0);
  // Exact comparison works because the frame steps are exact: 150 less 4 seconds is 146.
  EXPECT_EQ(stage->_time, timed() ? kTimeLimit - 4.0f : test::kNoLimit);

  hud->ButtonPause();
  // Counted after the pause, so that an event sent while paused shows up as a difference.
  const std::size_t timeEvents = hub.times.size();
  world.Step(5.0);
  EXPECT_EQ(stage->_time, timed() ? kTimeLimit - 4.0f : test::kNoLimit);
  EXPECT_EQ(hub.times.size(), timeEvents);

  hud->ButtonResume();
  world.Step(1.0);
  EXPECT_EQ(stage->_time, timed() ? kTimeLimit - 5.0f : test::kNoLimit);
  // One second is 64 frames. Untimed stages send the event too, so the count is the same in each
  // mode.
  EXPECT_EQ(hub.times.size(), timeEvents + 64);  // one per frame while time remains
}

TEST_P(StageRunTest, TimeRunsOutOnlyInTimedModesAndEndsTheStageOnce) {
  PlayStage();
  EventManager::AddCoinMethod(120.0f);
  // Runs ten seconds past the limit. A stage that ended again on each later frame would show it in
  // the counts below.
  world.Step(kTimeLimit + 10.0);
  // Without a limit the same wait must change nothing: the store stays open and play goes on.
  if (!timed()) {
    EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
    EXPECT_EQ(hub.gameEnds, 0);
    EXPECT_FALSE(StageManager::_storeClose);
    EXPECT_EQ(Plays("sfxFailure"), 0u);
    return;
  }
  EXPECT_TRUE(StageManager::_storeClose);
  EXPECT_TRUE(stage->_isTimesUp);
  EXPECT_EQ(Plays("sfxIngameStoreClose2"), 1u);
  EXPECT_EQ(Plays("sfxFailure"), 1u);
  EXPECT_EQ(failReason->text, "Waktu Habis");
  EXPECT_EQ(failureImage->sprite, "icon_penalty_time");
  EXPECT_EQ(FailureIconsShown(), 1);
  EXPECT_EQ(hub.gameEnds, 1);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::RESULT);
  EXPECT_EQ(wallet(), 120.0f);
  // The last time sent is zero or just below, so the display isn't left with time on it.
  EXPECT_LE(hub.times.back(), 0.0f);

  // Whatever else lands now belongs to a stage that is over.
  stage->TimesUp();
  stage->GameMissionComplete();
  stage->ExitIngame();
  EXPECT_EQ(hub.gameEnds, 1);
  EXPECT_EQ(wallet(), 120.0f);
  EXPECT_EQ(Plays("sfxFailure"), 1u);
}

TEST_P(StageRunTest, ReachingTheGoalWinsAndBanksTheCoinsOnce) {
  PlayStage();
  ReachGoal();
  EXPECT_EQ(stage->GetCurPointValue(), coinGoal() ? kCoinGoal : static_cast<float>(kServeGoal));
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);  // a landing coin tests nothing

  stage->GameMissionComplete();  // the goal test of a freed counter slot
  EXPECT_EQ(Plays("sfxSuccess"), 1u);
  // The text is picked at random from the two the fixture provides, so either is right.
  EXPECT_TRUE(successText->text == "Hebat!" || successText->text == "Mantap!");
  EXPECT_EQ(hub.gameEnds, 1);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::RESULT);
  EXPECT_EQ(wallet(), kCoinGoal);
  // The coins go to the selected episode and not to the first entry.
  EXPECT_EQ(GameDataManager::CoinCollected[0], 0.0f);

  // A second freed slot, a penalty icon landing, a late coin: nothing is banked again.
  stage->GameMissionComplete();
  // These calls must do nothing even when the penalty is the stage's own rule, because the win has
  // already ended it.
  stage->PlayerUseRecycleBin();
  stage->AngryCustomer();
  // Banked by mistake, this coin would raise the wallet from 15000 to 15040.
  EventManager::AddCoinMethod(40.0f);
  EXPECT_EQ(hub.gameEnds, 1);
  EXPECT_EQ(Plays("sfxSuccess"), 1u);
  EXPECT_EQ(Plays("sfxFailure"), 0u);
  EXPECT_EQ(wallet(), kCoinGoal);
}

// Triggers both penalties in turn. With the bin rule the first call ends the stage and the second
// must not end it again; with the angry customer rule the first does nothing and the second ends
// it.
TEST_P(StageRunTest, OnlyTheStagesPenaltyRuleFailsIt) {
  PlayStage();
  const GAME_PENALTY rule = GetParam().penalty;

  stage->PlayerUseRecycleBin();
  EXPECT_EQ(hub.gameEnds, rule == GAME_PENALTY::RECYCLE_BIN ? 1 : 0);
  stage->AngryCustomer();
  EXPECT_EQ(hub.gameEnds, rule == GAME_PENALTY::NONE ? 0 : 1);

  if (rule == GAME_PENALTY::NONE) {
    EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
    EXPECT_EQ(Plays("sfxFailure"), 0u);
    return;
  }
  EXPECT_EQ(Plays("sfxFailure"), 1u);
  EXPECT_EQ(FailureIconsShown(), 1);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::RESULT);
  if (rule == GAME_PENALTY::RECYCLE_BIN) {
    EXPECT_EQ(failReason->text, "Membuang Makanan");
    EXPECT_EQ(failureImage->sprite, "icon_penalty_bin");
  } else {
    EXPECT_EQ(failReason->text, "Pelanggan Kecewa");
    EXPECT_EQ(failureImage->sprite, "icon_penalty_angry");
  }
}

TEST_P(StageRunTest, LeavingThroughThePauseMenuBanksWithoutAResult) {
  PlayStage();
  EventManager::AddCoinMethod(75.0f);
  hud->ButtonPause();
  stage->ExitIngame();  // the pause menu's exit, which then opens the stage selection
  EXPECT_EQ(hub.gameEnds, 1);
  EXPECT_EQ(wallet(), 75.0f);
  // Leaving banks the coins and sends the end event but opens no result, so the scene is still the
  // pause menu.
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::PAUSE);
  EXPECT_EQ(Plays("sfxSuccess") + Plays("sfxFailure"), 0u);

  // Meeting the goal after leaving must not turn the exit into a win, whichever of the two checks
  // is called.
  ReachGoal();
  stage->GameMissionComplete();
  stage->CheckIfGameFinish();
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::PAUSE);
  EXPECT_EQ(wallet(), 75.0f);
  // No outcome was recorded: the next start replays the same rules again.
  EXPECT_EQ(prefs().GetInt("LastProgressStageComplete", -1), 0);
}

TEST_P(StageRunTest, AStageLeftThroughHomeCannotEndFromTheStageSelection) {
  PlayStage();
  EventManager::AddCoinMethod(60.0f);
  // Changing the scene by itself neither ends the stage nor banks anything, so the 60 coins are
  // lost.
  controller->ChangeScene(GAME_SCENE::STAGE_SELECTION);  // the HUD's home button
  ReachGoal();
  stage->GameMissionComplete();  // a slot freed by a routine still running
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);
  EXPECT_EQ(hub.gameEnds, 0);
  EXPECT_EQ(wallet(), 0.0f);

  // The abandoned stage left 15060 coins and 3 served customers in its fields, and a new start has
  // to clear both.
  PlayStage();  // the next stage starts clean
  EXPECT_EQ(stage->_coinCollected, 0.0f);
  EXPECT_EQ(stage->GetCurPointValue(), 0.0f);
}

// Four modes times three penalties make twelve pairings. They are listed by hand, so a new mode or
// penalty has to be added here.
INSTANTIATE_TEST_SUITE_P(
    EveryModeAndPenalty, StageRunTest,
    testing::Values(RunCase{GAME_MODE_VARIETY::COIN_inf_TIME, GAME_PENALTY::NONE},
                    RunCase{GAME_MODE_VARIETY::COIN_inf_TIME, GAME_PENALTY::RECYCLE_BIN},
                    RunCase{GAME_MODE_VARIETY::COIN_inf_TIME, GAME_PENALTY::ANGRY_CUSTOMER},
                    RunCase{GAME_MODE_VARIETY::COIN_limited_TIME, GAME_PENALTY::NONE},
                    RunCase{GAME_MODE_VARIETY::COIN_limited_TIME, GAME_PENALTY::RECYCLE_BIN},
                    RunCase{GAME_MODE_VARIETY::COIN_limited_TIME, GAME_PENALTY::ANGRY_CUSTOMER},
                    RunCase{GAME_MODE_VARIETY::SERVE_inf_TIME, GAME_PENALTY::NONE},
                    RunCase{GAME_MODE_VARIETY::SERVE_inf_TIME, GAME_PENALTY::RECYCLE_BIN},
                    RunCase{GAME_MODE_VARIETY::SERVE_inf_TIME, GAME_PENALTY::ANGRY_CUSTOMER},
                    RunCase{GAME_MODE_VARIETY::SERVE_limited_TIME, GAME_PENALTY::NONE},
                    RunCase{GAME_MODE_VARIETY::SERVE_limited_TIME, GAME_PENALTY::RECYCLE_BIN},
                    RunCase{GAME_MODE_VARIETY::SERVE_limited_TIME, GAME_PENALTY::ANGRY_CUSTOMER}),
    CaseName);

}  // namespace
