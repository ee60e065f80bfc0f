#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// What a run did, in words: the headless run prints it at its end. Scene builders and
// event printers in app/ add lines as things happen (a screen opens, a stage starts or
// ends, a customer leaves) and bump counters (customers served, coins). Main thread only.
class Report {
 public:
  // One line, stamped with the game time at which it was added.
  static void Line(std::string text);
  // Adds delta to a named counter (made on first use); counters print in order of first use.
  static void Count(std::string_view counter, long long delta = 1);
  static long long Counter(std::string_view counter);

  // In the window, lines are also printed as they come.
  static void SetEcho(bool echo);

  static const std::vector<std::string>& lines();
  static const std::vector<std::pair<std::string, long long>>& counters();
  // The lines, then the counters, one per line.
  static std::string Text();
  static void Clear();
};

}  // namespace app
