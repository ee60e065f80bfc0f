#include "platform/key_set.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

std::vector<std::string> Keys(const KeySet& set) {
  std::vector<std::string> keys;
  for (std::string_view key : set) keys.emplace_back(key);
  return keys;
}

// Keys that run into each other end to end ("a" then "ab", an empty one) stay apart, each
// once, in the order first added; after a clear the set is empty and fills again.
TEST(KeySet, KeysStayApartOnceEachInTheOrderFirstAdded) {
  KeySet set;
  for (std::string_view key : {"ab", "a", "", "b", "a", "StageSaveData_stageHighScore_12", ""}) {
    set.insert(key);
  }
  EXPECT_EQ(Keys(set),
            (std::vector<std::string>{"ab", "a", "", "b", "StageSaveData_stageHighScore_12"}));
  EXPECT_EQ(set.size(), 5u);
  for (std::string_view key : {"ab", "a", "", "b"}) EXPECT_TRUE(set.contains(key)) << key;
  for (std::string_view key : {"aba", "ba", "c", "StageSaveData_stageHighScore_1"}) {
    EXPECT_FALSE(set.contains(key)) << key;
  }

  set.clear();
  EXPECT_TRUE(set.empty());
  EXPECT_FALSE(set.contains("ab"));
  EXPECT_FALSE(set.contains(""));
  set.insert("b");
  set.insert("ab");
  EXPECT_EQ(Keys(set), (std::vector<std::string>{"b", "ab"}));
}

}  // namespace
}  // namespace platform
