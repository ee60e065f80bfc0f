// The savings board over a small fixture: the component with the texts, bar, button and
// panels it writes, the shipped content tables, the saved progress and the games service
// (the ending achievement).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/view_localization_settings.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/text.h"
#include "platform/analytics.h"
#include "platform/audio_toolkit.h"
#include "platform/preference_store.h"
#include "screens/ui_achievement.h"
#include "services/google_play_service_controller.h"
#include "tests/services/games_world.h"

namespace {

// Drives the savings board through its public calls and checks what it writes: texts, bar, button
// state, stored progress, wallet, sounds and service reports. The fixture wires a board to freshly
// built objects, and Open selects an episode, sets wallet and stored progress, then refreshes the
// board. A test next presses the button or changes the multiplier, and steps the world's clock to
// let the deposit animation run. The selected episode and the wallet are static state shared with
// the board, so Open has to come before a press that relies on them.
constexpr float kGoal = 1300000.0f;  // the shipped goal of both episodes

class SavingsTest : public test::GamesWorldTest {
 protected:
  SavingsTest() {
    // Analytics is reached through one shared instance, so events kept from an earlier test would
    // spoil the count of completion events.
    platform::Analytics::Instance().ClearEvents();
    platform::Analytics::Instance().KeepEvents(true);
    BuildManagers();
    language = world.Create("Language")->AddComponent<View_LocalizationSettings>();
    games = world.Create("Games")->AddComponent<GooglePlayServiceController>();
    // The id is read from the service's own settings, because EndingReports compares the subject
    // of each report with this field.
    games->_endingId = Service().settings().Id("ending");
    engine::GameObject* go = world.Create("Savings");
    board = go->AddComponent<UIAchievement>();
    auto text = [&](const char* name) {
      return world.Create(name, go)->AddComponent<engine::Text>();
    };
    board->_progressText = text("Progress");
    board->_tProgressPercentage = text("Share");
    board->_progressTextMicro = text("Micro");
    board->_textMicroTitle = text("Reached");
    board->_textMicroTitle2 = text("Target");
    board->_tJumlahTabung = text("Wallet");
    board->_tAchievementBuff = text("Description");
    board->_tSaving = text("Step");
    board->_textMultiplier = text("Multiplier");
    board->_tRandomCoin = text("Bonus");
    board->_progressBar = world.Create("Bar", go)->AddComponent<engine::Image>();
    board->_progressBarMicro = world.Create("MicroBar", go)->AddComponent<engine::Image>();
    board->_bSaving = world.Create("Deposit", go)->AddComponent<engine::Button>();
    // No transitions: a trigger fired stays set for the test to see.
    anim = go->AddComponent<engine::Animator>();
    anim->AddState("Idle", 1.0f, true);
    board->_animAchieve = anim;
    board->_confirmTabung = world.Create("Confirm", go);
    board->_bonusGo = world.Create("BonusPanel", go);
    for (std::size_t e = 0; e < 2; ++e) board->_ending[e] = world.Create("Ending", go);
    // The frame runs after the wiring above, so that whatever the board does in it already finds
    // its texts, bars, button and animator.
    world.StepFrames(1);
  }

  // The stored progress of an episode, as a restart would find it.
  void Store(int e, float progress) {
    // The value goes in through the content row because SaveAchievementProgress is given just the
    // episode, not a number.
    content->_achievementDataItems[static_cast<std::size_t>(e)]._progress = progress;
    data->SaveAchievementProgress(e);
    // Cleared after the save, so that a later 1 here shows that a refresh has marked the goal as
    // full again.
    content->_achievementDataItems[static_cast<std::size_t>(e)]._achieved = 0;
  }
  // Refreshes last, once episode, wallet and progress are in place. It passes false, which leaves
  // the ending panel hidden even at a full goal.
  void Open(int e, float wallet, float stored) {
    GameController::EpisodeSelectId = e;
    GameDataManager::SetCoin(wallet, e);
    Store(e, stored);
    board->UpdateProgressBar(false);
  }
  float Stored(int e) { return data->LoadAchievementProgress(e); }
  bool ButtonOn() const { return board->_bSaving->interactable; }
  std::size_t Plays(const char* id) { return platform::AudioToolkit::Instance().PlayCount(id); }
  std::size_t EndingReports() {
    std::size_t n = 0;
    for (const platform::GamesEvent& e : Service().events()) {
      // The comparison adds 1 for a matching event and 0 for the rest; both kind and subject must
      // match, so other achievements don't count.
      n += e.kind == platform::GamesEventKind::AchievementReported && e.subject == games->_endingId;
    }
    return n;
  }

  View_LocalizationSettings* language = nullptr;
  GooglePlayServiceController* games = nullptr;
  UIAchievement* board = nullptr;
  engine::Animator* anim = nullptr;
};

// One press of the deposit button: the state before it, the amount expected to leave the wallet,
// and whether the button can be pressed once the animation is over.
struct DepositCase {
  const char* what;
  float wallet;
  float stored;
  float multiplier;  // 0: MAX
  float moved;
  bool buttonAfter;
};

TEST_F(SavingsTest, ADepositMovesTheStepTheWalletAndTheGoalAllowAndNeverLess) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The amount moved is the step (1,000 times the multiplier, or the whole wallet on MAX), cut to
  // what the goal still lacks. With 50,000 in the wallet, 10x asks for 10,000, but a goal short by
  // 5,000 takes 5,000. A wallet smaller than the step moves nothing instead of a part: 500 at 1x
  // stays 500.
  const DepositCase cases[] = {
      {"one step", 5000.0f, 0.0f, 1.0f, 1000.0f, true},
      {"ten steps", 25000.0f, 3000.0f, 10.0f, 10000.0f, true},
      {"the step above what the goal lacks", 50000.0f, kGoal - 5000.0f, 10.0f, 5000.0f, false},
      {"MAX takes the whole wallet", 7777.0f, 0.0f, 0.0f, 7777.0f, false},
      {"MAX with the goal nearer", 100000.0f, kGoal - 1000.0f, 0.0f, 1000.0f, false},
      {"a wallet below the step", 500.0f, 0.0f, 1.0f, 0.0f, false},
      {"an empty wallet on MAX", 0.0f, 0.0f, 0.0f, 0.0f, false},
      {"a negative wallet on MAX", -50.0f, 0.0f, 0.0f, 0.0f, false},
      {"progress above the goal (a cloud copy)", 5000.0f, kGoal + 100000.0f, 1.0f, 0.0f, false},
      {"a restart at the goal", 5000.0f, kGoal, 1.0f, 0.0f, false},
      {"stored progress not a number", 5000.0f, nan, 1.0f, 1000.0f, true},
      {"negative stored progress", 5000.0f, -300.0f, 1.0f, 1000.0f, true},
  };
  for (const DepositCase& c : cases) {
    SCOPED_TRACE(c.what);
    board->_savingMultiply = c.multiplier;
    Open(0, c.wallet, c.stored);
    // Read through SaneProgress because a stored NaN would make the expected sum NaN, and a float
    // comparison with NaN fails even when the deposit is right.
    const float before = UIAchievement::SaneProgress(Stored(0));
    board->ButtonTabung();
    // Long enough for the whole animation: the glide, the pause and the refresh that sets the
    // button again.
    world.Step(2.5);
    EXPECT_FLOAT_EQ(GameDataManager::GetTotalGoldCollected(0), c.wallet - c.moved);
    if (c.moved > 0.0f) {
      EXPECT_FLOAT_EQ(Stored(0), before + c.moved);
    } else if (!std::isnan(c.stored)) {
      EXPECT_FLOAT_EQ(Stored(0), c.stored);  // untouched
    }
    // Rows that move nothing compare 0 instead, since the row that starts above the goal keeps its
    // 1,400,000 in storage.
    EXPECT_LE(c.moved > 0.0f ? Stored(0) : 0.0f, kGoal);
    EXPECT_EQ(ButtonOn(), c.buttonAfter);
    EXPECT_FALSE(board->animating());
  }
}

TEST_F(SavingsTest, TheMultiplierCyclesAndMaxFollowsTheWallet) {
  Open(0, 12345.0f, 0.0f);
  // The cycle starts from the board's initial 1x, which is why 10x comes first and 1x last. A
  // fixed step is shown in full even when the wallet can't cover it, as 1,000,000 against 12,345;
  // MAX shows the wallet itself.
  const struct {
    const char* label;
    const char* step;
  } steps[] = {{"10x", "10,000"},
               {"100x", "100,000"},
               {"1000x", "1,000,000"},
               {"MAX", "12,345"},
               {"1x", "1,000"}};
  for (const auto& s : steps) {
    board->ChangeMultiplier();
    EXPECT_EQ(board->_textMultiplier->text, s.label);
    EXPECT_EQ(board->_tSaving->text, s.step) << s.label;
  }
}

TEST_F(SavingsTest, TheGoalShowsItsProgressAndShare) {
  Open(0, 0.0f, 1234000.0f);
  EXPECT_EQ(board->_progressText->text, "1,234,000/1,300,000");
  EXPECT_EQ(board->_tProgressPercentage->text, "94.92%");
  // 1,234,000 / 1,300,000 is about 0.94923, so the tolerance has to cover the digits cut from
  // 0.9492.
  EXPECT_NEAR(board->_progressBar->fillAmount, 0.9492f, 1e-4f);
  Open(0, 0.0f, kGoal * 2.0f);  // above the goal reads full
  EXPECT_EQ(board->_tProgressPercentage->text, "100.00%");
}

// Expected titles and small counter for one amount of progress. The counter measures from the rung
// reached: at 4,000 with the rung at 2,000 behind, it reads 2,000 of the 4,000 up to the next.
struct LadderCase {
  float progress;
  const char* reached;  // the rung's number within its episode; "" none
  int target;
  const char* micro;
};

TEST_F(SavingsTest, TheLadderOfEachEpisodeUsesItsOwnRungs) {
  language->_LanguageType = EnumLanguage::Indonesia;
  // The trailing space belongs to the title; the rung's number is appended straight after it.
  const char* names[] = {"Celengan Ayam ", "Celengan Bambu "};
  const LadderCase cases[] = {
      {0.0f, "", 1, "0 / 2,000"},
      {2000.0f, "1", 2, "0 / 4,000"},  // at a rung: reached
      {4000.0f, "1", 2, "2,000 / 4,000"},
      {kGoal, "9", 10, "28,000 / 28,000"},  // past the last rung it stays the target
      {kGoal * 3.0f, "9", 10, "28,000 / 28,000"},
  };
  for (int e = 0; e < 2; ++e) {
    for (const LadderCase& c : cases) {
      SCOPED_TRACE("episode " + std::to_string(e) + " at " + std::to_string(c.progress));
      Open(e, 0.0f, c.progress);
      EXPECT_EQ(board->_progressTextMicro->text, c.micro);
      const std::string& reached = board->_textMicroTitle->text;
      const std::string& target = board->_textMicroTitle2->text;
      if (c.progress < 2000.0f) {
        EXPECT_EQ(reached, "");
        EXPECT_EQ(target, std::string(names[e]) + "1");
      } else if (c.progress < kGoal) {
        EXPECT_EQ(reached, std::string(names[e]) + c.reached);
        EXPECT_EQ(target, std::string(names[e]) + std::to_string(c.target));
      } else {
        // At the top just the number is compared, not the name. The leading space keeps a number
        // such as 19 from passing as 9.
        EXPECT_NE(reached.find(" 9"), std::string::npos) << reached;
        EXPECT_NE(target.find(" 10"), std::string::npos) << target;
      }
      // The target id runs on across both episodes, while the number in the title starts again at
      // 1 in each, so the id must stay inside the episode's own block.
      EXPECT_GE(board->_microtargetId, e * UIAchievement::kRungsPerEpisode);
      EXPECT_LT(board->_microtargetId, (e + 1) * UIAchievement::kRungsPerEpisode);
    }
  }
  language->_LanguageType = EnumLanguage::English;
  // The titles are rewritten by a refresh, so the new language is followed by another Open. The
  // counter has no words and stays the same.
  Open(1, 0.0f, 4000.0f);
  EXPECT_EQ(board->_textMicroTitle->text, "");
  EXPECT_EQ(board->_textMicroTitle2->text, "");
  EXPECT_EQ(board->_progressTextMicro->text, "2,000 / 4,000");
}

TEST_F(SavingsTest, AShortOrDisorderedLadderUsesTheRungsThatRise) {
  // The 50 lies below the 100 before it and the infinite goal can't be reached, so neither may
  // serve as a rung; the usable ones are rows 0, 2 and 4.
  std::vector<MicroAchievementDataClass> rows;
  for (float goal : {100.0f, 50.0f, 300.0f, std::numeric_limits<float>::infinity(), 600.0f}) {
    rows.emplace_back(static_cast<int>(rows.size()))._goal = goal;
  }
  // With 120, row 0 (100) is reached and the target is row 2 (300), skipping 50. At 300 the target
  // becomes row 4, skipping infinity. At 900 the last rung remains the target and row 2 stays the
  // reached one; -1 means none.
  const struct {
    float p;
    int target;
    int reached;
  } cases[] = {{0.0f, 0, -1}, {120.0f, 2, 0}, {300.0f, 4, 2}, {900.0f, 4, 2}};
  for (const auto& c : cases) {
    const UIAchievement::Rungs r = UIAchievement::FindRungs(rows, 0, c.p);
    EXPECT_EQ(r.target, c.target) << c.p;
    EXPECT_EQ(r.reached, c.reached) << c.p;
  }
  // The second episode has no rows here: no ladder.
  EXPECT_EQ(UIAchievement::FindRungs(rows, 1, 0.0f).target, -1);
}

TEST_F(SavingsTest, ADepositGlidesForASecondAndCheersOnlyWhenItCrossesARung) {
  // From 1,500, a deposit of 1,000 passes the rung at 2,000 and cheers; from 0 it stops at 1,000
  // and doesn't. The last row crosses the final rung while filling the goal.
  const struct {
    float stored;
    bool crosses;
    float moved;
    const char* walletAfter;
  } cases[] = {{1500.0f, true, 1000.0f, "99,000"},
               {0.0f, false, 1000.0f, "99,000"},
               // The goal lacks less than the step: the wallet counts down by what moved.
               {kGoal - 300.0f, true, 300.0f, "99,700"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.crosses ? "crossing" : "within the rung");
    // Triggers and play counts outlive a row. Without both resets the cheer of the first row would
    // be found again in the second, which expects none.
    anim->ResetTrigger("triggerAchieve");
    platform::AudioToolkit::Instance().Reset();
    board->_savingMultiply = 1.0f;
    Open(0, 100000.0f, c.stored);
    board->ButtonTabung();
    world.Step(0.5);
    EXPECT_TRUE(board->animating());
    EXPECT_TRUE(platform::AudioToolkit::Instance().IsPlaying("sfxCoinLoop"));
    EXPECT_FALSE(ButtonOn());
    const std::string midway = board->_tJumlahTabung->text;
    EXPECT_NE(midway, "100,000");
    EXPECT_NE(midway, c.walletAfter);
    // A second press meanwhile moves nothing.
    board->ButtonTabung();
    // Half way through the glide the stored progress already holds the whole deposit, so the
    // moving wallet text merely catches up with it.
    EXPECT_FLOAT_EQ(Stored(0), c.stored + c.moved);
    world.Step(0.6);  // the glide is over
    EXPECT_FALSE(platform::AudioToolkit::Instance().IsPlaying("sfxCoinLoop"));
    EXPECT_EQ(board->_tJumlahTabung->text, c.walletAfter);
    EXPECT_EQ(anim->IsTriggerSet("triggerAchieve"), c.crosses);
    EXPECT_EQ(Plays("sfxCrowdYay"), c.crosses ? 1u : 0u);
    EXPECT_EQ(Plays("sfxIngameStarAchieve"), c.crosses ? 1u : 0u);
    world.Step(1.1);  // then the refresh
    EXPECT_FALSE(board->animating());
    // The last row still has 99,700 in the wallet, yet its button stays off because the goal is
    // full.
    EXPECT_EQ(ButtonOn(), Stored(0) < kGoal);
    EXPECT_FLOAT_EQ(GameDataManager::GetTotalGoldCollected(0), 100000.0f - c.moved);
  }
}

TEST_F(SavingsTest, ClosingTheConfirmationMidDepositKeepsTheButtonOffUntilItEnds) {
  board->_savingMultiply = 1.0f;
  Open(0, 100000.0f, 0.0f);
  board->OpenTabungConfirm();
  board->ButtonTabung();
  world.Step(0.3);
  // Closing and reopening the panel both come while the deposit runs; neither may bring the button
  // back, or the second press would move another 1,000.
  board->HideConfirmation();
  EXPECT_FALSE(ButtonOn());
  board->OpenTabungConfirm();
  board->ButtonTabung();
  world.Step(2.5);
  EXPECT_FLOAT_EQ(Stored(0), 1000.0f);  // one deposit, not two
  EXPECT_TRUE(ButtonOn());
}

TEST_F(SavingsTest, AFullGoalShowsTheEndingAtEveryRefreshAndCountsTheFinishOnce) {
  // Signed in first so that reports reach the service, then its events are cleared so that
  // counting begins with the board's own.
  ASSERT_TRUE(SignIn());
  Service().ClearEvents();
  platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
  Open(0, 0.0f, kGoal - 10.0f);
  EXPECT_FALSE(board->_ending[0]->activeSelf());
  EXPECT_EQ(EndingReports(), 0u);

  // The deposit that fills it: the animation's own refresh shows the ending.
  board->_savingMultiply = 1.0f;
  GameDataManager::SetCoin(5000.0f, 0);
  // Open refreshed the board with an empty wallet; the button must be worked out again from the
  // 5,000 before the press. The deposit then moves just the 10 the goal lacks.
  board->UpdateSavingButton();
  board->ButtonTabung();
  world.Step(2.5);
  Settle(2);
  EXPECT_TRUE(board->_ending[0]->activeSelf());
  EXPECT_EQ(EndingReports(), 1u);
  EXPECT_EQ(prefs.GetInt("umrahFinish", 0), 1);

  board->_ending[0]->SetActive(false);
  board->UpdateProgressBar(true);
  board->UpdateProgressBar(false);  // no ending shown, still reported
  EXPECT_TRUE(board->_ending[0]->activeSelf());
  // The second episode full too: its own ending, no second completion event.
  Store(1, kGoal);
  GameController::EpisodeSelectId = 1;
  board->UpdateProgressBar(true);
  Settle(2);
  EXPECT_TRUE(board->_ending[1]->activeSelf());
  // One report from the deposit, two from the refreshes of the first episode and one from the
  // second: reports repeat, while the completion event below is counted once.
  EXPECT_EQ(EndingReports(), 4u);
  EXPECT_EQ(platform::Analytics::Instance().Count("AchievementCompleteUmrah"), 1u);
  // A goal full after a restart stays full.
  EXPECT_EQ(content->_achievementDataItems[1]._achieved, 1);
  EXPECT_FALSE(ButtonOn());
}

TEST_F(SavingsTest, TheEventEpisodeAndAnUnusableGoalChangeNothing) {
  Open(0, 5000.0f, 1000.0f);
  const std::string shown = board->_progressText->text;
  // Episode 2 lies outside the two the board keeps endings for, so the refresh has to leave the
  // earlier text standing.
  GameController::EpisodeSelectId = 2;
  board->UpdateProgressBar(true);
  EXPECT_EQ(board->_progressText->text, shown);

  // None of these goals can serve as a divisor for a share. Progress reads as 0, the button stays
  // off and a press leaves the 5,000 in the wallet.
  for (float goal : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
    content->_achievementDataItems[0]._goal = goal;
    Open(0, 5000.0f, 1000.0f);
    EXPECT_EQ(board->_progressText->text, "0/0");
    EXPECT_FALSE(ButtonOn());
    board->ButtonTabung();
    EXPECT_FLOAT_EQ(GameDataManager::GetTotalGoldCollected(0), 5000.0f);
    EXPECT_FLOAT_EQ(board->GetMissionProgress(0), 0.0f);
  }
}

}  // namespace
