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
    counters.reserve(kCounterRoom);
    names.reserve(kNameRoom);
  }
  std::vector<std::string> ring;
  std::size_t first = 0;
  std::size_t count = 0;
  long long dropped = 0;
  // The counters in order of first use, their names end to end in one text: a counter
  // made in a frame takes room made here.
  struct Counter {
    std::size_t at = 0;
    std::size_t length = 0;
    long long value = 0;
  };
  static constexpr std::size_t kCounterRoom = 64;
  static constexpr std::size_t kNameRoom = 2048;
  std::vector<Counter> counters;
  std::string names;
  bool echo = false;

  std::string_view NameOf(const Counter& c) const { return {names.data() + c.at, c.length}; }
  Counter* Find(std::string_view name) {
    for (Counter& c : counters) {
      if (NameOf(c) == name) return &c;
    }
    return nullptr;
  }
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
  State& s = state();
  if (State::Counter* c = s.Find(counter)) {
    c->value += delta;
    return;
  }
  s.counters.push_back({s.names.size(), counter.size(), delta});
  s.names.append(counter);
}

long long Report::Counter(std::string_view counter) {
  const State::Counter* c = state().Find(counter);
  return c != nullptr ? c->value : 0;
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
  for (const State::Counter& c : state().counters) {
    out += state().NameOf(c);
    out += ": ";
    out += std::to_string(c.value);
    out += '\n';
  }
  return out;
}

void Report::Clear() {
  state().first = 0;
  state().count = 0;
  state().dropped = 0;
  state().counters.clear();
  state().names.clear();
}

}  // namespace app
