// Stage rules: the draw per difficulty counter, the replay after a loss, the counter, the
// stored stage number, and stored rules that cannot be read.
#include "stage/stage_rules.h"

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "engine/log.h"
#include "stage/stage_manager.h"
#include "tests/stage/stage_scene.h"

namespace {

// Adds up the entries of an unlock list. Stored entries are 0 or 1, so the sum is the number of
// unlocked items: {1, 0, 1, 1, 0, 1, 0} gives 4.
int Count(const std::array<int, StageManager::kUnlockCount>& list) {
  int n = 0;
  for (int v : list) n += v;
  return n;
}

// ---- stored forms ----------------------------------------------------------------------

struct UnlockTextCase {
  const char* text;
  // Holds nullopt when the parser must refuse the text. That differs from a list of zeros, which
  // is a valid result and is what "0" gives.
  std::optional<StageRules::UnlockList> expected;
};

class StageRulesUnlockTextTest : public testing::TestWithParam<UnlockTextCase> {};

// Compares the optionals whole, so a refused text can't pass for an empty list, or the other way
// round.
TEST_P(StageRulesUnlockTextTest, ReadsOnlyTheDrawsForm) {
  EXPECT_EQ(StageRules::ParseUnlockList(GetParam().text), GetParam().expected);
}

// A short text is legal and its missing tail reads as 0, so "1,1" becomes {1, 1, 0, 0, 0, 0, 0}.
// An eighth entry, an empty entry between or after commas, a space, another separator and a digit
// other than 0 or 1 each refuse the whole text. The long run of nines doesn't fit an int, so it
// checks that an overflowing number is refused and not cut down.
INSTANTIATE_TEST_SUITE_P(
    Texts, StageRulesUnlockTextTest,
    testing::Values(UnlockTextCase{"1,0,1,1,0,1,0", StageRules::UnlockList{1, 0, 1, 1, 0, 1, 0}},
                    UnlockTextCase{"1,1", StageRules::UnlockList{1, 1, 0, 0, 0, 0, 0}},
                    UnlockTextCase{"0", StageRules::UnlockList{}}, UnlockTextCase{"", std::nullopt},
                    UnlockTextCase{"1,,0", std::nullopt}, UnlockTextCase{"1,0,", std::nullopt},
                    UnlockTextCase{"1,0,1,1,0,1,0,1", std::nullopt},
                    UnlockTextCase{"1,2,0", std::nullopt}, UnlockTextCase{"1,-1", std::nullopt},
                    UnlockTextCase{"1, 0", std::nullopt}, UnlockTextCase{"1;0", std::nullopt},
                    UnlockTextCase{"x", std::nullopt},
                    UnlockTextCase{"99999999999999999999", std::nullopt}));

// Sends each value through NameOf and back through the matching parser. The bounds 5, 4 and 3 are
// written out and the enums are walked from 0, so a value added to an enum is tested only once its
// bound here is raised.
TEST(StageRulesNames, EveryStoredNameReadsBack) {
  for (int i = 0; i < 5; ++i) {
    const auto v = static_cast<GAME_TOPPING_VARIETY>(i);
    EXPECT_EQ(StageRules::ParseVariety(StageRules::NameOf(v)), v);
  }
  for (int i = 0; i < 4; ++i) {
    const auto m = static_cast<GAME_MODE_VARIETY>(i);
    EXPECT_EQ(StageRules::ParseMode(StageRules::NameOf(m)), m);
  }
  for (int i = 0; i < 3; ++i) {
    const auto p = static_cast<GAME_PENALTY>(i);
    EXPECT_EQ(StageRules::ParsePenalty(StageRules::NameOf(p)), p);
  }
  // Names are matched by exact case: the same mode spelled in lower case is refused.
  EXPECT_EQ(StageRules::ParseMode("coin_inf_time"), std::nullopt);
}

// ---- the draw --------------------------------------------------------------------------

struct DrawCase {
  // One row of the difficulty table. Min and max are both allowed values, while `modes` and
  // `penalties` must be met exactly: nothing outside them may be drawn, and each member has to
  // turn up.
  int counter;
  GAME_TOPPING_VARIETY variety;
  std::set<GAME_MODE_VARIETY> modes;
  std::set<GAME_PENALTY> penalties;
  // Counts of unlocked items, with the first topping included in the topping count.
  int toppingsMin, toppingsMax, drinks;
  int timeMin, timeMax;
  int coinMin, coinMax;
  int serveMin, serveMax;
};

// The modes without a time limit, which are the only ones drawn at counters 1 to 3.
const std::set<GAME_MODE_VARIETY> kUntimed{GAME_MODE_VARIETY::COIN_inf_TIME,
                                           GAME_MODE_VARIETY::SERVE_inf_TIME};
const std::set<GAME_MODE_VARIETY> kAllModes{
    GAME_MODE_VARIETY::COIN_inf_TIME, GAME_MODE_VARIETY::COIN_limited_TIME,
    GAME_MODE_VARIETY::SERVE_inf_TIME, GAME_MODE_VARIETY::SERVE_limited_TIME};
// Penalties join the draw at counter 5; below that each stage has none.
const std::set<GAME_PENALTY> kNoPenalty{GAME_PENALTY::NONE};
const std::set<GAME_PENALTY> kAllPenalties{GAME_PENALTY::NONE, GAME_PENALTY::RECYCLE_BIN,
                                           GAME_PENALTY::ANGRY_CUSTOMER};

class StageRulesDrawTest : public test::StageSceneTest,
                           public testing::WithParamInterface<DrawCase> {};

// Draws 150 times per counter and checks each draw against the row, then checks that the draws
// together covered each allowed mode and penalty. If four modes were equally likely, a given one
// would stay away with a chance of (3/4)^150, far below one in a billion, so a missing one points
// to the draw and not to bad luck.
TEST_P(StageRulesDrawTest, DrawsWithinTheCountersRules) {
  const DrawCase& c = GetParam();
  std::set<GAME_MODE_VARIETY> modesSeen;
  std::set<GAME_PENALTY> penaltiesSeen;
  for (int draw = 0; draw < 150; ++draw) {
    // No loss has been recorded in this store, so each call below makes a new draw and doesn't
    // replay the previous one.
    prefs().SetInt("Progress", c.counter);
    stage->startLoadGameVariety();
    SCOPED_TRACE("draw " + std::to_string(draw));
    EXPECT_EQ(stage->CurRandomVariety, c.variety);
    EXPECT_EQ(stage->progress, c.counter);
    EXPECT_TRUE(c.modes.count(stage->CurRandomGameModeVariety));
    EXPECT_TRUE(c.penalties.count(stage->CurRandomGamePenalty));
    modesSeen.insert(stage->CurRandomGameModeVariety);
    penaltiesSeen.insert(stage->CurRandomGamePenalty);

    // The first topping is unlocked in every draw, whatever the rest of the list holds.
    EXPECT_EQ(stage->_toppingUnlock[0], 1);
    EXPECT_GE(Count(stage->_toppingUnlock), c.toppingsMin);
    EXPECT_LE(Count(stage->_toppingUnlock), c.toppingsMax);
    EXPECT_EQ(Count(stage->_drinkUnlock), c.drinks);

    // The time is drawn and stored even for an untimed mode. The fallback of -1 lies below each
    // row's minimum, so a key that was never written fails the next check.
    const float stored = prefs().GetFloat("RandomTime", -1.0f);
    EXPECT_GE(stored, static_cast<float>(c.timeMin));
    EXPECT_LE(stored, static_cast<float>(c.timeMax));
    // Only whole numbers are drawn. The reader of stored rules relies on this too: it refuses
    // 450.5.
    EXPECT_EQ(stored, std::floor(stored));
    if (StageRules::IsTimed(stage->CurRandomGameModeVariety)) {
      EXPECT_EQ(stage->_time, stored);
    } else {
      // An untimed stage holds the no-limit value in its field, although the store has a drawn
      // time.
      EXPECT_EQ(stage->_time, test::kNoLimit);
    }
    // Both goals are drawn in each mode, so the one the mode doesn't use must stay in its range as
    // well.
    EXPECT_GE(stage->_maxGoal, static_cast<float>(c.coinMin));
    EXPECT_LE(stage->_maxGoal, static_cast<float>(c.coinMax));
    EXPECT_GE(stage->_customerServedGoal, c.serveMin);
    EXPECT_LE(stage->_customerServedGoal, c.serveMax);

    // The stored text must describe the same lists the stage now holds, or a replay after a loss
    // would bring back other rules.
    EXPECT_EQ(prefs().GetString("RandomToppingUnlock"),
              StageRules::FormatUnlockList(stage->_toppingUnlock));
    EXPECT_EQ(prefs().GetString("RandomDrinkUnlock"),
              StageRules::FormatUnlockList(stage->_drinkUnlock));
    EXPECT_EQ(prefs().GetString("RandomModeVariety"),
              StageRules::NameOf(stage->CurRandomGameModeVariety));
  }
  // The loop only proved that nothing foreign was drawn. Equality here also fails when an allowed
  // mode or penalty never came up.
  EXPECT_EQ(modesSeen, c.modes);
  EXPECT_EQ(penaltiesSeen, c.penalties);
}

// Counters 2 and 3 share one set of rules, and so do the times and coin goals of 5 and 6. The
// tests of unreadable stored rules lean on the last row: their 449, 80000 and 8 lie one step
// outside its 450, 79999 and 7, so a change to FULL's ranges needs a change there too.
INSTANTIATE_TEST_SUITE_P(
    Counters, StageRulesDrawTest,
    testing::Values(DrawCase{1, GAME_TOPPING_VARIETY::EASY, kUntimed, kNoPenalty, 4, 4, 1, 150, 299,
                             15000, 29999, 3, 4},
                    DrawCase{2, GAME_TOPPING_VARIETY::MEDIUM, kUntimed, kNoPenalty, 4, 5, 2, 250,
                             399, 40000, 79999, 4, 5},
                    DrawCase{3, GAME_TOPPING_VARIETY::MEDIUM, kUntimed, kNoPenalty, 4, 5, 2, 250,
                             399, 40000, 79999, 4, 5},
                    DrawCase{4, GAME_TOPPING_VARIETY::HARD, kAllModes, kNoPenalty, 5, 6, 4, 350,
                             499, 40000, 79999, 4, 6},
                    DrawCase{5, GAME_TOPPING_VARIETY::INTENSE, kAllModes, kAllPenalties, 7, 7, 5,
                             450, 599, 40000, 79999, 5, 6},
                    DrawCase{6, GAME_TOPPING_VARIETY::FULL, kAllModes, kAllPenalties, 7, 7, 7, 450,
                             599, 40000, 79999, 5, 7}),
    [](const testing::TestParamInfo<DrawCase>& info) {
      // GoogleTest wants unique names of letters, digits and underscores, so the row for counter 4
      // is called "Counter4".
      return "Counter" + std::to_string(info.param.counter);
    });

// ---- counter, outcome and replay -------------------------------------------------------

class StageRulesTest : public test::StageSceneTest {
 protected:
  // A copy of the rule fields the stage holds, for comparing before and after a replay. The
  // defaulted comparison goes field by field and compares floats exactly, so a time that lost
  // precision in the store would show up.
  struct Rules {
    GAME_TOPPING_VARIETY variety;
    GAME_MODE_VARIETY mode;
    GAME_PENALTY penalty;
    std::array<int, 7> toppings, drinks;
    float time, maxGoal;
    int servedGoal;
    bool operator==(const Rules&) const = default;
  };
  // Fills the struct by position. `toppings` and `drinks` share a type, as do `time` and
  // `maxGoal`, so swapping one pair here or in the struct still compiles.
  Rules Held() const {
    return {stage->CurRandomVariety,
            stage->CurRandomGameModeVariety,
            stage->CurRandomGamePenalty,
            stage->_toppingUnlock,
            stage->_drinkUnlock,
            stage->_time,
            stage->_maxGoal,
            stage->_customerServedGoal};
  }
};

// 0 and 7 are the nearest values outside the range; -3 and 1000 lie further out. Each must be
// reported, drawn as counter 1 and corrected in the store.
TEST_F(StageRulesTest, CounterOutsideOneToSixDrawsEasyAndStoresOne) {
  for (int counter : {0, 7, -3, 1000}) {
    SCOPED_TRACE(counter);
    // Without this, the message logged for an earlier counter would satisfy the check for a later
    // one.
    world.log().Clear();
    prefs().SetInt("Progress", counter);
    stage->startLoadGameVariety();
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error,
                                     "Invalid progress value. Resetting progress to 1."));
    EXPECT_EQ(stage->CurRandomVariety, GAME_TOPPING_VARIETY::EASY);
    EXPECT_EQ(Count(stage->_toppingUnlock), 4);
    EXPECT_EQ(prefs().GetInt("Progress", -1), 1);
  }
}

// With an empty store there is neither an outcome nor a counter. The missing outcome counts as a
// completed stage, which leads to a draw and not to a replay of rules that don't exist.
TEST_F(StageRulesTest, FirstStageEverDrawsEasyWithCounterOne) {
  stage->startLoadGameVariety();
  EXPECT_TRUE(stage->progressStageComplete);
  EXPECT_EQ(stage->progress, 1);
  EXPECT_EQ(stage->CurRandomVariety, GAME_TOPPING_VARIETY::EASY);
}

TEST_F(StageRulesTest, LossesReplayTheSameRulesAndOnlyWinsMoveTheCounter) {
  prefs().SetInt("Progress", 5);
  stage->startLoadGameVariety();
  // Find a timed draw, so the replay has a time limit to reproduce.
  for (int i = 0; i < 50 && !StageRules::IsTimed(stage->CurRandomGameModeVariety); ++i) {
    stage->startLoadGameVariety();
  }
  // An untimed draw would make the comparison of times below meaningless, so the test stops here
  // if none of the draws was timed.
  ASSERT_TRUE(StageRules::IsTimed(stage->CurRandomGameModeVariety));
  const Rules lost = Held();

  for (int replay = 0; replay < 2; ++replay) {
    SCOPED_TRACE("replay " + std::to_string(replay));
    // Records a loss. This leaves the counter at 5 and makes the next start replay.
    stage->SelesaiSessionPermainan(false);
    stage->_time = 1.0f;  // whatever the stage did to its fields
    // With the fields overwritten, they can match the snapshot again only if the start reloads
    // them from the store.
    stage->_toppingUnlock.fill(0);
    stage->startLoadGameVariety();
    EXPECT_FALSE(stage->progressStageComplete);
    EXPECT_EQ(Held(), lost);
    EXPECT_EQ(stage->progress, 5);
    EXPECT_TRUE(world.log().Contains("Load stage terakhir"));
  }

  // A win moves the counter from 5 to 6 and stores the outcome as 1, so the next start draws
  // again, now by the rules of counter 6.
  stage->SelesaiSessionPermainan(true);
  EXPECT_EQ(prefs().GetInt("Progress", -1), 6);
  EXPECT_EQ(prefs().GetInt("LastProgressStageComplete", -1), 1);
  stage->startLoadGameVariety();
  EXPECT_EQ(stage->CurRandomVariety, GAME_TOPPING_VARIETY::FULL);
  stage->SelesaiSessionPermainan(true);
  EXPECT_EQ(prefs().GetInt("Progress", -1), 1);  // 6 wraps to 1
}

TEST_F(StageRulesTest, AnUntimedStageReplaysWithoutATimeLimit) {
  test::StoredRules rules;
  rules.mode = "SERVE_inf_TIME";
  // A stored time of 421 must not reach the stage, because the mode has no limit.
  rules.time = 421.0f;
  StoreRulesForReplay(rules);
  stage->startLoadGameVariety();
  EXPECT_EQ(stage->CurRandomGameModeVariety, GAME_MODE_VARIETY::SERVE_inf_TIME);
  EXPECT_EQ(stage->_time, test::kNoLimit);
  // The test leaves the toppings of StoredRules alone, so this is the list they carry by default.
  EXPECT_EQ(stage->_toppingUnlock, (std::array<int, 7>{1, 0, 1, 1, 0, 1, 0}));
}

// Stores only the outcome and the variety. The other missing keys don't cause a new draw but take
// defaults, and those may lie outside the drawn ranges: the coin goal becomes 1, although MEDIUM
// draws at least 40000. A missing variety is treated differently and does cause a new draw.
TEST_F(StageRulesTest, MissingRuleValuesTakeTheirDefaults) {
  prefs().SetInt("LastProgressStageComplete", 0);
  prefs().SetString("RandomVariety", "MEDIUM");
  stage->startLoadGameVariety();
  EXPECT_EQ(stage->CurRandomVariety, GAME_TOPPING_VARIETY::MEDIUM);
  EXPECT_EQ(stage->CurRandomGameModeVariety, GAME_MODE_VARIETY::COIN_inf_TIME);
  EXPECT_EQ(stage->CurRandomGamePenalty, GAME_PENALTY::NONE);
  EXPECT_EQ(stage->_time, test::kNoLimit);
  EXPECT_EQ(stage->_maxGoal, 1.0f);
  EXPECT_EQ(stage->_customerServedGoal, 1);
}

// ---- stored rules that cannot be read ----------------------------------------------------

struct BadStoredCase {
  const char* name;
  // Serves twice: it is the key to spoil, and the text the logged error must contain.
  const char* key;
  const char* text;  // stored as a string unless `number` is set
  // Takes precedence over `text`. With neither set, the key is deleted.
  std::optional<double> number;
};

class StageRulesBadStoreTest : public test::StageSceneTest,
                               public testing::WithParamInterface<BadStoredCase> {};

// Stores a valid FULL set at the lowest amounts of its draw, spoils a single key and starts the
// stage. Since the rest is valid, the error and the new draw can only come from that key.
TEST_P(StageRulesBadStoreTest, IsLoggedAndReplacedByFreshRules) {
  test::StoredRules rules;
  rules.variety = "FULL";
  rules.time = 450.0f;
  rules.maxGoal = 40000.0f;
  rules.servedGoal = 5;
  StoreRulesForReplay(rules);
  // Counter 1 draws EASY while the stored rules say FULL, so the variety alone shows whether the
  // stage drew again or kept the stored set.
  prefs().SetInt("Progress", 1);
  const BadStoredCase& c = GetParam();
  if (c.text == nullptr && !c.number) {
    prefs().DeleteKey(c.key);
  } else if (c.number) {
    // The served goal is kept as an int and the other numbers as floats, so each is written in the
    // type its key normally has.
    if (std::string(c.key) == "RandomMaxServedGoal") {
      prefs().SetInt(c.key, static_cast<int>(*c.number));
    } else {
      prefs().SetFloat(c.key, static_cast<float>(*c.number));
    }
  } else {
    prefs().SetString(c.key, c.text);
  }

  stage->startLoadGameVariety();

  EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, c.key));
  // Fresh rules of counter 1, stored in the draw's form.
  EXPECT_EQ(stage->CurRandomVariety, GAME_TOPPING_VARIETY::EASY);
  EXPECT_EQ(stage->_toppingUnlock[0], 1);
  EXPECT_EQ(Count(stage->_toppingUnlock), 4);
  EXPECT_EQ(Count(stage->_drinkUnlock), 1);
  // The store must be overwritten as well, or the next replay would meet the same unreadable
  // value.
  EXPECT_EQ(prefs().GetString("RandomVariety"), "EASY");
  EXPECT_TRUE(StageRules::ParseUnlockList(prefs().GetString("RandomToppingUnlock")));
}

// Some cases are near misses: "COIN" is only the start of a mode name, "2" is a number where a
// penalty name belongs, and 3e38 is huge but still a finite float. 2147483647 is the largest int
// and a double holds it exactly, so the cast in the test keeps its value.
INSTANTIATE_TEST_SUITE_P(
    Stored, StageRulesBadStoreTest,
    testing::Values(
        BadStoredCase{"MissingVariety", "RandomVariety", nullptr, std::nullopt},
        BadStoredCase{"UnknownVariety", "RandomVariety", "HUGE", std::nullopt},
        BadStoredCase{"UnknownMode", "RandomModeVariety", "COIN", std::nullopt},
        BadStoredCase{"NumericPenalty", "RandomGamePenalty", "2", std::nullopt},
        BadStoredCase{"ToppingsNotNumbers", "RandomToppingUnlock", "1,0,a", std::nullopt},
        BadStoredCase{"ToppingsTooMany", "RandomToppingUnlock", "1,1,1,1,1,1,1,1", std::nullopt},
        BadStoredCase{"ToppingsEmpty", "RandomToppingUnlock", "", std::nullopt},
        BadStoredCase{"DrinksWrongSeparator", "RandomDrinkUnlock", "1;0", std::nullopt},
        BadStoredCase{"TimeNotANumber", "RandomTime", nullptr, std::nan("")},
        BadStoredCase{"TimeNegative", "RandomTime", nullptr, -5.0},
        BadStoredCase{"CoinGoalZero", "RandomMaxGoal", nullptr, 0.0},
        BadStoredCase{"ServeGoalNegative", "RandomMaxServedGoal", nullptr, -2.0},
        // Amounts the difficulty table never draws (the variety stored is FULL).
        BadStoredCase{"TimeTiny", "RandomTime", nullptr, 1e-30},
        BadStoredCase{"TimeBelowTheDraw", "RandomTime", nullptr, 449.0},
        BadStoredCase{"TimeWithAFraction", "RandomTime", nullptr, 450.5},
        BadStoredCase{"CoinGoalHuge", "RandomMaxGoal", nullptr, 3e38},
        BadStoredCase{"CoinGoalAboveTheDraw", "RandomMaxGoal", nullptr, 80000.0},
        BadStoredCase{"ServeGoalHuge", "RandomMaxServedGoal", nullptr, 2147483647.0},
        BadStoredCase{"ServeGoalAboveTheDraw", "RandomMaxServedGoal", nullptr, 8.0}),
    [](const testing::TestParamInfo<BadStoredCase>& info) { return info.param.name; });

// ---- the stage number ----------------------------------------------------------------------

TEST_F(StageRulesTest, StageNumberIsOneBasedAndStoredAtOnce) {
  // The fixture has already run the first frame, so the stage number was loaded from an empty
  // store before the test body begins.
  EXPECT_EQ(stage->_curStage, 1);
  EXPECT_TRUE(world.log().Contains("No saved progress found. Starting from stage 1."));

  stage->startLoadGameVariety();
  EXPECT_TRUE(prefs().hasUnsavedChanges());  // the rules wait for the store's own write
  // The draw above left unsaved changes behind. That they are gone after this call shows that it
  // writes the store itself.
  stage->AddStageProgress(1);
  EXPECT_EQ(stage->_curStage, 2);
  EXPECT_EQ(prefs().GetInt("StageProgress", -1), 2);
  EXPECT_FALSE(prefs().hasUnsavedChanges());  // written through at once
}

struct StoredStageCase {
  int stored;
  int loaded;
};

class StageNumberLoadTest : public test::StageSceneTest,
                            public testing::WithParamInterface<StoredStageCase> {};

// The stage loaded its number once in the fixture, before anything was stored, so the test has to
// load again.
TEST_P(StageNumberLoadTest, ReadsTheStoredNumberWhenItIsAStage) {
  prefs().SetInt("StageProgress", GetParam().stored);
  stage->LoadGameProgress();
  EXPECT_EQ(stage->_curStage, GetParam().loaded);
}

// Stage numbers start at 1, so 0 and -4 fall back to 1. The largest int is an ordinary stage
// number and is kept.
INSTANTIATE_TEST_SUITE_P(Stored, StageNumberLoadTest,
                         testing::Values(StoredStageCase{12, 12}, StoredStageCase{1, 1},
                                         StoredStageCase{150, 150}, StoredStageCase{0, 1},
                                         StoredStageCase{-4, 1},
                                         StoredStageCase{std::numeric_limits<int>::max(),
                                                         std::numeric_limits<int>::max()}));

// A stage number at the top of the range stays there: it never wraps to a negative stage.
TEST_F(StageRulesTest, StageNumberSaturatesAtTheTopOfItsRange) {
  stage->_curStage = std::numeric_limits<int>::max();
  // Adding 1 to the largest int would be signed overflow, which C++ leaves undefined. The limit
  // has to be tested before the addition, and the capped number is still stored.
  stage->AddStageProgress(1);
  EXPECT_EQ(stage->_curStage, std::numeric_limits<int>::max());
  EXPECT_EQ(prefs().GetInt("StageProgress", -1), std::numeric_limits<int>::max());
}

}  // namespace
