// The stall played end to end through the screens: each way a stage ends and what its
// result records, the events a script reads, and the autoplay player winning stages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay_player.h"
#include "app/event_printer.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "platform/preference_store.h"
#include "stage/drink_slot.h"
#include "stage/stage_manager.h"
#include "stage/topping_slot.h"
#include "tests/play/stall_world.h"

namespace {

StageManager& Stage() { return *StageManager::Instance; }

struct EndCase {
  const char* name;
  void (*end)();      // how the running stage ends
  int progressStep;   // difficulty counter after the result opens, minus before
  int stageStep;      // stage number after the count-up, minus before
  int winStep;        // wins counted
  bool nextIsReplay;  // the next stage plays the same rules again
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

void Win() {
  Stage()._coinCollected = Stage()._maxGoal;
  Stage()._customerServed = Stage()._customerServedGoal;
  Stage().GameMissionComplete();
}
void LoseOnTime() { Stage().CheckIfGameFinish(); }  // nothing reached: the result is a loss
void LeaveThroughPause() {
  Stage().ExitIngame();
  GameController::Instance->ChangeScene(GAME_SCENE::STAGE_SELECTION);
}
void WinThenBackOutOfResult() {
  Win();
  GameController::Instance->BackButtonPressed();  // RESULT → stage selection, before the count-up
}

class StageEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(StageEnds, TheResultRecordsTheOutcomeAndTheNextStageStarts) {
  const EndCase& c = GetParam();
  play::StallWorld stall(3);
  ASSERT_TRUE(stall.PlayFromTitle());
  stall.Step(3.0);
  ASSERT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
  ASSERT_TRUE(Stage().IsStageRunning());
  const int progress = Stage().progress;
  const int stageNumber = Stage()._curStage;
  const int wins = GameDataManager::TotalWins;
  const float goal = Stage()._maxGoal;
  const int served = Stage()._customerServedGoal;

  c.end();
  stall.Step(0.25);
  EXPECT_EQ(platform::PreferenceStore::Instance().GetInt("Progress", 1), progress + c.progressStep);
  stall.Step(1.0);  // the result's show and count-up have ended
  EXPECT_EQ(Stage()._curStage, stageNumber + c.stageStep);
  EXPECT_EQ(platform::PreferenceStore::Instance().GetInt("StageProgress", -1),
            c.stageStep != 0 ? stageNumber + c.stageStep : -1);
  EXPECT_EQ(GameDataManager::TotalWins, wins + c.winStep);
  EXPECT_FALSE(Stage().IsStageRunning());

  ASSERT_TRUE(stall.StartNextStage()) << "the next stage starts from the stage path";
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::INGAME);
  EXPECT_EQ(Stage()._curStage, stageNumber + c.stageStep);
  EXPECT_EQ(!Stage().progressStageComplete, c.nextIsReplay);
  if (c.nextIsReplay) {
    EXPECT_EQ(Stage()._maxGoal, goal);
    EXPECT_EQ(Stage()._customerServedGoal, served);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, StageEnds,
    ::testing::Values(EndCase{"Win", Win, 1, 1, 1, false},
                      EndCase{"Loss", LoseOnTime, 0, 0, 0, true},
                      EndCase{"LeftThroughThePauseMenu", LeaveThroughPause, 0, 0, 0, false},
                      // Leaving before the count-up's end still records the win.
                      EndCase{"WinLeftBeforeTheCountUp", WinThenBackOutOfResult, 1, 1, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Events printed while the autoplay player plays, parsed back as a script would.
std::vector<nlohmann::json> PlayAndRead(double seconds, std::uint64_t seed,
                                        void (*setUp)(app::AutoplayPlayer&) = nullptr) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  {
    play::StallWorld stall(seed);
    stall.scene().eventPrinter->_out = out;
    app::AutoplayPlayer* player =
        app::BuildAutoplayPlayer(stall.world().engine(), stall.scene(), seed).Get();
    // It keeps its coins: the wallet is only what the stages bank and their results pay.
    player->_shopChance = 0.0f;
    if (setUp != nullptr) setUp(*player);
    stall.Step(seconds);
    stall.scene().eventPrinter->_out = nullptr;
  }
  std::fclose(out);
  std::vector<nlohmann::json> events;
  std::istringstream lines(std::string(buffer, size));
  std::free(buffer);
  for (std::string line; std::getline(lines, line);) {
    auto event = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(event.is_discarded()) << line;
    if (!event.is_discarded()) events.push_back(std::move(event));
  }
  return events;
}

// Lines read back by a real JSON parser: numbers that are not finite print as null.
TEST(EventPrinter, NumbersThatAreNotFinitePrintAsNull) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  {
    play::StallWorld stall(3);
    ASSERT_TRUE(stall.PlayFromTitle());
    stall.Step(3.0);
    stall.scene().eventPrinter->_out = out;
    EventManager::AddCoinMethod(NAN);
    GameDataManager::SetCoin(INFINITY, GameController::EpisodeSelectId);
    Stage()._coinCollected = -INFINITY;
    Stage().CheckIfGameFinish();
    stall.scene().eventPrinter->_out = nullptr;
  }
  std::fclose(out);
  std::istringstream lines(std::string(buffer, size));
  std::free(buffer);
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(lines, line);) {
    auto event = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(event.is_discarded()) << line;
    if (event["event"] != "screen") events.push_back(std::move(event));
  }
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "coin");
  EXPECT_TRUE(events[0]["value"].is_null());
  EXPECT_EQ(events[1]["event"], "stage_end");
  EXPECT_TRUE(events[1]["coins"].is_null());
  EXPECT_TRUE(events[1]["wallet"].is_null());
  EXPECT_TRUE(events[1]["goal"].is_number());
}

TEST(AutoplayPlayer, WinsStagesAndTheEventsAddUp) {
  const std::vector<nlohmann::json> events = PlayAndRead(240.0, 7);
  ASSERT_FALSE(events.empty());
  // The ads start up first: two rewarded loads, both filled within the first frames (beside
  // the month's event). The title comes first among the screens: Play leads to the stage
  // selection, and from there into play.
  std::vector<std::string> startUp;
  bool screenSeen = false;
  for (const auto& e : events) {
    if (e["event"] == "ad" && e["t"].get<double>() < 1.0) {
      EXPECT_EQ(e["format"], "rewarded");
      EXPECT_EQ(e.size(), 4u) << "no unit id: " << e.dump();
      startUp.push_back(e["what"]);
    } else if (e["event"] == "screen" && !screenSeen) {
      screenSeen = true;
      EXPECT_EQ(e["from"], "TITLE_SCREEN");
      EXPECT_EQ(e["to"], "STAGE_SELECTION");
    }
  }
  EXPECT_EQ(startUp,
            (std::vector<std::string>{"load_requested", "load_requested", "loaded", "loaded"}));
  int wins = 0;
  int lastStage = 0;
  double landed = 0.0;
  double wallet = 0.0;
  int arrived[3] = {0, 0, 0};
  int left[3] = {0, 0, 0};
  double lastTime = 0.0;
  for (const auto& e : events) {
    ASSERT_TRUE(e.contains("t") && e.contains("event")) << e.dump();
    EXPECT_GE(e["t"].get<double>(), lastTime) << e.dump();
    lastTime = e["t"].get<double>();
    const std::string kind = e["event"];
    if (kind == "stage_start") {
      landed = 0.0;
      EXPECT_GT(e["stage"].get<int>(), lastStage) << "a won stage is followed by the next one";
      lastStage = e["stage"].get<int>();
    } else if (kind == "coin") {
      landed += e["value"].get<double>();
    } else if (kind == "deposit") {
      // Coins put into savings leave the wallet, never more than it held.
      EXPECT_LE(e["amount"].get<double>(), wallet + 1.0) << e.dump();
      EXPECT_LE(e["progress"].get<double>(), e["goal"].get<double>()) << e.dump();
      wallet -= e["amount"].get<double>();
      EXPECT_NEAR(e["wallet"].get<double>(), wallet, 1.0) << e.dump();
    } else if (kind == "customer_arrive") {
      ++arrived[e["slot"].get<int>()];
    } else if (kind == "customer_leave") {
      const int slot = e["slot"].get<int>();
      ++left[slot];
      EXPECT_LE(left[slot], arrived[slot]) << "slot " << slot << " left more often than it came";
    } else if (kind == "stage_end") {
      EXPECT_EQ(e["outcome"], "win") << e.dump();
      // Every coin that landed in the stage is banked, once.
      EXPECT_NEAR(e["banked"].get<double>(), landed, 1.0) << e.dump();
      wallet += e["banked"].get<double>();
      EXPECT_NEAR(e["wallet"].get<double>(), wallet, 1.0) << e.dump();
    } else if (kind == "result") {
      // Each win is recorded once: the next stage's number stored, one more win, the
      // stage's reward paid on top of its coins.
      EXPECT_EQ(e["outcome"], "win") << e.dump();
      EXPECT_EQ(e["stage"], lastStage) << e.dump();
      EXPECT_EQ(e["stored"], lastStage + 1) << e.dump();
      EXPECT_EQ(e["wins"], wins + 1) << e.dump();
      EXPECT_GE(e["stars"].get<int>(), 1);
      EXPECT_LE(e["stars"].get<int>(), 3);
      EXPECT_GT(e["reward"].get<int>(), 0);
      wins = e["wins"];
      wallet += e["reward"].get<double>();
    }
  }
  EXPECT_GE(wins, 3);
}

// Every stage played is the fifth win's, so each win leads to the review prompt.
class EveryWinIsTheFifth : public engine::Component {
 protected:
  void OnEnable() override {
    EventManager::onChangeGameSceneEvent.Add<&EveryWinIsTheFifth::OnScene>(this);
  }
  void OnDisable() override {
    EventManager::onChangeGameSceneEvent.Remove<&EveryWinIsTheFifth::OnScene>(this);
  }

 private:
  void OnScene(GAME_SCENE scene) {
    if (scene == GAME_SCENE::INGAME) GameDataManager::TotalWins = 4;
  }
};

// At the review prompt the player takes its buttons in turn, each leads where it says, and
// it goes on playing from there (long enough to read the story it opens after the tenth
// stage).
TEST(AutoplayPlayer, AnswersTheReviewPromptWithEachButtonInTurnAndPlaysOn) {
  const std::vector<nlohmann::json> events = PlayAndRead(
      720.0, 7, [](app::AutoplayPlayer& p) { p.gameObject().AddComponent<EveryWinIsTheFifth>(); });
  std::vector<std::string> afterReview;
  std::vector<std::string> links;
  int startsAfterReview = 0;
  for (const auto& e : events) {
    if (e["event"] == "screen" && e["from"] == "REVIEW") {
      afterReview.push_back(e["to"]);
      startsAfterReview = 0;
    }
    if (e["event"] == "link")
      links.push_back(e["kind"].get<std::string>() + " " + e["scheme"].get<std::string>());
    startsAfterReview += e["event"] == "stage_start";
  }
  ASSERT_GE(afterReview.size(), 4u);
  afterReview.resize(4);
  EXPECT_EQ(afterReview, (std::vector<std::string>{"STAGE_SELECTION", "STAGE_CONFIRM",
                                                   "STAGE_SELECTION", "STAGE_CONFIRM"}));
  ASSERT_GE(links.size(), 3u);
  links.resize(3);
  EXPECT_EQ(links,
            (std::vector<std::string>{"store_page https", "feedback_form https", "mail mailto"}));
  EXPECT_GT(startsAfterReview, 0) << "it plays on after its last review";
}

// A player who only ever errs still walks every screen and starts every stage: it serves
// nothing right (wrong items, dishes binned, customers left waiting), and a stage it can't
// lose it leaves through the pause panel. An idle one starts the stage and never touches
// the kitchen.
TEST(AutoplayPlayer, AWrongOrIdlePlayerWalksTheScreensAndNeverServesRight) {
  const struct {
    const char* name;
    void (*setUp)(app::AutoplayPlayer&);
    bool leaves;  // it leaves stages it can't end
    bool binsAndErrs;
  } cases[] = {
      {"always wrong", [](app::AutoplayPlayer& p) { p._wrongMoveChance = 1.0f; }, true, true},
      {"idle", [](app::AutoplayPlayer& p) { p._idle = true; }, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<nlohmann::json> events = PlayAndRead(150.0, 7, c.setUp);
    int starts = 0;
    int left = 0;
    int serves = 0;
    int wrong = 0;
    int bins = 0;
    int arrived = 0;
    for (const auto& e : events) {
      const std::string kind = e["event"];
      starts += kind == "stage_start";
      left += kind == "stage_end" && e["outcome"] == "left";
      serves += kind == "serve" || kind == "coin_tap";
      wrong += kind == "wrong_item";
      bins += kind == "bin";
      arrived += kind == "customer_arrive";
      EXPECT_FALSE(kind == "stage_end" && e["outcome"] == "win") << e.dump();
    }
    EXPECT_EQ(serves, 0);
    EXPECT_GT(arrived, 0) << "customers come and are left waiting";
    EXPECT_EQ(left > 0, c.leaves);
    EXPECT_GE(starts, c.leaves ? 2 : 1);
    EXPECT_EQ(wrong + bins > 0, c.binsAndErrs);
  }
}

}  // namespace
