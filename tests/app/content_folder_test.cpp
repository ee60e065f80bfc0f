/*
 * Checks how the content folder is found from the binary's path: share/pulzen-stall beside bin
 * wins, the source tree's data folder is the fallback, and the failure message lists both. The
 * layout is built under a temporary root, so a test that never calls InstallContent sees an
 * uninstalled program.
 */
#include "app/content_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A binary in <prefix>/bin, with or without the installed content beside it.
class ContentFolderTest : public ::testing::Test {
 protected:
  fs::path Binary() const { return root.path() / "bin" / "pulzen-stall"; }
  void InstallContent() {
    fs::create_directories(root.path() / "share" / "pulzen-stall");
    // An empty array is enough, as the search needs the table's file and not rows in it.
    WriteBytes(root.path() / "share" / "pulzen-stall" / "StageData.json", "[]");
  }
  TempFolder root;
};

TEST_F(ContentFolderTest, TheInstalledContentNextToTheBinaryComesFirst) {
  InstallContent();
  ASSERT_TRUE(app::ContentFolder::Find(Binary()).has_value());
  EXPECT_EQ(*app::ContentFolder::Find(Binary()), root.path() / "share" / "pulzen-stall");
}

TEST_F(ContentFolderTest, WithoutItTheSourceTreeServesAndTheMessageNamesEveryPlace) {
  const auto candidates = app::ContentFolder::Candidates(Binary());
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0], root.path() / "share" / "pulzen-stall");
  EXPECT_EQ(candidates[1], fs::path(PULZEN_SOURCE_DIR) / "data");
  // Nothing is installed under root, so the search falls through to the second place, which must
  // hold real content.
  EXPECT_EQ(app::ContentFolder::Find(Binary()), candidates[1]);

  const std::string message = app::ContentFolder::NotFound(Binary());
  EXPECT_NE(message.find(candidates[0].string() + " (next to the installed binary)"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find(candidates[1].string() + " (the source tree"), std::string::npos)
      << message;
}

TEST_F(ContentFolderTest, AFolderWithoutTheStageTableIsNoContent) {
  // A check for the bare name would accept this directory.
  fs::create_directories(root.path() / "share" / "pulzen-stall" / "StageData.json");  // a folder
  EXPECT_FALSE(app::ContentFolder::HoldsContent(root.path() / "share" / "pulzen-stall"));
  EXPECT_FALSE(app::ContentFolder::HoldsContent(root.path() / "nowhere"));
}

}  // namespace
