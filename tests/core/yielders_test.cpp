/*
 * Checks that Yielders::Get hands out one shared wait object per exact float duration, comparing
 * addresses for identity and seconds() for the stored value.
 */
#include "core/yielders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Yielders, OneWaitPerExactDuration) {
  const engine::WaitForSeconds& one = Yielders::Get(1.0f);
  EXPECT_EQ(&Yielders::Get(1.0f), &one);
  EXPECT_NE(&Yielders::Get(1.2f), &one);
  EXPECT_EQ(one.seconds(), 1.0f);
  EXPECT_EQ(Yielders::Get(1.2f).seconds(), 1.2f);
  // Keyed by exact value: a nearby float is another wait.
  EXPECT_NE(&Yielders::Get(std::nextafter(1.0f, 2.0f)), &one);
}

TEST(Yielders, WaitsStayPutAsTheCacheGrows) {
  const engine::WaitForSeconds& first = Yielders::Get(0.25f);
  // If growth moved the stored waits, these 500 insertions would leave first dangling.
  for (int i = 0; i < 500; ++i) Yielders::Get(100.0f + static_cast<float>(i));
  EXPECT_EQ(&Yielders::Get(0.25f), &first);
  EXPECT_EQ(first.seconds(), 0.25f);
}

TEST(Yielders, NotANumberIsNoWaitAndAddsNothingNew) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const engine::WaitForSeconds& a = Yielders::Get(nan);
  // NaN never equals itself, so a lookup by plain equality would miss here.
  EXPECT_EQ(&Yielders::Get(nan), &a);
  EXPECT_EQ(a.seconds(), 0.0f);
}

}  // namespace
