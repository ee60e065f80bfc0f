/*
 * Counts log lines by level, copies them to every registered LogCapture and echoes them to stderr.
 * All of it hangs on one process-wide state behind one mutex, which also guards the lines inside
 * each capture. A message passes through Write, or only through CountUnwritten when Wanted said
 * nobody would read it.
 */
#include "engine/log.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  // Indexed by the value of LogLevel (Info 0, Warning 1, Error 2), so a new level needs a longer
  // array.
  std::array<std::size_t, 3> counts{};
  bool quiet = false;
  LogLevel echoFrom = LogLevel::Info;
};

// The state is never deleted, so a line logged from a static destructor during exit still finds a
// live mutex.
LogState& State() {
  static LogState* state = new LogState();
  return *state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  ++s.counts[static_cast<std::size_t>(level)];
  // Captures get their copy whatever the quiet flag and echo level say; those two govern stderr
  // alone.
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(message)});
  if (!s.quiet && level >= s.echoFrom) {
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()),
                 message.data());
  }
}

// The lock is released before the caller acts on the answer, so settings may change in between;
// Write tests them again for itself.
bool Log::Wanted(LogLevel level) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return !s.captures.empty() || (!s.quiet && level >= s.echoFrom);
}

void Log::CountUnwritten(LogLevel level) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  ++s.counts[static_cast<std::size_t>(level)];
}

void Log::SetQuiet(bool quiet) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.quiet = quiet;
}

void Log::SetEchoLevel(LogLevel lowest) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.echoFrom = lowest;
}

bool Log::quiet() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.quiet;
}

std::size_t Log::Count(LogLevel level) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.counts[static_cast<std::size_t>(level)];
}

void Log::ResetCounts() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.counts = {};
}

LogCapture::LogCapture() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The state holds this object's address until the destructor erases it, which is why a capture
  // can't be copied.
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::erase(s.captures, this);
}

// Returns a copy made under the lock, since other threads may be appending to lines_.
std::vector<LogLine> LogCapture::lines() const {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return lines_;
}

// Takes no lock here: CountContaining does, and a std::mutex must not be locked twice by one
// thread.
bool LogCapture::Contains(std::string_view substring) const {
  return CountContaining(substring) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view substring) const {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const LogLine& l : lines_) {
    if (l.level == level && l.text.find(substring) != std::string::npos) return true;
  }
  return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::size_t n = 0;
  for (const LogLine& l : lines_) n += l.level == level ? 1 : 0;
  return n;
}

std::size_t LogCapture::CountContaining(std::string_view substring) const {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::size_t n = 0;
  for (const LogLine& l : lines_) n += l.text.find(substring) != std::string::npos ? 1 : 0;
  return n;
}

void LogCapture::Clear() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  lines_.clear();
}

}  // namespace engine
