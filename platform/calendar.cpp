/*
 * Does date arithmetic by turning a calendar value into one running count, working on that and
 * turning it back. Months are counted from year 0, and seconds from 1970 through chrono's day
 * number. Both ways back divide rounding down, so counts below zero still land in the right month
 * or day. The conversions don't call IsValid themselves.
 */
#include "platform/calendar.h"

#include <chrono>
#include <cstdio>

namespace platform {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // C++ division rounds toward zero, so an inexact quotient of mixed signs is one too high: -1 /
  // 12 gives 0, corrected to -1.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

bool Calendar::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int Calendar::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool Calendar::IsValid(const LocalDateTime& t) {
  return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) &&
         t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
         t.second <= 59;
}

YearMonth Calendar::AddMonths(YearMonth from, int months) {
  // Months are zero-based here so that years divide out evenly: December 2026 plus 1 is 24324,
  // which is year 2027, remainder 0, hence January.
  std::int64_t index = static_cast<std::int64_t>(from.year) * 12 + (from.month - 1) + months;
  std::int64_t year = FloorDiv(index, 12);
  return {static_cast<int>(year), static_cast<int>(index - year * 12) + 1};
}

int Calendar::MonthsBetween(YearMonth from, YearMonth to) {
  return (to.year - from.year) * 12 + (to.month - from.month);
}

LocalDateTime Calendar::StartOfNextMonth(const LocalDateTime& t) {
  YearMonth next = AddMonths({t.year, t.month}, 1);
  return {next.year, next.month, 1, 0, 0, 0};
}

std::int64_t Calendar::ToSeconds(const LocalDateTime& t) {
  // The month must be 1..12 for a defined result; a day just past the month's end carries over, so
  // 31 April counts as 1 May.
  const std::chrono::year_month_day date{std::chrono::year(t.year),
                                         std::chrono::month(static_cast<unsigned>(t.month)),
                                         std::chrono::day(static_cast<unsigned>(t.day))};
  const std::int64_t dayNumber = sys_days(date).time_since_epoch().count();
  return dayNumber * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime Calendar::FromSeconds(std::int64_t seconds) {
  // Rounding down keeps rest within 0..86399: second -1 is day -1 with rest 86399, or 1969-12-31
  // 23:59:59.
  const std::int64_t dayNumber = FloorDiv(seconds, kSecondsPerDay);
  std::int64_t rest = seconds - dayNumber * kSecondsPerDay;
  const std::chrono::year_month_day date{sys_days(days(dayNumber))};
  LocalDateTime t;
  t.year = static_cast<int>(date.year());
  t.month = static_cast<int>(static_cast<unsigned>(date.month()));
  t.day = static_cast<int>(static_cast<unsigned>(date.day()));
  t.hour = static_cast<int>(rest / 3600);
  rest %= 3600;
  t.minute = static_cast<int>(rest / 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

LocalDateTime Calendar::AddSeconds(const LocalDateTime& t, std::int64_t seconds) {
  return FromSeconds(ToSeconds(t) + seconds);
}

std::int64_t Calendar::SecondsBetween(const LocalDateTime& from, const LocalDateTime& to) {
  return ToSeconds(to) - ToSeconds(from);
}

std::string Calendar::Format(const LocalDateTime& t) {
  // Holds even six full-width ints: 66 characters, 5 separators and the terminator make 72.
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

}  // namespace platform
