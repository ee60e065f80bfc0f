// Event-point coins: drawn for some paying customers while the month's goal is open.
#include <numeric>

#include "engine/random.h"
#include "platform/audio_toolkit.h"
#include "platform/signal_bus.h"
#include "screens/monthly_event_controller.h"
#include "tests/stage/customer_stage_fixture.h"

namespace {

// Adds up the points of the received signals, so a signal sent twice would show as 2 and not pass
// for a single one.
class MonthPoints {
 public:
  int points = 0;
  void OnPoint(const SignalRecieveMonthlyQuestPoint& s) { points += s.point; }
};

}  // namespace

struct EventCoinCase {
  const char* name;
  bool goalComplete;
  int draw;  // the 1..99 draw made when the customer pays
  bool eventPoint;
  friend void PrintTo(const EventCoinCase& c, std::ostream* os) { *os << c.name; }
};

class EventPointCoinTest : public CustomerStageTest,
                           public ::testing::WithParamInterface<EventCoinCase> {};

// Follows one payment from the draw to the collected coins, with the month's goal and the drawn
// number given by the case.
TEST_P(EventPointCoinTest, OnlyAnOpenMonthDrawsEventPointsAndOneCoinCarriesThePay) {
  const EventCoinCase& c = GetParam();
  MonthlyEventData month;
  month.eventIcon = "event/medal";
  month.isGoalComplete = c.goalComplete;
  {
    engine::BuildScope build(world_->scene());
    world_->Create("MonthlyEvents")
        ->AddComponent<MonthlyEventController>()
        ->currentMonthlyEventData = &month;
  }
  MonthPoints counter;
  // The bus is given the address of a local object, so the matching Unsubscribe at the end has to
  // run before counter goes out of scope.
  platform::SignalBus::Instance().Subscribe<&MonthPoints::OnPoint>(&counter);
  StartStage();
  manager_->_maxWave = 1;
  engine::Random::Script({0, 1, 1, 40});
  RunUntil(6.0);

  engine::Random::Script({static_cast<double>(c.draw)});
  // A fixed pay makes the coin total predictable, whatever the order was worth.
  Counter(0)->_cointocollect = 600.0f;
  ServeWholeOrder(0);
  ASSERT_TRUE(Counter(0)->_isCoinReady);
  // A month whose goal is reached must not draw at all, so the scripted number is still waiting
  // there; an open month has used it up.
  EXPECT_EQ(engine::Random::scriptedLeft(), c.goalComplete ? 1u : 0u);
  // Drops the unused number, which would otherwise answer some later, unrelated draw.
  engine::Random::ClearScript();
  EXPECT_EQ(Counter(0)->_isEventPoint, c.eventPoint);
  EXPECT_EQ(Counter(0)->_eventPointCollectGoal->activeSelf(), c.eventPoint);
  EXPECT_EQ(Counter(0)->_coinCollectGoal->activeSelf(), !c.eventPoint);

  TapCoin(0);
  RunUntil(playTime() + 1.7);
  // The pay is the same 600 either way; only the number of coins that carry it differs, one for an
  // event point and at least five without.
  EXPECT_EQ(std::accumulate(hub_->coins.begin(), hub_->coins.end(), 0.0f), 600.0f);
  if (c.eventPoint) {
    EXPECT_EQ(hub_->coins.size(), 1u);
  } else {
    EXPECT_GE(hub_->coins.size(), 5u);
  }
  EXPECT_EQ(counter.points, c.eventPoint ? 1 : 0);
  EXPECT_EQ(platform::AudioToolkit::Instance().PlayCount("sfxEventPointCollect"),
            c.eventPoint ? 1u : 0u);
  platform::SignalBus::Instance().Unsubscribe<&MonthPoints::OnPoint>(&counter);
}

// The draws 80 and 81 sit on both sides of the limit: 80 gives ordinary coins and 81 an event
// point. The last case repeats the winning 99 with the goal reached, so only the goal can explain
// its result.
INSTANTIATE_TEST_SUITE_P(Months, EventPointCoinTest,
                         ::testing::Values(EventCoinCase{"OpenAndDrawn", false, 81, true},
                                           EventCoinCase{"OpenAtTheTop", false, 99, true},
                                           EventCoinCase{"OpenNotDrawn", false, 80, false},
                                           EventCoinCase{"GoalReachedDrawsNothing", true, 99,
                                                         false}),
                         [](const auto& info) { return std::string(info.param.name); });
