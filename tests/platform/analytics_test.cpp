#include "platform/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

TEST(Analytics, EachEventIsOneJsonLineAndKeptInMemory) {
  TempFolder folder;
  DataFolder::SetCurrent(folder.path());
  Analytics analytics;
  analytics.CustomEvent(
      "UpgradeBuysCount",
      {{"UpgradeId", 3}, {"UpgradeLevels", 7}, {"TotalStageUnlock", 12}, {"time_elapsed", 95.5f}});
  analytics.CustomEvent("AchievementCompleteUmrah",
                        {{"Umrah", 1}, {"Note", std::string("line\nbreak \"quoted\"")}});
  DataFolder::ResetToDefault();

  ASSERT_EQ(analytics.events().size(), 2u);
  EXPECT_EQ(analytics.Count("UpgradeBuysCount"), 1u);
  EXPECT_EQ(std::get<int>(analytics.events()[0].parameters[1].value), 7);

  std::ifstream in(folder / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "UpgradeBuysCount");
  EXPECT_EQ(lines[0]["values"]["UpgradeLevels"], 7);
  EXPECT_EQ(lines[0]["values"]["time_elapsed"], 95.5);
  EXPECT_EQ(lines[1]["values"]["Note"], "line\nbreak \"quoted\"");
}

}  // namespace
}  // namespace platform
