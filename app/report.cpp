#include "app/report.h"

#include <cstdio>

#include "engine/time.h"

namespace app {

namespace {

struct State {
  std::deque<std::string> lines;
  long long dropped = 0;
  std::vector<std::pair<std::string, long long>> counters;
  bool echo = false;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void Report::Line(std::string text) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%8.3f s] ", static_cast<double>(engine::Time::time()));
  std::string line = stamp + std::move(text);
  if (state().echo) std::printf("%s\n", line.c_str());
  State& s = state();
  if (s.lines.size() >= Report::kMaxLines) {
    s.lines.pop_front();
    ++s.dropped;
  }
  s.lines.push_back(std::move(line));
}

void Report::Count(std::string_view counter, long long delta) {
  for (auto& [name, value] : state().counters) {
    if (name == counter) {
      value += delta;
      return;
    }
  }
  state().counters.emplace_back(std::string(counter), delta);
}

long long Report::Counter(std::string_view counter) {
  for (const auto& [name, value] : state().counters) {
    if (name == counter) return value;
  }
  return 0;
}

void Report::SetEcho(bool echo) { state().echo = echo; }

const std::deque<std::string>& Report::lines() { return state().lines; }

long long Report::droppedLines() { return state().dropped; }

const std::vector<std::pair<std::string, long long>>& Report::counters() {
  return state().counters;
}

std::string Report::Text() {
  std::string out;
  if (state().dropped > 0) {
    // Appended piece by piece: g++ 12 at -O3 misreads "(" + std::string as an overlapping copy.
    out += '(';
    out += std::to_string(state().dropped);
    out += " earlier lines left out)\n";
  }
  for (const std::string& l : state().lines) out += l + "\n";
  for (const auto& [name, value] : state().counters) {
    out += name + ": " + std::to_string(value) + "\n";
  }
  return out;
}

void Report::Clear() {
  state().lines.clear();
  state().dropped = 0;
  state().counters.clear();
}

}  // namespace app
