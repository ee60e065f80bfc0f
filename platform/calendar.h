#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace platform {

// A wall-clock date and time with no time zone: what the device's local clock shows.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..DaysInMonth
  int hour = 0;
  int minute = 0;
  int second = 0;

  auto operator<=>(const LocalDateTime&) const = default;
};

struct YearMonth {
  int year = 1970;
  int month = 1;  // 1..12

  auto operator<=>(const YearMonth&) const = default;
};

// Gregorian calendar arithmetic on wall-clock times. Spans are counted on the wall
// clock (every day 24 hours), which is how a countdown to a date reads.
class Calendar {
 public:
  static bool IsLeapYear(int year);
  // 28..31; 0 for a month outside 1..12.
  static int DaysInMonth(int year, int month);
  // Every field in its range (seconds 0..59).
  static bool IsValid(const LocalDateTime& t);

  // The month `months` after (or before, when negative) year/month: December + 1 is January.
  static YearMonth AddMonths(YearMonth from, int months);
  // Whole calendar months from `from` to `to` (days ignored): Dec 2026 -> Feb 2027 is 2.
  static int MonthsBetween(YearMonth from, YearMonth to);
  // Midnight of the first day of the month after t's.
  static LocalDateTime StartOfNextMonth(const LocalDateTime& t);

  // Seconds since 1970-01-01 00:00 on the same wall clock, and back.
  static std::int64_t ToSeconds(const LocalDateTime& t);
  static LocalDateTime FromSeconds(std::int64_t seconds);
  static LocalDateTime AddSeconds(const LocalDateTime& t, std::int64_t seconds);
  // to - from, in seconds (negative when `to` is earlier).
  static std::int64_t SecondsBetween(const LocalDateTime& from, const LocalDateTime& to);

  // "2027-03-10T10:00:05"
  static std::string Format(const LocalDateTime& t);
};

}  // namespace platform
