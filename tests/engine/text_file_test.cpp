#include "engine/text_file.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/text_assets.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_folder.h"

namespace {

class TextFileHostile : public ::testing::TestWithParam<test::HostileFile> {};

// Only a regular file of a bounded size is read; anything else is refused with a warning
// naming the file, at once (a FIFO does not wait for a writer).
TEST_P(TextFileHostile, IsRefusedOrReadWithoutHanging) {
  TempFolder folder;
  const std::string name = GetParam().name;
  const auto file = folder / "StageData.json";
  GetParam().make(file);
  engine::LogCapture log;
  const auto text = engine::TextFile::Read(file.string());
  const bool readable = name == "Empty" || name == "NotJson" || name == "DeepNesting";
  EXPECT_EQ(text.has_value(), readable);
  if (!readable) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, file.string()));
  }

  // The asset loader reads content the same way.
  const std::string root = engine::TextAssets::root();
  engine::TextAssets::SetRoot(folder.path().string());
  log.Clear();
  EXPECT_EQ(engine::TextAssets::Load("StageData").has_value(), readable);
  if (!readable) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "StageData"));
  }
  engine::TextAssets::SetRoot(root);
}

INSTANTIATE_TEST_SUITE_P(Files, TextFileHostile, ::testing::ValuesIn(test::HostileFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, ReadsAWholeFileUpToTheLimit) {
  TempFolder folder;
  const auto file = folder / "t.json";
  test::WriteText(file, std::string(10000, 'a'));
  EXPECT_EQ(engine::TextFile::Read(file.string(), 10000)->size(), 10000u);
  engine::LogCapture log;
  EXPECT_FALSE(engine::TextFile::Read(file.string(), 9999));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "larger than 9999 bytes"));
}

}  // namespace
