/*
 * Checks how the data folder is chosen from environment variables and command-line arguments, and
 * how a settings folder is laid over the shipped settings. The choice is static state of
 * DataFolder, shared by the whole program, so the tests undo what they change: ScopedEnv restores
 * variables, the argument test resets before and after itself, and the settings test ends by
 * clearing its folder. The first two tests run one body over a table of cases, where a null or
 * empty entry carries its own meaning.
 */
#include "platform/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace platform {
namespace {

// Sets or clears an environment variable for one test and puts it back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may stop being
    // valid once the environment changes. A variable that was unset leaves old_ empty, which the
    // destructor tells apart from one set to "".
    if (const char* old = std::getenv(name)) old_ = old;
    // Null removes the variable while "" sets it to an empty text. The default cases need both,
    // since each must lead to the HOME folder.
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // The pointer is kept without a copy, so the name must outlive this object; the tests pass
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct DefaultCase {
  const char* xdg;
  const char* home;
  const char* expected;
};

class DataFolderDefault : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DataFolderDefault, FollowsXdgThenHome) {
  ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdg);
  ScopedEnv home("HOME", GetParam().home);
  EXPECT_EQ(DataFolder::Default(), std::filesystem::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Env, DataFolderDefault,
    ::testing::Values(DefaultCase{"/x/data", "/home/p", "/x/data/pulzen-stall"},
                      DefaultCase{nullptr, "/home/p", "/home/p/.local/share/pulzen-stall"},
                      DefaultCase{"", "/home/p", "/home/p/.local/share/pulzen-stall"},
                      // XDG says relative values are to be ignored
                      DefaultCase{"rel/data", "/home/p", "/home/p/.local/share/pulzen-stall"},
                      DefaultCase{nullptr, nullptr, ""}));

struct ArgsCase {
  std::vector<const char*> argv;
  bool ok;
  const char* expected;  // nullptr: still the default
};

class DataFolderArgs : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(DataFolderArgs, DataDirFlag) {
  DataFolder::ResetToDefault();
  auto argv = GetParam().argv;
  EXPECT_EQ(DataFolder::ApplyArguments(static_cast<int>(argv.size()), argv.data()), GetParam().ok);
  // Refused arguments leave the folder as it was: {"game", "--data-dir"} returns false and
  // Current() still equals Default().
  if (GetParam().expected != nullptr) {
    EXPECT_EQ(DataFolder::Current(), std::filesystem::path(GetParam().expected));
  } else {
    EXPECT_EQ(DataFolder::Current(), DataFolder::Default());
  }
  DataFolder::ResetToDefault();
}

INSTANTIATE_TEST_SUITE_P(
    Argv, DataFolderArgs,
    ::testing::Values(ArgsCase{{"game", "--headless", "--data-dir", "/tmp/d"}, true, "/tmp/d"},
                      ArgsCase{{"game", "--data-dir=/tmp/e", "--seconds", "3"}, true, "/tmp/e"},
                      ArgsCase{{"game", "--seconds", "3"}, true, nullptr},
                      ArgsCase{{"game", "--data-dir"}, false, nullptr},
                      ArgsCase{{"game", "--data-dir="}, false, nullptr},
                      ArgsCase{{"game", "--data-directory", "/tmp/f"}, true, nullptr}));

// A settings folder replaces only the files it holds; a bad entry there is still chosen, so
// its reader can say what is wrong with it.
TEST(DataFolderSettings, AFileInTheSettingsFolderReplacesTheShippedOne) {
  TempFolder folder;
  WriteBytes(folder / "ads.json", "{}");
  // A directory under the name of a settings file exists but can't be read as one, which makes it
  // the bad entry that must still be chosen.
  std::filesystem::create_directory(folder / "links.json");
  const std::filesystem::path shipped = DataFolder::Content() / "settings";

  EXPECT_EQ(DataFolder::SettingsFile("ads.json"), shipped / "ads.json");
  DataFolder::SetSettingsFolder(folder.path());
  EXPECT_EQ(DataFolder::SettingsFile("ads.json"), folder / "ads.json");
  EXPECT_EQ(DataFolder::SettingsFile("links.json"), folder / "links.json");
  EXPECT_EQ(DataFolder::SettingsFile("audio.json"), shipped / "audio.json");
  // An empty path switches the settings folder off again.
  DataFolder::SetSettingsFolder({});
  EXPECT_EQ(DataFolder::SettingsFile("ads.json"), shipped / "ads.json");
}

}  // namespace
}  // namespace platform
