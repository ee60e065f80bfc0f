#include "app/report.h"

#include <cstdio>

#include "engine/time.h"

namespace app {

namespace {

// The kept lines as a ring: ring[(first + i) % kMaxLines] is the i-th oldest of count. Its
// strings are made with room for a usual line at the start, so adding one allocates nothing.
struct State {
  static constexpr std::size_t kLineRoom = 160;
  State() : ring(Report::kMaxLines) {
    for (std::string& line : ring) line.reserve(kLineRoom);
  }
  std::vector<std::string> ring;
  std::size_t first = 0;
  std::size_t count = 0;
  long long dropped = 0;
  std::vector<std::pair<std::string, long long>> counters;
  bool echo = false;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void Report::Line(std::string_view text) { Line(text, {}, {}); }

void Report::Line(std::string_view head, std::string_view middle, std::string_view tail) {
  char stamp[32];
  const int n =
      std::snprintf(stamp, sizeof stamp, "[%8.3f s] ", static_cast<double>(engine::Time::time()));
  State& s = state();
  std::string* line = nullptr;
  if (s.count < Report::kMaxLines) {
    line = &s.ring[(s.first + s.count++) % Report::kMaxLines];
  } else {
    // Full: the oldest line's string takes the new one.
    line = &s.ring[s.first];
    s.first = (s.first + 1) % Report::kMaxLines;
    ++s.dropped;
  }
  line->assign(stamp, n > 0 ? static_cast<std::size_t>(n) : 0);
  line->append(head);
  line->append(middle);
  line->append(tail);
  if (s.echo) std::printf("%s\n", line->c_str());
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

std::vector<std::string> Report::lines() {
  const State& s = state();
  std::vector<std::string> out;
  out.reserve(s.count);
  for (std::size_t i = 0; i < s.count; ++i) out.push_back(s.ring[(s.first + i) % s.ring.size()]);
  return out;
}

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
  for (const std::string& l : lines()) {
    out += l;
    out += '\n';
  }
  for (const auto& [name, value] : state().counters) {
    out += name + ": " + std::to_string(value) + "\n";
  }
  return out;
}

void Report::Clear() {
  state().first = 0;
  state().count = 0;
  state().dropped = 0;
  state().counters.clear();
}

}  // namespace app
