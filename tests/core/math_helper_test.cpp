#include "core/math_helper.h"

#include <gtest/gtest.h>

namespace {

TEST(MathHelper, ClampGivesMaxThenMinThenValue) {
  struct Case {
    double value, min, max, want;
  } cases[] = {
      {5, 0, 3, 3},
      {-1, 0, 3, 0},
      {2, 0, 3, 2},
      {0, 0, 3, 0},
      {3, 0, 3, 3},
      // min above max: a value above max gives max, one below min gives min.
      {9, 5, 2, 2},
      {1, 5, 2, 5},
      {3, 5, 2, 2},
  };
  for (const Case& c : cases) {
    const auto i = [](double d) { return static_cast<int>(d); };
    const auto f = [](double d) { return static_cast<float>(d); };
    EXPECT_EQ(MathHelper::Clamp(i(c.value), i(c.min), i(c.max)), i(c.want))
        << c.value << " in " << c.min << ".." << c.max;
    EXPECT_EQ(MathHelper::Clamp(f(c.value), f(c.min), f(c.max)), f(c.want));
    EXPECT_EQ(MathHelper::Clamp(c.value, c.min, c.max), c.want);
  }
  // The fractional forms keep fractions.
  EXPECT_EQ(MathHelper::Clamp(0.75, 0.0, 1.0), 0.75);
  EXPECT_EQ(MathHelper::Clamp(1.5f, 0.0f, 1.25f), 1.25f);
}

}  // namespace
