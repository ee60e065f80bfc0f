#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/calendar.h"

namespace platform {

// The device's local date and time, as the monthly events and the date-limited offers
// read it. By default the real local clock; a script sets a start instant from which
// the clock runs with game time (the headless `--now YYYY-MM-DDTHH:MM`), so a run or a
// test sees the same dates every time. Main thread only.
class LocalClock {
 public:
  static LocalDateTime Now();

  // From now on Now() is `start` plus the game time passed since this call (whole seconds;
  // time scale 0 holds it). An invalid `start` is refused with a warning.
  static bool Script(const LocalDateTime& start);
  // Parse() then Script(); on a refusal the clock is unchanged and `error` says why.
  static bool ScriptFromText(std::string_view text, std::string* error = nullptr);
  static void UseRealClock();
  static bool IsScripted();

  // Strict "YYYY-MM-DDTHH:MM" (seconds 0): exactly that shape, a real calendar day, hours
  // 00..23, minutes 00..59. nullopt, with the reason in `error`, for anything else.
  static std::optional<LocalDateTime> Parse(std::string_view text, std::string* error = nullptr);

  // Reads "--now TEXT" or "--now=TEXT" and scripts the clock; no flag leaves it alone.
  // False (with `error`) when the flag has no value or a refused one.
  static bool ApplyArguments(int argc, const char* const* argv, std::string* error = nullptr);
};

}  // namespace platform
