// The spawner's and the customer's draws: looks, patience, coin splits, street walkers,
// and the floating coin text.
#include <algorithm>
#include <numeric>
#include <set>

#include "core/game_controller.h"
#include "engine/random.h"
#include "tests/stage/customer_stage_fixture.h"

// --- looks ----------------------------------------------------------------------

struct LookCase {
  const char* name;
  int curStage;
  bool eventStage;
  // The looks held by the three places. A draw equal to one of them is refused and made again.
  std::array<int, 3> remembered;
  std::vector<double> draws;
  int expected;
  friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
};

class LookDrawTest : public CustomerStageTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookDrawTest, DrawsUntilTheLookIsNotOneOfTheThreeRemembered) {
  const LookCase& c = GetParam();
  stage_->_curStage = c.curStage;
  controller_->_isEventStageSelected = c.eventStage;
  manager_->_customerSkinsOnPlace = c.remembered;
  for (double v : c.draws) engine::Random::Script({v});
  EXPECT_EQ(manager_->SetCustomerSkins(), c.expected);
  // A value left over would mean that an earlier draw was accepted than the case intends.
  EXPECT_EQ(engine::Random::scriptedLeft(), 0u);
}

// In SixTurnedSevenCanStillRepeat the 6 becomes 7, which is remembered and refused, the plain 7 is
// refused too, and 0 is taken. So the change from 6 to 7 comes before the comparison.
// FreeSlotsAreRememberedToo refuses 0 because the places hold 0, whether or not a customer stands
// there.
INSTANTIATE_TEST_SUITE_P(
    Looks, LookDrawTest,
    ::testing::Values(LookCase{"SixBecomesSeven", 5, false, {0, 1, 2}, {6}, 7},
                      LookCase{"RememberedLookIsDrawnAgain", 5, false, {3, 4, 5}, {4, 3, 8}, 8},
                      LookCase{"SixTurnedSevenCanStillRepeat", 5, false, {7, 1, 2}, {6, 7, 0}, 0},
                      LookCase{"FreeSlotsAreRememberedToo", 30, false, {0, 0, 0}, {0, 16}, 16},
                      LookCase{"EventStageUsesEveryLook", 3, true, {0, 1, 2}, {31}, 31}),
    [](const auto& info) { return std::string(info.param.name); });

struct LookRangeCase {
  const char* name;
  int curStage;
  bool eventStage;
  int upper;  // looks 0 .. upper - 1 may appear
  friend void PrintTo(const LookRangeCase& c, std::ostream* os) { *os << c.name; }
};

class LookRangeTest : public CustomerStageTest,
                      public ::testing::WithParamInterface<LookRangeCase> {};

TEST_P(LookRangeTest, LooksStayWithinTheStagesRangeAndNeverShowSix) {
  const LookRangeCase& c = GetParam();
  stage_->_curStage = c.curStage;
  controller_->_isEventStageSelected = c.eventStage;
  std::set<int> seen;
  for (int i = 0; i < 3000; ++i) {
    const int look = manager_->SetCustomerSkins();
    // The three places are overwritten in turn, so each draw has to avoid the three looks before
    // it, as with a full counter.
    manager_->_customerSkinsOnPlace[static_cast<std::size_t>(i % 3)] = look;
    seen.insert(look);
  }
  std::set<int> allowed;
  for (int t = 0; t < c.upper; ++t) {
    if (t != 6) allowed.insert(t);
  }
  // Equality checks both directions: no look outside the range, and none inside it that fails to
  // appear in 3000 draws. For an upper bound of 9 that is 0 to 8 without 6, eight looks.
  EXPECT_EQ(seen, allowed);
}

// The cases sit on both sides of each limit: stage 20 gives 9, 21 and 100 give 17, and 101 gives
// 32. An event stage gets the full range even at stage 1.
INSTANTIATE_TEST_SUITE_P(Ranges, LookRangeTest,
                         ::testing::Values(LookRangeCase{"UpToStage20", 20, false, 9},
                                           LookRangeCase{"UpToStage100", 21, false, 17},
                                           LookRangeCase{"Stage100", 100, false, 17},
                                           LookRangeCase{"Above100", 101, false, 32},
                                           LookRangeCase{"EventStage", 1, true, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- patience -------------------------------------------------------------------

struct PatienceCase {
  const char* name;
  int look;
  int curStage;
  float low;
  float high;
  bool forgetful;
  friend void PrintTo(const PatienceCase& c, std::ostream* os) { *os << c.name; }
};

class PatienceTest : public CustomerStageTest,
                     public ::testing::WithParamInterface<PatienceCase> {};

TEST_P(PatienceTest, PatienceIsDrawnFromTheLooksRange) {
  const PatienceCase& c = GetParam();
  stage_->_curStage = c.curStage;
  // No look equals -1, so the scripted look cannot be refused and redrawn.
  manager_->_customerSkinsOnPlace = {-1, -1, -1};
  float lowest = 1e9f;
  float highest = -1e9f;
  for (int i = 0; i < 400; ++i) {
    // The look is the first thing SetUp draws. Patience comes from the unscripted draws after it,
    // so it varies over the 400 rounds.
    engine::Random::Script({static_cast<double>(c.look)});
    CustomerClass* customer = engine::Instantiate(templates().customer);
    customer->SetUp(0, 1);
    // The customer just set up may have left its look behind; clearing it lets the next round
    // script the same one.
    manager_->_customerSkinsOnPlace = {-1, -1, -1};
    EXPECT_EQ(static_cast<int>(customer->_customerType), c.look);
    EXPECT_EQ(customer->_cooldown, customer->_cooldownMax);
    EXPECT_EQ(customer->_canForget, c.forgetful);
    lowest = std::min(lowest, customer->_cooldownMax);
    highest = std::max(highest, customer->_cooldownMax);
    engine::Destroy(&customer->gameObject());
    world_->StepFrames(1);
  }
  EXPECT_GE(lowest, c.low);
  EXPECT_LE(highest, c.high);
  // The extremes must also come within 2 s of both ends, so a range that is too narrow fails. Even
  // for the 40 s range, 400 evenly spread draws miss a given end about once in a billion runs.
  EXPECT_LT(lowest, c.low + 2.0f);
  EXPECT_GT(highest, c.high - 2.0f);
}

// The first two stages add 3600 s to the look's own range: 24 to 64 becomes 3624 to 3664, and the
// short 24 to 44 becomes 3624 to 3644.
INSTANTIATE_TEST_SUITE_P(
    Looks, PatienceTest,
    ::testing::Values(PatienceCase{"Ordinary", 0, 5, 24.0f, 64.0f, false},
                      PatienceCase{"Mbamba", 17, 30, 24.0f, 44.0f, false},
                      PatienceCase{"ParkirForgets", 23, 101, 24.0f, 44.0f, true},
                      PatienceCase{"FirstStagesWaitAnHour", 8, 2, 3624.0f, 3664.0f, false},
                      PatienceCase{"ShortLookInStageOne", 23, 1, 3624.0f, 3644.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- coin splits ----------------------------------------------------------------

struct SplitCase {
  float value;
  int count;
  std::vector<float> expected;
  friend void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.value << " over " << c.count;
  }
};

class CoinSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CoinSplitTest, CoinsCarryWholeSharesAndTogetherExactlyTheValue) {
  const SplitCase& c = GetParam();
  // Starts at -1, which is no valid share, so an entry that the split leaves unwritten is noticed.
  std::vector<float> out(static_cast<std::size_t>(c.count), -1.0f);
  CustomerManager::SplitCoinValue(c.value, c.count, out.data());
  EXPECT_EQ(out, c.expected);
  EXPECT_EQ(std::accumulate(out.begin(), out.end(), 0.0f), c.value);
}

// Each coin takes the value divided by the count, rounded up, until the rest is smaller. 1000 over
// 7 is 142.9, so six coins carry 143 and the last 1000 - 858 = 142. 10 over 6 rounds up to 2,
// which uses up the value after five coins and leaves 0 for the sixth. A fraction ends up in the
// last coin that carries anything.
INSTANTIATE_TEST_SUITE_P(
    Splits, CoinSplitTest,
    ::testing::Values(SplitCase{10.0f, 6, {2, 2, 2, 2, 2, 0}}, SplitCase{12.0f, 5, {3, 3, 3, 3, 0}},
                      SplitCase{1000.0f, 7, {143, 143, 143, 143, 143, 143, 142}},
                      SplitCase{0.0f, 5, {0, 0, 0, 0, 0}},
                      SplitCase{7.0f, 9, {1, 1, 1, 1, 1, 1, 1, 0, 0}},
                      SplitCase{2200.5f, 9, {245, 245, 245, 245, 245, 245, 245, 245, 240.5f}}));

TEST_F(CustomerStageTest, AScatterSpawnsFiveToNineCoinsFromThePool) {
  StartStage();
  engine::Transform* anchor = Counter(0)->_coinSpawnPos.Get();
  for (int n : {5, 9}) {
    // The first draw of a scatter is its number of coins.
    engine::Random::Script({static_cast<double>(n)});
    manager_->SpawnCoinSatter(anchor, 100.0f);
    EXPECT_EQ(anchor->childCount(), n);
    RunUntil(playTime() + 2.0);
    EXPECT_EQ(anchor->childCount(), 0);
  }
  ASSERT_EQ(hub_->coins.size(), 14u);
  EXPECT_EQ(std::accumulate(hub_->coins.begin(), hub_->coins.end(), 0.0f), 200.0f);
  // The first payout made five coins; the second took those back and added four, so the pool has
  // made nine, not fourteen.
  EXPECT_EQ(ObjectPool::Count(templates().coin), 9);  // the second payout reused the first's coins
}

TEST_F(CustomerStageTest, TheHappyCustomerCoinCarriesTheWholeValueAndIsNotPooled) {
  StartStage();
  manager_->SpawnCustomerEmoticonSatter(Counter(0)->_coinSpawnPos.Get(), 2200.0f);
  RunUntil(2.0);
  EXPECT_EQ(hub_->coins, std::vector<float>{2200.0f});
  EXPECT_EQ(ObjectPool::Count(templates().happyCoin), 0);
}

// --- street walkers -------------------------------------------------------------

TEST_F(CustomerStageTest, StreetWalkersNeverRepeatTheLookBeforeThemAndThenLeave) {
  StartStage();
  manager_->_pSpawn = 3.0f;
  std::vector<int> looks;
  // A walker that came into the street since the last frame: walkers come from a pool, so
  // one that walked before may come again.
  std::vector<const PedestrianClass*> walkers;
  std::vector<const PedestrianClass*> lastFrame;
  engine::GameObject* street = manager_->_pedestrianContainer.Get();
  // 2400 * 16 frames at 64 per second are 600 s, enough for well over 60 walkers at one every 3 s.
  for (int i = 0; i < 2400 * 16; ++i) {
    world_->StepFrames(1);
    // The frames are stepped directly instead of through RunUntil, so the fixture's own frame
    // count is kept in step by hand.
    ++playFrames_;
    lastFrame.swap(walkers);
    walkers.clear();
    for (int k = 0; k < street->transform().childCount(); ++k) {
      auto* walker = street->transform().GetChild(k)->gameObject().GetComponent<PedestrianClass>();
      walkers.push_back(walker);
      if (std::find(lastFrame.begin(), lastFrame.end(), walker) == lastFrame.end()) {
        // Read in the frame in which the walker appears, before another spawn can replace it; the
        // skin check below confirms that the two belong together.
        looks.push_back(manager_->_prevskin);
        EXPECT_EQ(walker->PedestrianGrap->skin(),
                  kPedestrianTypeNames[static_cast<std::size_t>(manager_->_prevskin)]);
      }
    }
  }
  ASSERT_GT(looks.size(), 60u);
  for (std::size_t i = 1; i < looks.size(); ++i) EXPECT_NE(looks[i], looks[i - 1]);
  // Look 7 is not used for walkers; the seven others must all turn up.
  EXPECT_EQ(std::count(looks.begin(), looks.end(), 7), 0);
  EXPECT_EQ(std::set<int>(looks.begin(), looks.end()).size(), 7u);
  // Each walk takes 4 or 5 s; walkers are removed at its end.
  EXPECT_LE(street->transform().childCount(), 2);
}

TEST_F(CustomerStageTest, AWalkerKeepsItsLookWhenItsSkeletonDataArrives) {
  StartStage();
  // One frame's length, so the first walker comes on the very first frame.
  manager_->_pSpawn = 1.0f / 64.0f;
  engine::Random::Script({1, 4, 4});  // from the right end, look 4, a 4 s walk
  RunUntil(1.0 / 64.0);
  engine::GameObject* street = manager_->_pedestrianContainer.Get();
  ASSERT_EQ(street->transform().childCount(), 1);
  auto* walker = street->transform().GetChild(0)->gameObject().GetComponent<PedestrianClass>();
  // The look is chosen at the spawn, before the skeleton data is set. Setting the data must not
  // put the default skin back.
  RunUntil(3.0 / 64.0);  // its Start has run
  EXPECT_EQ(walker->PedestrianGrap->skeletonData, "pedestrians");
  EXPECT_EQ(walker->PedestrianGrap->skin(), "LittleBoy");
  EXPECT_EQ(walker->PedestrianGrap->currentAnimation(0), "animation");
  EXPECT_LT(walker->PedestrianGrap->transform().localScale().x, 0.0f);  // walks right to left
  // The spawn at 1/64 s, the walk of 4 s and one more frame in which the walker is removed.
  RunUntil(1.0 / 64.0 + 4.0 + 1.0 / 64.0);
  EXPECT_EQ(street->transform().childCount(), 0);
}

// --- the floating coin text -----------------------------------------------------

struct CoinTextCase {
  float value;
  bool tips;
  const char* text;
  friend void PrintTo(const CoinTextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class CoinTextFormatTest : public ::testing::TestWithParam<CoinTextCase> {};

TEST_P(CoinTextFormatTest, ShowsTheAmountInTheGeneralFormat) {
  EXPECT_EQ(CoinTextClass::FormatAmount(GetParam().value, GetParam().tips), GetParam().text);
}

// Zero and negative amounts are shown as 10. Large amounts are written out without an exponent,
// and a fraction appears when there is one.
INSTANTIATE_TEST_SUITE_P(Texts, CoinTextFormatTest,
                         ::testing::Values(CoinTextCase{0.0f, false, " + 10"},
                                           CoinTextCase{-3.0f, false, " + 10"},
                                           CoinTextCase{1500.0f, false, " + 1500"},
                                           CoinTextCase{250.0f, true, "TIPS + 250"},
                                           CoinTextCase{2200.5f, false, " + 2200.5"},
                                           CoinTextCase{1234567.0f, false, " + 1234567"}));

TEST_F(CustomerStageTest, CoinTextRisesAboveItsAnchorPlaysItsTriggerAndRemovesItself) {
  StartStage();
  engine::Transform* anchor = Counter(1)->_coinSpawnPos.Get();
  manager_->SpawnCoinText(anchor, 250.0f, true);
  ASSERT_EQ(anchor->childCount(), 1);
  engine::Transform* text = anchor->GetChild(0);
  EXPECT_EQ(text->localPosition(), (engine::Vector3{0.0f, 0.5f, 0.0f}));
  auto* coinText = text->gameObject().GetComponent<CoinTextClass>();
  EXPECT_EQ(coinText->_text->text, "TIPS + 250");
  RunUntil(0.1);
  // The tips flag picks the animation as well as the wording.
  EXPECT_TRUE(coinText->_anim->IsInState("Tips"));
  RunUntil(1.2);
  EXPECT_EQ(anchor->childCount(), 0);
}
