// The quest bar's arrow glides after its marker: over a long rest its offset decays into the
// smallest floats and stops changing there, and a step it no longer takes must still be the
// step it would have taken. Its place, frame by frame, is the plain decay's, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "app/quest_looks.h"
#include "engine/time.h"
#include "tests/support/world.h"

namespace {

// The glide as a plain decay, every step taken.
struct PlainGlide {
  float lastX = 0.0f;
  float offset = 0.0f;
  void Step(float parentX, float dt, float glideSeconds) {
    offset -= parentX - lastX;
    lastX = parentX;
    if (glideSeconds > 0.0f) {
      const float k = std::min(1.0f, dt * 5.0f / glideSeconds);
      offset -= offset * k;
    } else {
      offset = 0.0f;
    }
  }
};

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

class ArrowGlideTest : public test::WorldTest {};

TEST_F(ArrowGlideTest, FollowsItsMarkerAsThePlainDecayWouldAfterTheOffsetHasSettled) {
  engine::GameObject* marker = world.Create("Marker");
  marker->transform().SetLocalPosition(engine::Vector3{1.0f, 0.0f, 0.0f});
  engine::GameObject* glideGo = world.Create("Glide", marker);
  auto* glide = glideGo->AddComponent<app::ArrowGlide>();
  world.StepFrames(1);
  PlainGlide plain;
  plain.lastX = 1.0f;
  plain.offset = 0.0f;
  plain.Step(1.0f, engine::Time::unscaledDeltaTime(), glide->_glideSeconds);
  ASSERT_EQ(Bits(glideGo->transform().localPosition().x), Bits(plain.offset));

  // Each phase: where the marker stands, the glide time, and how long it rests there. The
  // long rests end with the offset in the smallest floats, no longer changing; after them the
  // marker jumps, and a short glide time finishes the decay at once.
  struct Phase {
    float markerX;
    float glideSeconds;
    int frames;
  };
  const Phase phases[] = {
      {2.5f, 0.6f, 4000}, {2.5f, 0.6f, 10}, {0.5f, 0.6f, 4000},
      {0.5f, 0.001f, 10}, {0.5f, 0.6f, 10}, {-1.0f, 0.6f, 3000},
  };
  bool settledSeen = false;
  for (const Phase& p : phases) {
    marker->transform().SetLocalPosition(engine::Vector3{p.markerX, 0.0f, 0.0f});
    glide->_glideSeconds = p.glideSeconds;
    for (int f = 0; f < p.frames; ++f) {
      world.StepFrames(1);
      const float before = plain.offset;
      plain.Step(marker->transform().position().x, engine::Time::unscaledDeltaTime(),
                 p.glideSeconds);
      settledSeen = settledSeen || (plain.offset != 0.0f && Bits(plain.offset) == Bits(before));
      ASSERT_EQ(Bits(glideGo->transform().localPosition().x), Bits(plain.offset))
          << "marker at " << p.markerX << ", frame " << f;
    }
  }
  // The rests were long enough to reach the floats where the decay stands still.
  EXPECT_TRUE(settledSeen);
  EXPECT_EQ(std::fpclassify(plain.offset), FP_SUBNORMAL);
}

}  // namespace
