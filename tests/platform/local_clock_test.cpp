/*
 * Checks the date parser, the calendar arithmetic and the clock that can be scripted to start at a
 * chosen moment. The parser and calendar tests are tables of pure calls. The scripted tests share
 * the clock's static state and the game time of the test world: a script fixes the start, and each
 * world step moves the clock on from there. The fixture puts the real clock back after each test
 * so that no script leaks into the next one.
 */
#include "platform/local_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time.h"
#include "platform/calendar.h"
#include "tests/support/world.h"

namespace platform {
namespace {

// The time parts default to zero, so a date alone means midnight at its start.
LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return {y, mo, d, h, mi, s};
}

TEST(LocalClockParse, AcceptsOnlyRealInstantsInTheExactForm) {
  struct Case {
    const char* text;
    std::optional<LocalDateTime> expected;
    // Null marks a text that must be accepted.
    const char* error;  // part of the refusal
  };
  const std::vector<Case> cases = {
      {"2027-03-10T10:00", At(2027, 3, 10, 10, 0), nullptr},
      {"2028-02-29T23:59", At(2028, 2, 29, 23, 59), nullptr},  // leap year
      {"2000-02-29T00:00", At(2000, 2, 29), nullptr},          // every 400 years
      {"2027-12-31T00:00", At(2027, 12, 31), nullptr},
      {"2027-13-01T00:00", std::nullopt, "month 13 is not 01..12"},
      {"2027-00-10T00:00", std::nullopt, "month 0 is not"},
      {"2027-02-30T10:00", std::nullopt, "February 2027 has days 01..28, not 30"},
      {"2027-02-29T10:00", std::nullopt, "February 2027 has days 01..28, not 29"},
      {"2100-02-29T10:00", std::nullopt, "February 2100 has days 01..28"},  // century, not leap
      {"2027-04-31T10:00", std::nullopt, "April 2027 has days 01..30, not 31"},
      {"2027-04-00T10:00", std::nullopt, "not 0"},
      {"2027-03-10T24:00", std::nullopt, "hour 24 is not 00..23"},
      {"2027-03-10T10:60", std::nullopt, "minute 60 is not 00..59"},
      {"0000-03-10T10:00", std::nullopt, "year 0000"},
      {"2027-03-10T10:00x", std::nullopt, "expected the form YYYY-MM-DDTHH:MM"},
      {"2027-03-10T10:00:00", std::nullopt, "expected the form"},
      {" 2027-03-10T10:00", std::nullopt, "expected the form"},
      {"2027-03-10 10:00", std::nullopt, "expected the form"},
      {"2027-3-10T10:00", std::nullopt, "expected the form"},
      {"2027-03-1xT10:00", std::nullopt, "expected digits"},
      {"+027-03-10T10:00", std::nullopt, "expected digits"},
      {"", std::nullopt, "expected the form"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto parsed = LocalClock::Parse(c.text, &error);
    EXPECT_EQ(parsed, c.expected);
    // Accepted rows have no message to look for, and searching for a null pointer would be
    // undefined behaviour.
    if (c.error != nullptr) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_NE(error.find(c.text), std::string::npos) << error;  // the refused text is quoted
    }
  }
}

TEST(Calendar, DaysInMonthFollowLeapYears) {
  struct Case {
    int year, month, days;
  };
  // 1900 and 2000 are both divisible by 100, but only 2000 also by 400, so only it has a 29
  // February. Months 0 and 13 give 0 days and do not wrap into the neighbouring year.
  for (const auto& c : std::vector<Case>{{2027, 1, 31},
                                         {2027, 2, 28},
                                         {2028, 2, 29},
                                         {1900, 2, 28},
                                         {2000, 2, 29},
                                         {2027, 4, 30},
                                         {2027, 12, 31},
                                         {2027, 0, 0},
                                         {2027, 13, 0}}) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
    EXPECT_EQ(Calendar::DaysInMonth(c.year, c.month), c.days);
  }
}

TEST(Calendar, MonthArithmeticCrossesYears) {
  struct Case {
    YearMonth from;
    int months;
    YearMonth to;
  };
  // Counted in months from year 0, March 2027 is 2027 * 12 + 2 = 24326. Taking 15 away gives
  // 24311, which is 2025 * 12 + 11, so December 2025.
  for (const auto& c : std::vector<Case>{{{2026, 12}, 1, {2027, 1}},
                                         {{2027, 1}, -1, {2026, 12}},
                                         {{2027, 3}, 25, {2029, 4}},
                                         {{2027, 3}, -15, {2025, 12}},
                                         {{2027, 3}, 0, {2027, 3}}}) {
    SCOPED_TRACE(std::to_string(c.from.year) + "-" + std::to_string(c.from.month) + " + " +
                 std::to_string(c.months));
    EXPECT_EQ(Calendar::AddMonths(c.from, c.months), c.to);
    // The same row read backwards: the distance has to keep its sign, -15 for the example that
    // goes back.
    EXPECT_EQ(Calendar::MonthsBetween(c.from, c.to), c.months);
  }
}

// How long until the month turns: the wait a countdown shows.
TEST(Calendar, SpanToTheStartOfNextMonth) {
  struct Case {
    LocalDateTime now;
    LocalDateTime next;
    std::int64_t seconds;
  };
  // From 22:05 on the 31st, 1 hour 55 minutes are left, 6900 seconds. The 15 February row counts
  // 14 whole days because 2027 is not a leap year, and the December row has to carry into the next
  // year.
  const std::vector<Case> cases = {
      {At(2027, 1, 31, 22, 5), At(2027, 2, 1), 1 * 3600 + 55 * 60},
      {At(2027, 1, 31, 23, 55), At(2027, 2, 1), 5 * 60},
      {At(2027, 12, 31, 23, 0), At(2028, 1, 1), 3600},
      {At(2028, 2, 29, 12, 0), At(2028, 3, 1), 12 * 3600},
      {At(2027, 2, 15), At(2027, 3, 1), 14 * 86400},
      {At(2027, 3, 1), At(2027, 4, 1), 31 * 86400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Calendar::Format(c.now));
    auto next = Calendar::StartOfNextMonth(c.now);
    EXPECT_EQ(next, c.next);
    EXPECT_EQ(Calendar::SecondsBetween(c.now, next), c.seconds);
  }
}

TEST(Calendar, SecondsRoundTripAcrossDaysYearsAndTheEpoch) {
  struct Case {
    LocalDateTime from;
    std::int64_t add;
    LocalDateTime to;
  };
  // One second before the start of 1970 is the case where the count goes negative: the date must
  // step back to the previous day at 23:59:59, which a division that rounds towards zero would
  // miss.
  const std::vector<Case> cases = {
      {At(2027, 12, 31, 23, 59, 59), 1, At(2028, 1, 1)},
      {At(2028, 2, 28, 23, 0), 3600, At(2028, 2, 29)},
      {At(2027, 2, 28, 23, 0), 3600, At(2027, 3, 1)},
      {At(1970, 1, 1), -1, At(1969, 12, 31, 23, 59, 59)},
      {At(2027, 3, 1), -86400, At(2027, 2, 28)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Calendar::Format(c.from));
    EXPECT_EQ(Calendar::AddSeconds(c.from, c.add), c.to);
    // Converting to seconds and back must lose nothing, also for the date before 1970.
    EXPECT_EQ(Calendar::FromSeconds(Calendar::ToSeconds(c.to)), c.to);
  }
}

// The clock is reached through static calls, so a script would outlive the test that set it. It is
// dropped before the base class tears the world down.
class ScriptedClock : public test::WorldTest {
 protected:
  void TearDown() override {
    LocalClock::UseRealClock();
    WorldTest::TearDown();
  }
};

TEST_F(ScriptedClock, RunsFromItsStartWithGameTime) {
  world.Step(3.0);  // game time before the script doesn't count
  ASSERT_TRUE(LocalClock::ScriptFromText("2027-01-31T23:59"));
  EXPECT_TRUE(LocalClock::IsScripted());
  EXPECT_EQ(LocalClock::Now(), At(2027, 1, 31, 23, 59));
  world.Step(30.5);
  // The clock shows whole seconds but keeps the half: 30.5 reads as 30, and the next 30.0 makes
  // 60.5, which reads as midnight exactly.
  EXPECT_EQ(LocalClock::Now(), At(2027, 1, 31, 23, 59, 30));
  world.Step(30.0);
  EXPECT_EQ(LocalClock::Now(), At(2027, 2, 1, 0, 0, 0));

  engine::Time::SetTimeScale(0.0f);  // paused: the clock stands still
  world.Step(120.0);
  EXPECT_EQ(LocalClock::Now(), At(2027, 2, 1, 0, 0, 0));
  // The time scale is static too, so it goes back to normal before the test ends.
  engine::Time::SetTimeScale(1.0f);

  LocalClock::UseRealClock();
  EXPECT_FALSE(LocalClock::IsScripted());
}

TEST_F(ScriptedClock, ARefusedScriptLeavesTheClockAsItWas) {
  ASSERT_TRUE(LocalClock::ScriptFromText("2027-03-10T10:00"));
  std::string error;
  EXPECT_FALSE(LocalClock::ScriptFromText("2027-02-29T10:00", &error));
  EXPECT_NE(error.find("February 2027"), std::string::npos) << error;
  EXPECT_EQ(LocalClock::Now(), At(2027, 3, 10, 10, 0));
  // A date given as numbers is checked like a text: June has 30 days, so this is refused and the
  // earlier script stays.
  EXPECT_FALSE(LocalClock::Script(At(2027, 6, 31)));
  EXPECT_EQ(LocalClock::Now(), At(2027, 3, 10, 10, 0));
}

TEST_F(ScriptedClock, NowFlagOnTheCommandLine) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    std::optional<LocalDateTime> now;  // nullopt: the real clock
    const char* error;
  };
  const std::vector<Case> cases = {
      {{"game", "--headless", "--now", "2027-03-10T10:00"}, true, At(2027, 3, 10, 10, 0), ""},
      {{"game", "--now=2040-01-01T00:00", "--seconds", "5"}, true, At(2040, 1, 1), ""},
      {{"game", "--seconds", "5"}, true, std::nullopt, ""},
      {{"game", "--now"}, false, std::nullopt, "--now needs a date and time"},
      {{"game", "--now", "2027-13-10T10:00"}, false, std::nullopt, "--now: bad date and time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    // Each row starts from the real clock. Otherwise the row without the flag would still see the
    // script of the row before it.
    LocalClock::UseRealClock();
    std::string error;
    EXPECT_EQ(LocalClock::ApplyArguments(static_cast<int>(c.args.size()), c.args.data(), &error),
              c.ok);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(LocalClock::IsScripted(), c.now.has_value());
    // Only a scripted time can be compared. No step is made after the arguments are applied, so
    // the clock still reads its exact start.
    if (c.now) {
      EXPECT_EQ(LocalClock::Now(), *c.now);
    }
  }
}

}  // namespace
}  // namespace platform
