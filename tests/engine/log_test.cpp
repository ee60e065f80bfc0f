// A line whose message is built on demand: built only when stderr or a capture takes it,
// counted by level either way, and written with exactly the text it builds.
#include "engine/log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One row sets up the sinks, names the level to write at, and says whether that setup should make
// the message get built.
struct WantedCase {
  const char* name;
  bool quiet;
  engine::LogLevel echoFrom;
  bool captured;
  engine::LogLevel level;
  bool built;
};

class LazyLogTest : public testing::TestWithParam<WantedCase> {
 protected:
  // Quiet and the echo level are static settings that outlive the fixture, so each row puts them
  // back for whatever test runs next.
  void TearDown() override {
    engine::Log::SetQuiet(false);
    engine::Log::SetEchoLevel(engine::LogLevel::Info);
  }
};

// The text carries the running build count: one build gives "made 1", so a message built twice
// would show as "made 2" as well as in builds.
void WriteAt(engine::LogLevel level, int& builds) {
  auto build = [&builds] {
    ++builds;
    return "made " + std::to_string(builds);
  };
  switch (level) {
    case engine::LogLevel::Info:
      engine::Log::Info(build);
      break;
    case engine::LogLevel::Warning:
      engine::Log::Warning(build);
      break;
    case engine::LogLevel::Error:
      engine::Log::Error(build);
      break;
  }
}

TEST_P(LazyLogTest, TheMessageIsBuiltOnlyWhenTheLineGoesSomewhere) {
  const WantedCase& c = GetParam();
  engine::Log::SetQuiet(c.quiet);
  engine::Log::SetEchoLevel(c.echoFrom);
  std::optional<engine::LogCapture> capture;
  if (c.captured) capture.emplace();
  // The count may already hold lines from earlier tests, so only the rise by one is checked, not a
  // total.
  const std::size_t before = engine::Log::Count(c.level);
  int builds = 0;
  WriteAt(c.level, builds);
  EXPECT_EQ(builds, c.built ? 1 : 0);
  EXPECT_EQ(engine::Log::Wanted(c.level), c.built);
  EXPECT_EQ(engine::Log::Count(c.level), before + 1) << "counted whether built or not";
  if (capture) {
    ASSERT_EQ(capture->lines().size(), 1u);
    EXPECT_EQ(capture->lines()[0].level, c.level);
    EXPECT_EQ(capture->lines()[0].text, "made 1");
  }
}

using engine::LogLevel;
// Quiet beats even an Error when nothing captures, and a capture gets the line built despite quiet
// or a higher echo level. The echo level itself is included: a Warning is built at echo Warning.
INSTANTIATE_TEST_SUITE_P(
    Sinks, LazyLogTest,
    testing::Values(
        WantedCase{"QuietNoCapture", true, LogLevel::Info, false, LogLevel::Error, false},
        WantedCase{"QuietCaptured", true, LogLevel::Info, true, LogLevel::Info, true},
        WantedCase{"InfoBelowEcho", false, LogLevel::Warning, false, LogLevel::Info, false},
        WantedCase{"InfoBelowEchoCaptured", false, LogLevel::Warning, true, LogLevel::Info, true},
        WantedCase{"WarningAtEcho", false, LogLevel::Warning, false, LogLevel::Warning, true},
        WantedCase{"ErrorAboveEcho", false, LogLevel::Warning, false, LogLevel::Error, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
