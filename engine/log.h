#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The game's log. Lines go to stderr unless quiet, and to every live LogCapture.
// Safe to call from any thread.
class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // The same, with the message built by `build()` only when the line goes somewhere (stderr
  // or a capture), so a line nobody reads costs no string. Counted either way.
  //   engine::Log::Info([&] { return "Spoons " + std::to_string(id); });
  template <std::invocable Build>
  static void Info(Build&& build) {
    WriteBuilt(LogLevel::Info, build);
  }
  template <std::invocable Build>
  static void Warning(Build&& build) {
    WriteBuilt(LogLevel::Warning, build);
  }
  template <std::invocable Build>
  static void Error(Build&& build) {
    WriteBuilt(LogLevel::Error, build);
  }

  // True when a line of this level would reach stderr or a capture.
  static bool Wanted(LogLevel level);

  // Nothing goes to stderr while quiet.
  static void SetQuiet(bool quiet);
  static bool quiet();
  // Lines below this level are not printed (captures still get them). Info by default;
  // the game prints warnings and errors only unless asked to be verbose.
  static void SetEchoLevel(LogLevel lowest);

  // Lines written since start (or since ResetCounts), by level.
  static std::size_t Count(LogLevel level);
  static void ResetCounts();

 private:
  template <class Build>
  static void WriteBuilt(LogLevel level, Build& build) {
    if (Wanted(level)) {
      Write(level, build());
    } else {
      CountUnwritten(level);
    }
  }
  static void CountUnwritten(LogLevel level);
};

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

// RAII: records every line written while it lives (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  bool Contains(std::string_view substring) const;
  bool Contains(LogLevel level, std::string_view substring) const;
  std::size_t Count(LogLevel level) const;
  std::size_t CountContaining(std::string_view substring) const;
  void Clear();

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace engine
