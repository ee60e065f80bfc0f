/*
 * Tells the local date and time, either from the system clock or from a script held in one static
 * state. Script() stores a start and the game time at that moment, and Now() adds the game seconds
 * passed since. Text comes in through ApplyArguments(), ScriptFromText() and Parse() in turn, and
 * the state is written only after every check has passed, so a refusal leaves the clock as it was.
 */
#include "platform/local_clock.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "engine/log.h"
#include "engine/time.h"

namespace platform {
namespace {

// The two values belong together: start is the date shown when game time stands at
// gameTimeAtStart. Neither is used while active is false.
struct ScriptState {
  bool active = false;
  LocalDateTime start;
  double gameTimeAtStart = 0.0;
};

ScriptState& State() {
  static ScriptState script;
  return script;
}

LocalDateTime RealNow() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  if (localtime_r(&now, &tm) == nullptr) return {};
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1,
          tm.tm_mday,        tm.tm_hour,
          tm.tm_min,         tm.tm_sec > 59 ? 59 : tm.tm_sec};  // a leap second reads as :59
}

// The digits text[at, at + count) as a number, or -1 when any of them is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  // The range must lie inside the text, which Parse() ensures by its length check. For "07" the
  // value goes 0, then 7; no sign is accepted, so -1 can't be a number read.
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

void SetError(std::string* error, std::string_view text, const std::string& why) {
  if (error != nullptr) {
    *error = "bad date and time \"" + std::string(text) + "\": " + why;
  }
}

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

}  // namespace

LocalDateTime LocalClock::Now() {
  const ScriptState& s = State();
  if (!s.active) return RealNow();
  double elapsed = engine::Time::timeAsDouble() - s.gameTimeAtStart;
  // A newer engine restarts game time at 0: never run the clock backwards past the start.
  if (!(elapsed > 0.0)) elapsed = 0.0;
  // Rounded down, so 90.9 seconds of game time add 90. The negated test above also turns NaN into
  // 0, which keeps this cast defined.
  return Calendar::AddSeconds(s.start, static_cast<std::int64_t>(std::floor(elapsed)));
}

bool LocalClock::Script(const LocalDateTime& start) {
  if (!Calendar::IsValid(start)) {
    engine::Log::Warning("Local clock: refused start " + Calendar::Format(start));
    return false;
  }
  // Replaced as a whole, so scripting again counts from the new start and the present game time.
  State() = {true, start, engine::Time::timeAsDouble()};
  engine::Log::Info("Local clock set to " + Calendar::Format(start) + ", running with game time");
  return true;
}

bool LocalClock::ScriptFromText(std::string_view text, std::string* error) {
  auto start = Parse(text, error);
  return start && Script(*start);
}

void LocalClock::UseRealClock() { State() = {}; }

bool LocalClock::IsScripted() { return State().active; }

std::optional<LocalDateTime> LocalClock::Parse(std::string_view text, std::string* error) {
  static constexpr std::string_view kShape = "YYYY-MM-DDTHH:MM";
  // The length is tested first, so the fixed positions here and in the Digits() calls below stay
  // inside the text.
  if (text.size() != kShape.size() || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      text[13] != ':') {
    SetError(error, text, "expected the form " + std::string(kShape));
    return std::nullopt;
  }
  LocalDateTime t;
  t.year = Digits(text, 0, 4);
  t.month = Digits(text, 5, 2);
  t.day = Digits(text, 8, 2);
  t.hour = Digits(text, 11, 2);
  t.minute = Digits(text, 14, 2);
  // Comes before the range checks, so that "2024-1x-05T10:00" is reported as bad digits and not as
  // month -1.
  if (t.year < 0 || t.month < 0 || t.day < 0 || t.hour < 0 || t.minute < 0) {
    SetError(error, text, "expected digits in the form " + std::string(kShape));
    return std::nullopt;
  }
  if (t.year < 1) {
    SetError(error, text, "year 0000 does not exist");
    return std::nullopt;
  }
  if (t.month < 1 || t.month > 12) {
    SetError(error, text, "month " + std::to_string(t.month) + " is not 01..12");
    return std::nullopt;
  }
  // Year and month must be in range by now: the day count takes both, and the month picks the name
  // in the message. With 28 days for February 2023, day 29 is refused.
  const int days = Calendar::DaysInMonth(t.year, t.month);
  if (t.day < 1 || t.day > days) {
    SetError(error, text,
             std::string(kMonthNames[t.month - 1]) + " " + std::to_string(t.year) +
                 " has days 01.." + std::to_string(days) + ", not " + std::to_string(t.day));
    return std::nullopt;
  }
  if (t.hour > 23) {
    SetError(error, text, "hour " + std::to_string(t.hour) + " is not 00..23");
    return std::nullopt;
  }
  if (t.minute > 59) {
    SetError(error, text, "minute " + std::to_string(t.minute) + " is not 00..59");
    return std::nullopt;
  }
  return t;
}

bool LocalClock::ApplyArguments(int argc, const char* const* argv, std::string* error) {
  static constexpr std::string_view kFlag = "--now";
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] != nullptr ? argv[i] : "";
    std::string_view value;
    if (arg == kFlag) {
      // The next argument is taken as the value whatever it looks like; another flag there is then
      // refused by Parse().
      if (i + 1 >= argc || argv[i + 1] == nullptr) {
        if (error != nullptr) *error = "--now needs a date and time, YYYY-MM-DDTHH:MM";
        return false;
      }
      value = argv[i + 1];
    } else if (arg.starts_with("--now=")) {
      // One more than the flag's length passes the equals sign: the value starts at index 6.
      value = arg.substr(kFlag.size() + 1);
    } else {
      continue;
    }
    std::string why;
    if (!ScriptFromText(value, &why)) {
      if (error != nullptr) *error = "--now: " + why;
      return false;
    }
    // The first flag decides; later ones are not read.
    return true;
  }
  return true;
}

}  // namespace platform
