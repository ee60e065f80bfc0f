#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// What a run did, in words: the headless run prints it at its end. Scene builders and
// event printers in app/ add lines as things happen (a screen opens, a stage starts or
// ends, a customer leaves) and bump counters (customers served, coins). Only the last
// kMaxLines lines are kept, so a long run's report stays small; their strings are reused,
// so a line costs no allocation once the ring has filled. Main thread only.
class Report {
 public:
  static constexpr std::size_t kMaxLines = 200;

  // One line, stamped with the game time at which it was added.
  static void Line(std::string_view text);
  // The same for a line made of pieces (joined without a separator).
  static void Line(std::string_view head, std::string_view middle, std::string_view tail = {});
  // Adds delta to a named counter (made on first use); counters print in order of first use.
  static void Count(std::string_view counter, long long delta = 1);
  static long long Counter(std::string_view counter);

  // In the window, lines are also printed as they come.
  static void SetEcho(bool echo);

  // The kept lines, oldest first (a copy: for the end of a run and for tests).
  static std::vector<std::string> lines();
  // Lines dropped from the front to keep the tail.
  static long long droppedLines();
  // The lines (after a note of how many earlier ones were dropped), then the counters.
  static std::string Text();
  static void Clear();
};

}  // namespace app
