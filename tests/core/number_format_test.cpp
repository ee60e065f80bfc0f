/*
 * Checks that NumberFormat::N0 rounds to whole numbers and groups digits by three, in its string
 * form and in the form that fills a caller's buffer.
 */
#include "core/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(NumberFormat, N0RoundsHalvesAwayFromZeroAndGroupsByThree) {
  // The literal 9007199254740993 is 2^53 + 1, which a double cannot hold, so it has already become
  // 9007199254740992 before N0 sees it.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {999.0, "999"},
      {999.49, "999"},
      {1000.0, "1,000"},
      {23573.4, "23,573"},
      {1234567.6, "1,234,568"},
      {0.5, "1"},
      {-0.5, "-1"},
      {2.5, "3"},
      {-0.4, "0"},
      {-1500.0, "-1,500"},
      {9007199254740991.0, "9,007,199,254,740,991"},
      {-9007199254740991.0, "-9,007,199,254,740,991"},
      {9007199254740993.0, "9,007,199,254,740,992"},
      {1e30, "1,000,000,000,000,000,000,000,000,000,000"},
      {-3e38, "-300,000,000,000,000,000,000,000,000,000,000,000,000"},
      {std::numeric_limits<double>::infinity(), "\xE2\x88\x9E"},
      {-std::numeric_limits<double>::infinity(), "-\xE2\x88\x9E"},
      {std::nan(""), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberFormat::N0(c.value), c.text) << c.value;
}

TEST(NumberFormat, N0OfTheLargestDoubleFitsAndABufferCutsSafely) {
  const std::string max = NumberFormat::N0(std::numeric_limits<double>::max());
  // 309 digits need (309 - 1) / 3 = 102 commas.
  EXPECT_EQ(max.size(), 309u + 102u);
  EXPECT_EQ(max.substr(0, 8), "179,769,");

  char small[6];
  // Six bytes leave room for five characters and the terminator; the count returned leaves the
  // terminator out.
  EXPECT_EQ(NumberFormat::N0(1234567.0, small, sizeof small), 5u);
  EXPECT_STREQ(small, "1,234");
  EXPECT_EQ(NumberFormat::N0(5.0, small, 0), 0u);
}

}  // namespace
