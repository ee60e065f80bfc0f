/*
 * Follows pooled copies through their life: spawned from a template, recycled into a free list
 * under the pool object, and handed out again. CreatePool decides which way recycling goes, since
 * a copy of a template without a pool is destroyed instead. Destruction takes effect at the end of
 * a frame, so the tests step the engine before they expect an object to be gone. Probe supplies
 * running work with counters, which shows whether recycling stops it.
 */
#include "core/object_pool.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "engine/tween.h"

namespace {

// A pooled thing that can be busy with a routine, an invoke and a tween.
class Probe : public engine::Component {
 public:
  int routineTicks = 0;
  int invokes = 0;

  void GetBusy() {
    StartCoroutine(Tick());
    InvokeRepeating("count", 0.1f, 0.1f, [this] { ++invokes; });
    engine::DOMove(transform(), engine::Vector3{5, 0, 0}, 1.0f);
  }

 private:
  // Has no end of its own, so the counter stands still only once the routine is stopped from
  // outside.
  engine::Routine Tick() {
    for (;;) {
      co_await engine::NextFrame{};
      ++routineTicks;
    }
  }
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  // A template wraps a function that builds a new object on demand; the two differ in object name,
  // which tells their copies apart.
  ObjectPoolTest()
      : probe([](engine::Scene& scene) {
          return scene.CreateObject("probe")->AddComponent<Probe>();
        }),
        other([](engine::Scene& scene) {
          return scene.CreateObject("other")->AddComponent<Probe>();
        }) {}

  // A Ref turns false once its object is gone, which a raw pointer could not tell.
  static bool Alive(engine::Ref<Probe> p) { return static_cast<bool>(p); }
  engine::Transform& poolTransform() { return ObjectPool::instance()->transform(); }

  // Declared first, so it outlives the templates at teardown.
  engine::Engine engine;
  engine::Template<Probe> probe;
  engine::Template<Probe> other;
};

TEST_F(ObjectPoolTest, TheFirstUseMakesThePoolObject) {
  ObjectPool* pool = ObjectPool::instance();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->gameObject().name(), "_ObjectPool");
  EXPECT_EQ(ObjectPool::instance(), pool);
  EXPECT_EQ(engine.scene().Find("_ObjectPool"), &pool->gameObject());
}

TEST_F(ObjectPoolTest, RecyclingACopyOfATemplateWithoutAPoolDestroysIt) {
  Probe* copy = ObjectPool::Spawn(probe, engine::Vector3{1, 2, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().position(), (engine::Vector3{1, 2, 0}));
  engine::Ref<Probe> ref(copy);

  ObjectPool::Recycle(copy);
  // Destroyed at the end of the frame, so handlers due in this frame still find it.
  EXPECT_TRUE(Alive(ref));
  engine.StepFrames(1);
  EXPECT_FALSE(Alive(ref));
  // Asking about a template that has no pool gives 0.
  EXPECT_EQ(ObjectPool::Count(probe), 0);
}

TEST_F(ObjectPoolTest, AnEmptyPoolMakesATrackedCopyThatRecyclingPutsInTheList) {
  ObjectPool::CreatePool(probe);
  Probe* copy = ObjectPool::Spawn(probe, engine::Vector3{3, 1, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->gameObject().activeSelf());
  // Count covers free copies, not those handed out.
  EXPECT_EQ(ObjectPool::Count(probe), 0);

  ObjectPool::Recycle(copy);
  // A frame passes so that a destruction queued by Recycle would show.
  engine.StepFrames(1);
  engine::Ref<Probe> ref(copy);
  ASSERT_TRUE(Alive(ref));
  EXPECT_FALSE(copy->gameObject().activeSelf());
  EXPECT_EQ(copy->transform().parent(), &poolTransform());
  EXPECT_EQ(ObjectPool::Count(probe), 1);

  // The next spawn reuses it: detached, placed, active, tracked again.
  Probe* again = ObjectPool::Spawn(probe, engine::Vector3{-2, 0.5f, 0});
  EXPECT_EQ(again, copy);
  EXPECT_EQ(again->transform().parent(), nullptr);
  EXPECT_EQ(again->transform().position(), (engine::Vector3{-2, 0.5f, 0}));
  EXPECT_TRUE(again->gameObject().activeSelf());
  EXPECT_EQ(ObjectPool::Count(probe), 0);
  ObjectPool::Recycle(again);
  EXPECT_EQ(ObjectPool::Count(probe), 1);
}

TEST_F(ObjectPoolTest, SpawnTakesTheOldestFreeCopyAndSkipsDestroyedOnes) {
  ObjectPool::CreatePool(probe);
  Probe* first = ObjectPool::Spawn(probe);
  Probe* second = ObjectPool::Spawn(probe);
  Probe* third = ObjectPool::Spawn(probe);
  // The order of recycling sets the order of reuse, so second must come out before third.
  ObjectPool::Recycle(first);
  ObjectPool::Recycle(second);
  ObjectPool::Recycle(third);

  // A free copy destroyed while in the list: the next spawn passes it by.
  engine::Destroy(&first->gameObject());
  engine.StepFrames(1);
  // The destroyed copy no longer counts, even before a spawn has gone past it.
  EXPECT_EQ(ObjectPool::Count(probe), 2);
  EXPECT_EQ(ObjectPool::Spawn(probe), second);
  EXPECT_EQ(ObjectPool::Spawn(probe), third);
  // Empty again: a fresh copy.
  Probe* fresh = ObjectPool::Spawn(probe);
  EXPECT_NE(fresh, second);
  EXPECT_NE(fresh, third);
  EXPECT_EQ(ObjectPool::Count(probe), 0);
}

TEST_F(ObjectPoolTest, AFreeCopyMarkedForDestructionIsNotHandedOut) {
  ObjectPool::CreatePool(probe);
  Probe* doomed = ObjectPool::Spawn(probe);
  ObjectPool::Recycle(doomed);
  engine::Destroy(&doomed->gameObject());
  // Same frame: the object still exists but is going; handing it out would lose it.
  Probe* spawned = ObjectPool::Spawn(probe);
  EXPECT_NE(spawned, doomed);
}

TEST_F(ObjectPoolTest, CreatingThePoolTwiceKeepsItsList) {
  ObjectPool::CreatePool(probe);
  Probe* copy = ObjectPool::Spawn(probe);
  ObjectPool::Recycle(copy);
  // The second call must keep the free copy, or the next spawn would build a new one.
  ObjectPool::CreatePool(probe);
  EXPECT_EQ(ObjectPool::Count(probe), 1);
  EXPECT_EQ(ObjectPool::Spawn(probe), copy);
}

TEST_F(ObjectPoolTest, PoolsAreKeptPerTemplate) {
  ObjectPool::CreatePool(probe);
  ObjectPool::CreatePool(other);
  Probe* a = ObjectPool::Spawn(probe);
  ObjectPool::Recycle(a);
  EXPECT_EQ(ObjectPool::Count(other), 0);
  Probe* b = ObjectPool::Spawn(other);
  EXPECT_NE(b, a);
  EXPECT_EQ(b->gameObject().name(), "other");
  EXPECT_EQ(ObjectPool::Count(probe), 1);
}

TEST_F(ObjectPoolTest, RecyclingEndsTweensRoutinesAndInvokes) {
  ObjectPool::CreatePool(probe);
  Probe* copy = ObjectPool::Spawn(probe);
  copy->GetBusy();
  // A quarter second lets the invoke run at about 0.1 and 0.2 but leaves the one-second tween
  // unfinished, so the routine, the invoke and the tween are still under way when the copy is
  // recycled.
  engine.StepSeconds(0.25);
  const int ticks = copy->routineTicks;
  const int invokes = copy->invokes;
  ASSERT_GT(ticks, 0);
  ASSERT_GT(invokes, 0);

  ObjectPool::Recycle(copy);
  // Read after recycling, because only movement from here on would point to a live tween.
  const engine::Vector3 parked = copy->transform().position();
  // Longer than the 0.75 s the tween had left, and time for about ten more invokes.
  engine.StepSeconds(1.0);
  EXPECT_EQ(copy->routineTicks, ticks);
  EXPECT_EQ(copy->invokes, invokes);
  EXPECT_FALSE(copy->IsInvoking("count"));
  EXPECT_EQ(copy->transform().position(), parked);

  // Reused, it starts with nothing running.
  Probe* again = ObjectPool::Spawn(probe, engine::Vector3{0, 1, 0});
  ASSERT_EQ(again, copy);
  engine.StepSeconds(1.0);
  EXPECT_EQ(again->routineTicks, ticks);
  // A surviving tween would have pulled it toward x = 5.
  EXPECT_EQ(again->transform().position(), (engine::Vector3{0, 1, 0}));
}

TEST_F(ObjectPoolTest, ClearForgetsListsAndTrackedCopiesButLeavesThemInPlace) {
  ObjectPool::CreatePool(probe);
  Probe* parked = ObjectPool::Spawn(probe);
  // Stays out while parked goes back, so Clear meets one copy of both kinds.
  Probe* out = ObjectPool::Spawn(probe);
  ObjectPool::Recycle(parked);

  ObjectPool::Clear();
  EXPECT_EQ(ObjectPool::Count(probe), 0);
  engine::Ref<Probe> parkedRef(parked), outRef(out);
  // Without a pool, recycling the copy that was out destroys it; the parked one stays.
  ObjectPool::Recycle(out);
  engine.StepFrames(1);
  EXPECT_FALSE(Alive(outRef));
  EXPECT_TRUE(Alive(parkedRef));
  EXPECT_EQ(parked->transform().parent(), &poolTransform());
}

TEST_F(ObjectPoolTest, ATemplateOfABareObjectPoolsToo) {
  // Without a component type the copy is the game object itself, and the pool has to park and
  // reuse it in the same way.
  engine::Template<engine::GameObject> bare(
      [](engine::Scene& scene) { return scene.CreateObject("bare"); });
  ObjectPool::CreatePool(bare);
  engine::GameObject* copy = ObjectPool::Spawn(bare);
  ObjectPool::Recycle(copy);
  EXPECT_EQ(ObjectPool::Count(bare), 1);
  EXPECT_EQ(ObjectPool::Spawn(bare), copy);
}

TEST_F(ObjectPoolTest, ExtensionsForwardToThePool) {
  ObjectPoolExtensions::CreatePool(probe);
  Probe* copy =
      ObjectPoolExtensions::Spawn(probe, engine::Vector3{1, 0, 0}, engine::Quaternion::identity());
  ObjectPoolExtensions::Recycle(copy);
  EXPECT_EQ(ObjectPoolExtensions::Count(probe), 1);
  EXPECT_EQ(ObjectPoolExtensions::Spawn(probe), copy);
}

TEST_F(ObjectPoolTest, ADestroyedPoolIsMadeAgainOnNextUse) {
  ObjectPool* first = ObjectPool::instance();
  engine::Destroy(&first->gameObject());
  engine.StepFrames(1);
  ObjectPool* second = ObjectPool::instance();
  // The address is not compared with first: the new object could land in the freed memory, so
  // equality would prove nothing.
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject().name(), "_ObjectPool");
  EXPECT_EQ(ObjectPool::Count(probe), 0);
}

}  // namespace
