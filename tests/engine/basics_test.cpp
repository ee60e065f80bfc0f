/*
 * Exercises small engine services one by one: random draws, text asset loading, log capture and
 * single-instance access. The random generator, the log's quiet flag and the Instance holders are
 * static state, so tests seed, restore or reset what they depend on. The instance tests also step
 * a frame after Destroy, because the object stays readable until that frame ends.
 */
#include <set>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/single_instance.h"
#include "engine/text_assets.h"
#include "tests/support/world.h"

namespace {

using engine::Random;

TEST(RandomTest, RangesKeepTheirEnds) {
  Random::Seed(42);
  std::set<int> exclusive, inclusive;
  // lo starts above the range so the first draw replaces it; hi may start at 0 because only a draw
  // above 0.45 can satisfy the final check.
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    exclusive.insert(Random::Range(0, 3));
    inclusive.insert(Random::RangeInclusive(4, 5));
    const float f = Random::Range(-0.5f, 0.5f);
    ASSERT_GE(f, -0.5f);
    ASSERT_LE(f, 0.5f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  EXPECT_EQ(exclusive, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(inclusive, (std::set<int>{4, 5}));
  EXPECT_LT(lo, -0.45f);
  EXPECT_GT(hi, 0.45f);
  EXPECT_EQ(Random::Range(3, 3), 3);
  // An empty or reversed range has nothing to draw from, so the first argument comes back: 5 for
  // (5, 2).
  EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, SameSeedSameSequenceAndScriptsComeFirst) {
  Random::Seed(7);
  const int a = Random::Range(0, 1000);
  Random::Seed(7);
  EXPECT_EQ(Random::Range(0, 1000), a);
  // Scripted values are handed out in order before any generated ones, and as they are: 2 for the
  // range, then 0.25 for Value. None may be left over, or a later draw would receive it.
  Random::Script({2, 0.25});
  EXPECT_EQ(Random::Range(0, 100), 2);
  EXPECT_FLOAT_EQ(Random::Value(), 0.25f);
  EXPECT_EQ(Random::scriptedLeft(), 0u);
}

TEST(RandomTest, GuidHasTheStandardTextForm) {
  const std::string g = Random::NewGuid();
  ASSERT_EQ(g.size(), 36u);
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(g[i], '-');
    } else {
      EXPECT_TRUE((g[i] >= '0' && g[i] <= '9') || (g[i] >= 'a' && g[i] <= 'f')) << g;
    }
  }
  EXPECT_NE(Random::NewGuid(), g);
}

class TextAssetsTest : public test::WorldTest {};

TEST_F(TextAssetsTest, MissingOrHostileNamesGiveNothingAndOneWarning) {
  for (const char* name : {"no_such_asset", "../etc/passwd", "/etc/passwd", ""}) {
    // Cleared for each name, so the count of one belongs to this name alone.
    world.log().Clear();
    EXPECT_FALSE(engine::TextAssets::Load(name).has_value()) << name;
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 1u) << name;
  }
}

TEST(LogTest, CaptureSeesLinesByLevel) {
  // The capture must exist before the lines are written, and it receives them even while the log
  // is quiet.
  engine::LogCapture capture;
  engine::Log::SetQuiet(true);
  engine::Log::Info("plain");
  engine::Log::Warning("careful");
  engine::Log::Error("broken");
  engine::Log::SetQuiet(false);
  EXPECT_EQ(capture.lines().size(), 3u);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "broken"));
  EXPECT_FALSE(capture.Contains(engine::LogLevel::Info, "broken"));
}

// A manager registered the usual way, and a kind made on first use.
class Registered : public engine::Component {
 public:
  static inline engine::SingleInstance<Registered> Instance;

 protected:
  void Awake() override { Instance.Register(this); }
};

class MadeOnUse : public engine::Component {
 public:
  static inline int made = 0;
  static MadeOnUse* Make() {
    ++made;
    return engine::Engine::Current()->scene().CreateObject("Made")->AddComponent<MadeOnUse>();
  }
  static inline engine::SingleInstance<MadeOnUse, &Make> Instance;
};

class SingleInstanceTest : public test::WorldTest {};

TEST_F(SingleInstanceTest, ReadsNullOnceTheRegisteredObjectIsGone) {
  auto* manager = world.Create("Manager")->AddComponent<Registered>();
  EXPECT_EQ(Registered::Instance.Get(), manager);
  engine::Destroy(&manager->gameObject());
  EXPECT_EQ(Registered::Instance.Get(), manager);  // until the end of the frame
  world.StepFrames(1);
  EXPECT_FALSE(Registered::Instance);
  // A newer one takes the place.
  auto* next = world.Create("Manager")->AddComponent<Registered>();
  EXPECT_EQ(Registered::Instance.Get(), next);
}

TEST_F(SingleInstanceTest, AKindMadeOnFirstUseIsMadeOnceAndAgainWhenGone) {
  // The counter is static and outlives any one world, so it starts from zero here.
  MadeOnUse::made = 0;
  EXPECT_EQ(MadeOnUse::Instance.Registered(), nullptr);  // looking makes nothing
  // The implicit conversion is what makes the object; the Get below must find that one, leaving
  // the count at 1.
  MadeOnUse* first = MadeOnUse::Instance;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MadeOnUse::Instance.Get(), first);
  EXPECT_EQ(MadeOnUse::made, 1);
  engine::Destroy(&first->gameObject());
  world.StepFrames(1);
  EXPECT_NE(MadeOnUse::Instance.Get(), nullptr);
  EXPECT_EQ(MadeOnUse::made, 2);
}

}  // namespace
