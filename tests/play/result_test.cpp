// The result screen in the assembled game, used by pointer: what a win and a loss record,
// where Next leads, the double-coin offer, and a result left before its count-up.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/scene_assembly.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/number_format.h"
#include "core/stage_data_class.h"
#include "engine/button.h"
#include "engine/text.h"
#include "platform/ads_sdk.h"
#include "platform/audio_toolkit.h"
#include "platform/link_opener.h"
#include "platform/lives_service.h"
#include "platform/preference_store.h"
#include "screens/stage_button.h"
#include "screens/ui_episode_selection.h"
#include "screens/ui_game_result.h"
#include "screens/ui_pop_up_reward.h"
#include "screens/ui_stage_confirm.h"
#include "screens/ui_stage_event.h"
#include "services/ad_mob_controller.h"
#include "stage/stage_manager.h"
#include "tests/play/stall_world.h"

namespace {

// Drives the result screen through a whole assembled game and checks what each ending leaves
// behind. The fixture plays from the title into a running stage. A test then forces the stage to
// end with chosen coins, lets the count-up run or cuts it short, and presses Next or another
// button. Outcomes are read from singletons, static counters and the preference store, so a test
// notes the value beforehand and compares the difference. Stage numbers count from one while the
// saved records count from zero, so stage s has its record at index s - 1.
StageManager& Stage() { return *StageManager::Instance; }
GameDataManager& Data() { return *GameDataManager::Instance; }

class Result : public ::testing::Test {
 protected:
  // Lives are set to 0 only once the stage is running, so a later count is exactly what the
  // results gave. A failed assertion here skips the test body.
  void SetUp() override {
    platform::AudioToolkit::Instance().Reset();
    stall = std::make_unique<play::StallWorld>(21);
    ASSERT_TRUE(stall->PlayFromTitle());
    stall->Step(2.5);
    platform::LivesService::Instance().SetLives(0);
  }
  void TearDown() override { stall.reset(); }

  app::StallScene& scene() { return stall->scene(); }
  UIGameResult& result() { return *scene().gameResult; }
  // The number must be one that RowOf has a row for, since the pointer is dereferenced at once.
  const StageDataClass& Row(int stage) { return *UIStageConfirm::RowOf(stage); }

  // Ends the running stage (a coin goal of `goal`, `coins` collected) and waits until its
  // result has counted up.
  void EndStage(float coins, float goal, bool countUp = true) {
    // The mode, goal and coins are all overwritten before the stage is ended, so the outcome rests
    // on these arguments and not on what the seed dealt.
    Stage().CurRandomGameModeVariety = GAME_MODE_VARIETY::COIN_inf_TIME;
    Stage()._maxGoal = goal;
    Stage()._coinCollected = coins;
    if (coins >= goal) {
      Stage().GameMissionComplete();
    } else {
      Stage().CheckIfGameFinish();
    }
    ASSERT_EQ(GameController::CurScene, GAME_SCENE::RESULT);
    if (countUp) stall->Step(1.3);
  }
  // The next stage, as the player gets to it, with its number set beforehand.
  void PlayStage(int number) {
    Stage().ExitIngame();
    Stage()._curStage = number;
    GameController::Instance->ChangeScene(GAME_SCENE::STAGE_SELECTION);
    ASSERT_TRUE(stall->StartNextStage());
    stall->Step(2.5);
  }
  // Next, past the double-coin offer when it opens.
  void PressNext() {
    stall->world().Tap(scene().resultNextButton.Get());
    stall->world().StepFrames(2);
    if (GameController::CurScene == GAME_SCENE::RESULT) {
      stall->world().Tap(scene().resultNextButton.Get());
      stall->world().StepFrames(2);
    }
  }

  std::unique_ptr<play::StallWorld> stall;
};

// Each case wins a fresh stage and moves on to the next, so four cases cover four consecutive
// stages and their own rows.
TEST_F(Result, AWinStoresTheRecordTheNextStageTheNumberTheWinAndPaysTheReward) {
  const struct {
    const char* name;
    // Negative values are markers, not amounts: -1 becomes one coin under the first star target,
    // -2 the second target exactly, -3 the third exactly.
    float coins;  // against the row's star targets (the goal is reached every time)
    int stored;   // stars the record held before
    int stars;    // the record's stars after
  } cases[] = {
      {"below the first target", -1.0f, 0, 1},
      {"at the second", -2.0f, 0, 2},
      {"at the third", -3.0f, 1, 3},
      {"fewer than stored", -1.0f, 3, 3},
  };
  int s = Stage()._curStage;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StageDataClass& row = Row(s);
    const float coins = c.coins == -1.0f   ? static_cast<float>(row._star1) - 1.0f
                        : c.coins == -2.0f ? static_cast<float>(row._star2)
                                           : static_cast<float>(row._star3);
    // The old star count must be planted before the stage ends, because the result merges into it.
    // In the last case one star is earned against a stored three, and three must remain.
    Data()._stageSaveDataList[static_cast<std::size_t>(s - 1)]._starCount = c.stored;
    const int wins = GameDataManager::TotalWins;
    const float wallet = GameDataManager::GetTotalGoldCollected();
    // An exact goal is a win.
    EndStage(coins, coins);
    EXPECT_EQ(result()._stats, GAME_STATS::WIN);
    EXPECT_EQ(result()._goldReward, row._gold_reward);
    const StageSaveData& record = Data()._stageSaveDataList[static_cast<std::size_t>(s - 1)];
    EXPECT_EQ(record._starCount, c.stars);
    EXPECT_TRUE(record._isUnlocked);
    EXPECT_GE(record._highScore, static_cast<double>(coins));
    // Index s is the following stage's record, which the win has to unlock.
    EXPECT_TRUE(Data()._stageSaveDataList[static_cast<std::size_t>(s)]._isUnlocked);
    EXPECT_EQ(Stage()._curStage, s + 1);
    EXPECT_EQ(platform::PreferenceStore::Instance().GetInt("StageProgress", 0), s + 1);
    EXPECT_EQ(GameDataManager::TotalWins, wins + 1);
    // The wallet gains the collected coins and the row's reward, once each. The offer's two labels
    // below show that same sum and its double.
    EXPECT_FLOAT_EQ(GameDataManager::GetTotalGoldCollected(),
                    wallet + coins + static_cast<float>(row._gold_reward));
    EXPECT_EQ(result()._tCoinBefore->text, NumberFormat::N0(coins + row._gold_reward));
    EXPECT_EQ(result()._tCoinAfter->text, NumberFormat::N0(2.0f * (coins + row._gold_reward)));
    EXPECT_EQ(result()._tStage->text, "Level " + std::to_string(s));
    EXPECT_FALSE(GameDataManager::StageOutcomeOpen());
    ++s;
    PlayStage(s);
  }
  // Lives started at 0 in SetUp, so 4 means one for each of the four wins.
  EXPECT_EQ(platform::LivesService::Instance().lives(), 4);
}

TEST_F(Result, ALossRecordsOnlyTheReplayAndItsCoinsAtOnce) {
  const int s = Stage()._curStage;
  const int wins = GameDataManager::TotalWins;
  const float wallet = GameDataManager::GetTotalGoldCollected();
  // The count-up is skipped so that the two checks below run at the moment the result opens.
  EndStage(300.0f, 5000.0f, false);
  // The outcome reaches the stores as the result opens: a kill now keeps the banked coins.
  EXPECT_FALSE(GameDataManager::StageOutcomeOpen());
  // The fallback is 1, so a key that was never written fails the check instead of passing as 0.
  EXPECT_EQ(platform::PreferenceStore::Instance().GetInt("LastProgressStageComplete", 1), 0);
  stall->Step(1.3);
  EXPECT_EQ(result()._stats, GAME_STATS::LOSE);
  EXPECT_EQ(result()._tLanjut->text, "ULANGI");
  EXPECT_EQ(Stage()._curStage, s);
  EXPECT_EQ(GameDataManager::TotalWins, wins);
  EXPECT_EQ(Data()._stageSaveDataList[static_cast<std::size_t>(s - 1)]._starCount, 0);
  // A loss banks its 300 coins but no reward.
  EXPECT_FLOAT_EQ(GameDataManager::GetTotalGoldCollected(), wallet + 300.0f);
  EXPECT_EQ(platform::LivesService::Instance().lives(), 0);
  // Lives are still 0 here, and Next is expected to end in the shop. The tests that win first hold
  // at least one life and reach the confirm screen.
  PressNext();
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::SHOP);
}

// The first number of each pair is the win count before the stage, and the result adds one: 3
// becomes 4 and goes to the confirm screen, 4 becomes 5 and goes to the review, 14 becomes 15 and
// does so again.
TEST_F(Result, NextLeadsToTheReviewAfterTheFifthAndFifteenthWinElseToTheConfirm) {
  for (const auto& [before, screen] :
       {std::pair{3, GAME_SCENE::STAGE_CONFIRM}, std::pair{4, GAME_SCENE::REVIEW},
        std::pair{5, GAME_SCENE::STAGE_CONFIRM}, std::pair{14, GAME_SCENE::REVIEW}}) {
    SCOPED_TRACE(before);
    GameDataManager::TotalWins = before;
    const int s = Stage()._curStage;
    EndStage(100.0f, 100.0f);
    PressNext();
    EXPECT_EQ(GameController::CurScene, screen);
    // The win itself already moved the number on, so pressing Next must not move it a second time.
    EXPECT_EQ(Stage()._curStage, s + 1) << "Next adds nothing";
    if (screen == GAME_SCENE::REVIEW) {
      stall->Step(0.5);
      stall->world().Tap(scene().reviewLaterButton.Get());
      stall->world().StepFrames(2);
      EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_CONFIRM);
    }
    EXPECT_EQ(scene().stageConfirm->_tStage->text, "STAGE " + std::to_string(s + 1));
    ASSERT_TRUE(stall->StartNextStage());
    stall->Step(2.5);
  }
}

TEST_F(Result, ThePromotionOpensOnceAfterTwentyStagesAreOpen) {
  // Indexes 1 to 21 are the records of stages 2 to 22, which puts the open stages past twenty
  // before the first win.
  for (int i = 1; i <= 21; ++i) {
    Data()._stageSaveDataList[static_cast<std::size_t>(i)]._isUnlocked = true;
    Data().SaveStageGameData(i);
  }
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EndStage(100.0f, 100.0f);
    PressNext();
    EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_CONFIRM);
    EXPECT_EQ(GameController::CurPopupDialog,
              round == 0 ? POPUP_DIALOG::PROMO_LIMITED_EDITION : POPUP_DIALOG::NONE);
    // The counter reads 1 after both rounds: the first opening raises it, and the second win
    // leaves it alone.
    EXPECT_EQ(platform::PreferenceStore::Instance().GetInt("PromoCounter", 0), 1);
    ASSERT_TRUE(stall->StartNextStage());
    stall->Step(2.5);
  }
}

TEST_F(Result, TheDoubleCoinOfferPaysWhatItShows) {
  // The offer depends on a loaded rewarded ad, so a missing one stops the test here and not at a
  // confusing later check.
  ASSERT_TRUE(AdMobController::Instance->isRewardedAdsReady());
  EndStage(1500.0f, 1500.0f);
  stall->world().Tap(scene().resultNextButton.Get());
  stall->world().StepFrames(2);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::RESULT) << "the first Next opens the offer";
  ASSERT_TRUE(scene().doubleCoinPanel->activeInHierarchy());
  const std::string shown = result()._tCoinBefore->text;
  // Read after the count-up, when the win's own coins and reward are already in, so the difference
  // taken below is the offer's payment alone.
  const float wallet = GameDataManager::GetTotalGoldCollected();
  stall->world().Tap(scene().doubleCoinWatchButton.Get());
  // The ad's work is waited out first, then the game is stepped so that its outcome can reach the
  // wallet and the popup.
  platform::AdsSdk::Instance().WaitIdle();
  stall->Step(0.25);
  const float paid = GameDataManager::GetTotalGoldCollected() - wallet;
  EXPECT_FLOAT_EQ(paid, 1500.0f + static_cast<float>(result()._goldReward));
  EXPECT_EQ(NumberFormat::N0(paid), shown);
  EXPECT_EQ(scene().rewardPopup->_rewardText->text, shown);
  EXPECT_FALSE(scene().doubleCoinPanel->activeInHierarchy());
  // The second Next goes on, watched or not.
  GameController::Instance->ChangePopUpDialog(POPUP_DIALOG::NONE);
  stall->world().Tap(scene().resultNextButton.Get());
  stall->world().StepFrames(2);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_CONFIRM);
}

// An event stage's win is the event list's: its own record (stars, best score), the next
// event stage open, and the story's stored stage number left alone; Next goes to the list.
TEST_F(Result, AnEventWinStoresItsOwnRecordAndLeavesTheStorysStageNumber) {
  Stage().ExitIngame();
  // Read with the same fallback as the later check, so the comparison also holds if the story's
  // number was never stored.
  const int story = platform::PreferenceStore::Instance().GetInt("StageProgress", 0);
  UIEpisodeSelection::Instance->SelectEventEpisode();
  stall->Step(0.5);
  ASSERT_TRUE(scene().eventStagesPanel->activeInHierarchy());
  const std::vector<engine::Ref<StageButton>>& buttons = scene().stageEvent->_lsStageButton;
  // The second event stage starts locked. The same button is checked again at the end, once the
  // first has been won.
  EXPECT_FALSE(buttons[1]->GetComponent<engine::Button>()->interactable);
  stall->world().Tap(&buttons[0]->gameObject());
  stall->Step(0.5);
  ASSERT_EQ(GameController::CurScene, GAME_SCENE::STAGE_CONFIRM);
  stall->world().Tap(scene().confirmStartButton.Get());
  stall->Step(2.5);
  ASSERT_TRUE(Stage().IsStageRunning());
  const float coins = static_cast<float>(Row(1)._star2);
  EndStage(coins, coins);
  const StageSaveData& record = Data()._stageEventSaveDataList[0];
  EXPECT_EQ(record._starCount, 2);
  EXPECT_GE(record._highScore, static_cast<double>(coins));
  EXPECT_TRUE(Data()._stageEventSaveDataList[1]._isUnlocked);
  EXPECT_EQ(platform::PreferenceStore::Instance().GetInt("StageProgress", 0), story);
  // Unlike a story win, an event win leaves the current number at 1 and only unlocks the next
  // entry in the list.
  EXPECT_EQ(Stage()._curStage, 1);
  PressNext();
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);
  EXPECT_TRUE(buttons[1]->GetComponent<engine::Button>()->interactable);
  // Stars are indexed from zero, so two earned stars light index 1 and leave index 2 dark.
  EXPECT_TRUE(buttons[0]->_stars[1]->activeSelf());
  EXPECT_FALSE(buttons[0]->_stars[2]->activeSelf());
}

// Left with the back key before the count-up's end, a win still counts in full.
TEST_F(Result, AWinLeftBeforeItsCountUpIsRecordedInFull) {
  const int s = Stage()._curStage;
  const int wins = GameDataManager::TotalWins;
  EndStage(100.0f, 100.0f, false);
  // Far less than the 1.3 seconds other tests allow for the count-up, so the back key arrives
  // while it is still running.
  stall->Step(0.3);
  stall->world().PressKey(engine::KeyCode::Escape);
  stall->world().StepFrames(2);
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);
  EXPECT_EQ(Stage()._curStage, s + 1);
  EXPECT_EQ(GameDataManager::TotalWins, wins + 1);
  EXPECT_EQ(platform::LivesService::Instance().lives(), 1);
  EXPECT_GE(Data()._stageSaveDataList[static_cast<std::size_t>(s - 1)]._starCount, 1);
  EXPECT_FALSE(GameDataManager::StageOutcomeOpen());
  // Button ids count from zero: the current stage is now s + 1, and its button carries id s.
  EXPECT_EQ(stall->CurrentStageButton()->GetComponent<StageButton>()->_id, s);
}

// Nothing steps past an episode's last stage: it is played again.
TEST_F(Result, TheHundredthStageStaysTheLastOfItsEpisode) {
  PlayStage(100);
  // A copy, not a reference, because it must keep the old values of the record after stage 100 for
  // the comparison below.
  const StageSaveData before = Data()._stageSaveDataList[100];
  EndStage(100.0f, 100.0f);
  EXPECT_EQ(result()._tStage->text, "Level 100");
  EXPECT_EQ(Stage()._curStage, 100);
  EXPECT_GE(Data()._stageSaveDataList[99]._starCount, 1);
  EXPECT_EQ(Data()._stageSaveDataList[100]._starCount, before._starCount);
  PressNext();
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_CONFIRM);
  EXPECT_EQ(scene().stageConfirm->_tStage->text, "STAGE 100");
}

// The sound counts live in a singleton, so they are reset first. Ids 0 to 2 must each give one
// play, and id 3 must not repeat any of those three sounds.
TEST(StarAnimation, EachStarPlaysItsSoundAndAFourthIsSilent) {
  test::World world;
  platform::AudioToolkit::Instance().Reset();
  for (int id : {0, 1, 2, 3}) {
    auto* star = world.Create("Star")->AddComponent<StarAnimation>();
    star->_starId = id;
    star->PlaySound();
  }
  for (const char* sound : {"sfxResultStar1", "sfxResultStar2", "sfxResultStar3"}) {
    EXPECT_EQ(platform::AudioToolkit::Instance().PlayCount(sound), 1u) << sound;
  }
  world.Shutdown();
}

// The review prompt's buttons, each pressed as the player would: where it leads and the
// link it opens (none for Later).
struct ReviewCase {
  const char* name;
  engine::Ref<engine::GameObject> app::StallScene::*button;
  GAME_SCENE screen;
  const char* opens;
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const ReviewCase& c, std::ostream* os) { *os << c.name; }

// Result is already a test class, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class ReviewButtons : public Result, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewButtons, LeadWhereTheySayAndOpenTheirLink) {
  const ReviewCase& c = GetParam();
  // Four wins before this one make it the fifth, which is what brings up the review.
  GameDataManager::TotalWins = 4;
  EndStage(100.0f, 100.0f);
  PressNext();
  ASSERT_EQ(GameController::CurScene, GAME_SCENE::REVIEW);
  stall->Step(0.5);
  // Cleared just before the tap, so anything recorded afterwards came from this button.
  platform::LinkOpener::Instance().ClearRecorded();
  stall->world().Tap((scene().*c.button).Get());
  stall->world().StepFrames(2);
  EXPECT_EQ(GameController::CurScene, c.screen);
  EXPECT_FALSE(scene().reviewPanel->activeInHierarchy());
  const std::vector<std::string>& opened = platform::LinkOpener::Instance().opened();
  if (c.opens == nullptr) {
    EXPECT_TRUE(opened.empty());
  } else {
    ASSERT_EQ(opened.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The mail case therefore accepts whatever subject follows.
    EXPECT_EQ(opened[0].rfind(c.opens, 0), 0u) << opened[0];
  }
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewButtons,
    ::testing::Values(
        ReviewCase{"Rate", &app::StallScene::reviewRateButton, GAME_SCENE::STAGE_SELECTION,
                   "https://www.example.com/pulzen-stall/store"},
        ReviewCase{"Feedback", &app::StallScene::reviewFeedbackButton, GAME_SCENE::STAGE_CONFIRM,
                   "https://www.example.com/pulzen-stall/feedback"},
        ReviewCase{"Mail", &app::StallScene::reviewMailButton, GAME_SCENE::STAGE_SELECTION,
                   "mailto:support@example.com?subject="},
        ReviewCase{"Later", &app::StallScene::reviewLaterButton, GAME_SCENE::STAGE_CONFIRM,
                   nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
