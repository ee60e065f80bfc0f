/*
 * Checks that unparsable text yields an empty optional and a log entry, and that typed lookups
 * fall back to the caller's default.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/log.h"

namespace platform {
namespace {

TEST(Json, BadTextIsLoggedAndGivesNothing) {
  for (const char* text : {"", "{", "{\"a\": }", "[1, 2,]", "nul", "{\"a\": 1} trailing"}) {
    // A new capture for each text keeps an earlier text's message from satisfying the check.
    engine::LogCapture log;
    EXPECT_FALSE(Json::Parse(text, "StageData").has_value()) << text;
    EXPECT_TRUE(log.Contains("StageData")) << text;
  }
  // Valid JSON, rejected because its root is an array.
  EXPECT_FALSE(Json::ParseObject("[1]", "x").has_value());
  EXPECT_TRUE(Json::ParseObject("{}", "x").has_value());
}

TEST(Json, GetGivesTheDefaultForMissingWrongOrOutOfRangeValues) {
  auto j = Json::Parse(R"({"i": 5, "f": 2.5, "s": "t", "b": true, "big": 1e20,
                           "neg": -3, "u": 18446744073709551615})");
  ASSERT_TRUE(j);
  EXPECT_EQ(Json::Get<int>(*j, "i", 0), 5);
  EXPECT_EQ(Json::Get<float>(*j, "f", 0), 2.5f);
  // A fraction is dropped, not treated as a wrong type.
  EXPECT_EQ(Json::Get<int>(*j, "f", 0), 2);
  EXPECT_EQ(Json::Get<int>(*j, "missing", 9), 9);
  EXPECT_EQ(Json::Get<int>(*j, "s", 9), 9);
  EXPECT_EQ(Json::Get<bool>(*j, "i", false), false);  // a number is not a bool
  EXPECT_EQ(Json::Get<bool>(*j, "b", false), true);
  EXPECT_EQ(Json::GetString(*j, "i", "d"), "d");
  EXPECT_EQ(Json::Get<int>(*j, "big", -1), -1);
  // An unchecked cast would wrap -3 to 4294967293.
  EXPECT_EQ(Json::Get<std::uint32_t>(*j, "neg", 7u), 7u);
  EXPECT_EQ(Json::Get<std::int64_t>(*j, "u", -1), -1);
  EXPECT_EQ(Json::Get<std::uint64_t>(*j, "u", 0), 18446744073709551615ull);
  // An array has no keys, so the default comes back.
  EXPECT_EQ(Json::Get<int>(nlohmann::json::array(), "i", 4), 4);
}

}  // namespace
}  // namespace platform
