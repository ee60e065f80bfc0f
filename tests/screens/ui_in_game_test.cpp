// The in-stage HUD over a stage manager: what the stage's events put in the header and on
// the intro card, and when pause does anything.
#include "screens/ui_in_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/event_manager.h"
#include "core/game_controller.h"
#include "engine/animator.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/time.h"
#include "platform/audio_toolkit.h"
#include "stage/stage_manager.h"
#include "tests/support/game_statics.h"
#include "tests/support/world.h"

namespace {

// Tests raise the stage's events by hand through EventManager and read the labels, while the HUD
// takes the mode and other values from the stage manager built here. Each test steps one frame
// before its first event, so that start-up is over.
class UIInGameTest : public test::WorldTest {
 protected:
  void SetUp() override {
    test::ResetGameStatics();
    platform::AudioToolkit::Instance().Reset();
    // The fields below are filled after their component is added, which works because components
    // wake only when this scope closes.
    engine::BuildScope scope(world.scene());
    controller = world.Create("GameController")->AddComponent<GameController>();
    stage = world.Create("StageManager")->AddComponent<StageManager>();
    engine::GameObject* go = world.Create("Hud");
    hud = go->AddComponent<UIInGame>();
    auto text = [&](const char* name) {
      return world.Create(name, go)->AddComponent<engine::Text>();
    };
    hud->_tTime = text("Time");
    hud->_tGold = text("Value");
    hud->_tGoal = text("Goal");
    hud->_tStageTransition_GameMode = text("Level");
    hud->_tStageTransition_Goal = text("CardGoal");
    hud->_tStageTransition_TimeLimit = text("CardTime");
    hud->_goalProgress = world.Create("Bar", go)->AddComponent<engine::Image>();
    auto at = [&](const char* name, float x) {
      engine::GameObject* point = world.Create(name, go);
      // The bar's ends and the cursor share a height of 3, so the goal test can check that the
      // cursor moves along x alone.
      point->transform().SetPosition(engine::Vector3{x, 3.0f, 0.0f});
      return &point->transform();
    };
    // The bar runs from -2 to 2, so a fill f puts the cursor at -2 + 4f, and a half-filled bar
    // puts it at 0.
    hud->minPos = at("BarStart", -2.0f);
    hud->maxPos = at("BarEnd", 2.0f);
    hud->CursorArrow = at("Cursor", 0.0f);
    engine::GameObject* card = world.Create("Card", go);
    // Off from the beginning, so a card found active later was switched on by the start of a
    // stage.
    card->SetActive(false);
    auto* anim = card->AddComponent<engine::Animator>();
    anim->AddState("Hidden", 1.0f, true);
    anim->AddState("Intro", 2.0f, false);
    anim->AddTransition("", "Intro", "SetIntro");
    hud->_animTransition = anim;
    for (std::size_t i = 0; i < UIInGame::kIconCount; ++i) {
      hud->_topping[i] = world.Create("Topping", go);
      hud->_drinks[i] = world.Create("Drink", go);
    }
  }
  void TearDown() override {
    // The time scale is global and the pause test leaves it at 0. Without this, later tests in the
    // same process would run on a stopped clock.
    engine::Time::SetTimeScale(1.0f);
    WorldTest::TearDown();
  }

  // Writes into the stage without raising an event, so the HUD shows the change only when the test
  // raises one.
  void SetMode(GAME_MODE_VARIETY mode, float time) {
    stage->CurRandomGameModeVariety = mode;
    stage->_time = time;
  }

  GameController* controller = nullptr;
  StageManager* stage = nullptr;
  UIInGame* hud = nullptr;
};

TEST_F(UIInGameTest, TimerShowsWholeMinutesAndSeconds) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // The value is rounded before it is split: 59.6 becomes 60 and then 01:00, and 125.2 becomes
  // 125, which is 2 * 60 + 5. Negative time shows as zero, and long times stop at 100000 s, which
  // is 1666 * 60 + 40. In the modes without a limit the mode decides, so even a finite 42 shows a
  // dash.
  const struct {
    GAME_MODE_VARIETY mode;
    float value;
    const char* shown;
  } cases[] = {
      {GAME_MODE_VARIETY::COIN_limited_TIME, 0.0f, "00:00"},
      {GAME_MODE_VARIETY::COIN_limited_TIME, 125.2f, "02:05"},
      // Whole seconds first: a minute is never shown as 00:60.
      {GAME_MODE_VARIETY::SERVE_limited_TIME, 59.6f, "01:00"},
      {GAME_MODE_VARIETY::SERVE_limited_TIME, 59.4f, "00:59"},
      {GAME_MODE_VARIETY::COIN_limited_TIME, 60.0f, "01:00"},
      {GAME_MODE_VARIETY::COIN_limited_TIME, -3.0f, "00:00"},
      {GAME_MODE_VARIETY::COIN_limited_TIME, 1e6f, "1666:40"},
      {GAME_MODE_VARIETY::COIN_inf_TIME, kInf, "-"},
      {GAME_MODE_VARIETY::SERVE_inf_TIME, 42.0f, "-"},
  };
  world.StepFrames(1);
  for (const auto& c : cases) {
    // The mode has to be set before the events, because the HUD reads it from the stage while it
    // handles them.
    SetMode(c.mode, c.value);
    EventManager::GameStartMethod();  // a new stage shows its first reading at once
    EventManager::UpdateUITimeMethod(c.value);
    EXPECT_EQ(hud->_tTime->text, c.shown) << c.value;
  }
}

// The label is rewritten only when the shown second changes: readings one after the other
// (no new stage between them) cross each second's rounding edges both ways.
TEST_F(UIInGameTest, TimerFollowsReadingsAcrossTheRoundingEdges) {
  // The order matters, as each reading is judged against the label the last one left. 60.5 must
  // give 61 s, where rounding halves to even would give 60. The 0.7 after the not-a-number reading
  // shows that a bad reading does not stick, and 99998.6 after 1e6 shows that the label comes back
  // down from its upper limit.
  const struct {
    float value;
    const char* shown;
  } readings[] = {
      {60.0f, "01:00"},     {59.5f, "01:00"},  // a half rounds away from zero
      {59.49f, "00:59"},    {60.49f, "01:00"}, {60.5f, "01:01"},   {60.4999f, "01:00"},
      {1.5f, "00:02"},      {1.49f, "00:01"},  {0.5f, "00:01"},    {0.49f, "00:00"},
      {-0.5f, "00:00"},     {std::nanf(""), "00:00"},              {0.7f, "00:01"},
      {99999.4f, "1666:39"}, {99999.5f, "1666:40"}, {1e6f, "1666:40"}, {99998.6f, "1666:39"},
  };
  world.StepFrames(1);
  SetMode(GAME_MODE_VARIETY::COIN_limited_TIME, 60.0f);
  EventManager::GameStartMethod();
  for (const auto& r : readings) {
    EventManager::UpdateUITimeMethod(r.value);
    EXPECT_EQ(hud->_tTime->text, r.shown) << r.value;
  }
  // The same reading once the stage has no time limit: the limit is not kept from before.
  stage->CurRandomGameModeVariety = GAME_MODE_VARIETY::COIN_inf_TIME;
  // The value is the same as in the last row, so a label that watched only the second would still
  // read 1666:39. The change of mode alone has to cause the rewrite.
  EventManager::UpdateUITimeMethod(99998.6f);
  EXPECT_EQ(hud->_tTime->text, "-");
}

TEST_F(UIInGameTest, GoalBarAndCursorFollowTheValueUpToTheGoal) {
  // Fill is value over goal, held at 1: 50 of 100 gives 0.5, and 250 of 100 gives 1 rather than
  // 2.5. The cursor stops at the bar's end in the same way.
  const struct {
    const char* name;
    double value;
    double goal;
    float fill;
    float cursorX;
  } cases[] = {
      {"nothing yet", 0.0, 100.0, 0.0f, -2.0f},
      {"half", 50.0, 100.0, 0.5f, 0.0f},
      {"past the goal", 250.0, 100.0, 1.0f, 2.0f},
      // Nothing to reach counts as reached, and nothing is divided by zero.
      {"goal of zero", 0.0, 0.0, 1.0f, 2.0f},
  };
  world.StepFrames(1);
  for (const auto& c : cases) {
    EventManager::UpdateUIGoalMethod(c.value, c.goal);
    EXPECT_FLOAT_EQ(hud->_goalProgress->fillAmount, c.fill) << c.name;
    const engine::Vector3 cursor = hud->CursorArrow->position();
    EXPECT_FLOAT_EQ(cursor.x, c.cursorX) << c.name;
    EXPECT_FLOAT_EQ(cursor.y, 3.0f) << c.name;
  }
}

// Stage numbers of episode 1 carry an offset of 100, so stage 105 reads as Level 5. Stages 5 and 7
// of episodes 0 and 2 are shown as they are. The limit keeps a fraction only when it has one:
// 90.5s, but 120s.
TEST_F(UIInGameTest, TheCardShowsTheLevelOfTheEpisodeAndTheTimeLimit) {
  const struct {
    int episode;
    int stageNumber;
    GAME_MODE_VARIETY mode;
    float time;
    const char* level;
    const char* limit;
  } cases[] = {
      {0, 5, GAME_MODE_VARIETY::COIN_limited_TIME, 120.0f, "Level 5", "120s"},
      {1, 105, GAME_MODE_VARIETY::SERVE_limited_TIME, 90.5f, "Level 5", "90.5s"},
      {2, 7, GAME_MODE_VARIETY::COIN_inf_TIME, std::numeric_limits<float>::infinity(), "Level 7",
       "-"},
  };
  world.StepFrames(1);
  for (const auto& c : cases) {
    GameController::EpisodeSelectId = c.episode;
    stage->_curStage = c.stageNumber;
    // Only the coin modes use this goal, with a thousands separator. The serving row must show its
    // own count of 10 and not this number.
    stage->_maxGoal = 12345.0f;
    SetMode(c.mode, c.time);
    EventManager::GameStartMethod();
    EXPECT_EQ(hud->_tStageTransition_GameMode->text, c.level);
    EXPECT_EQ(hud->_tStageTransition_TimeLimit->text, c.limit);
    // Proved by the first row, before which the card was off; in later rows it may simply still be
    // on.
    EXPECT_TRUE(hud->_animTransition->gameObject().activeSelf());
    const std::string goal = c.mode == GAME_MODE_VARIETY::SERVE_limited_TIME ? "10" : "12,345";
    EXPECT_EQ(hud->_tGoal->text, goal);
    EXPECT_EQ(hud->_tStageTransition_Goal->text, goal);
  }
}

// Icons start out active, so the round with everything unlocked proves little by itself. The
// second round is the one that shows a new stage also hides what it lacks, and does so place by
// place.
TEST_F(UIInGameTest, OnlyTheStagesToppingsAndDrinksShow) {
  world.StepFrames(1);
  for (const auto& [toppings, drinks] :
       {std::pair{std::array{1, 1, 1, 1, 1, 1, 1}, std::array{1, 1, 1, 1, 1, 1, 1}},
        std::pair{std::array{1, 0, 1, 0, 0, 1, 0}, std::array{0, 0, 0, 1, 0, 0, 0}}}) {
    stage->_toppingUnlock = toppings;
    stage->_drinkUnlock = drinks;
    EventManager::GameStartMethod();
    for (std::size_t i = 0; i < UIInGame::kIconCount; ++i) {
      EXPECT_EQ(hud->_topping[i]->activeSelf(), toppings[i] > 0) << "topping " << i;
      EXPECT_EQ(hud->_drinks[i]->activeSelf(), drinks[i] > 0) << "drink " << i;
    }
  }
}

TEST_F(UIInGameTest, ValueFollowsTheGoalKind) {
  world.StepFrames(1);
  // The stage's totals differ on purpose from the 7 that the event carries: the label must come
  // from the stage, as coins or as customers served, and not from the event's argument.
  stage->_coinCollected = 1500.0f;
  stage->_customerServed = 3;
  SetMode(GAME_MODE_VARIETY::COIN_inf_TIME, 0.0f);
  EventManager::UpdateUICoinMethod(7.0);
  EXPECT_EQ(hud->_tGold->text, "1,500");
  SetMode(GAME_MODE_VARIETY::SERVE_inf_TIME, 0.0f);
  EventManager::UpdateUICoinMethod(7.0);
  EXPECT_EQ(hud->_tGold->text, "3");
}

// The pause button shows with the HUD under a result too: there it does nothing.
TEST_F(UIInGameTest, PauseActsOnlyOnAStageInPlay) {
  engine::GameObject* panel = world.Create("PausePanel");
  panel->SetActive(false);
  hud->_gamePause = panel;
  world.StepFrames(1);
  // PAUSE is among the refused screens, so pressing the button while already paused changes
  // nothing. The time scale stays at 1 there, which also shows that changing to that screen does
  // not stop the clock by itself.
  for (GAME_SCENE scene : {GAME_SCENE::RESULT, GAME_SCENE::STAGE_SELECTION, GAME_SCENE::PAUSE}) {
    controller->ChangeScene(scene);
    hud->ButtonPause();
    EXPECT_EQ(GameController::CurScene, scene);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(panel->activeSelf());
  }
  controller->ChangeScene(GAME_SCENE::INGAME);
  // A single call does three things: it changes the screen, stops the clock and shows the panel.
  // The panel is known only to the HUD here, so the HUD itself must switch it on.
  hud->ButtonPause();
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::PAUSE);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
