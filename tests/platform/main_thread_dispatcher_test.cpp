#include "platform/main_thread_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "platform/callback_worker.h"

namespace platform {
namespace {

TEST(MainThreadDispatcherThreaded, PostsFromManyThreadsRunOnTheMainThreadInOrderPerThread) {
  MainThreadDispatcher dispatcher;  // made here: this is its main thread
  engine::Engine engine;
  dispatcher.Attach(engine);

  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::vector<std::vector<int>> seen(kThreads);  // touched on the main thread only
  std::atomic<int> offMain{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        dispatcher.Post([&, t, i] {
          if (!dispatcher.IsMainThread()) ++offMain;
          seen[t].push_back(i);
        });
      }
    });
  }
  // Frames run while the threads post.
  int frames = 0;
  auto total = [&] {
    std::size_t n = 0;
    for (const auto& s : seen) n += s.size();
    return n;
  };
  while (total() < kThreads * kPerThread && frames < 100000) {
    engine.Frame(1.0f / 64);
    ++frames;
    if (frames % 8 == 0) std::this_thread::yield();
  }
  for (auto& th : threads) th.join();
  engine.Frame(1.0f / 64);

  EXPECT_EQ(offMain.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(seen[t][i], i);
  }
}

TEST(MainThreadDispatcherThreaded, RunOnMainThreadRunsAtOnceOnlyOnTheMainThread) {
  MainThreadDispatcher dispatcher;
  int ran = 0;
  dispatcher.RunOnMainThread([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  bool workerIsMain = true;
  std::thread worker([&] {
    workerIsMain = dispatcher.IsMainThread();
    dispatcher.RunOnMainThread([&] { ++ran; });
  });
  worker.join();
  EXPECT_FALSE(workerIsMain);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(dispatcher.Drain(), 1u);
  EXPECT_EQ(ran, 2);
}

TEST(MainThreadDispatcher, WorkPostedWhileDrainingWaitsForTheNextFrame) {
  MainThreadDispatcher dispatcher;
  engine::Engine engine;
  dispatcher.Attach(engine);
  std::vector<int> order;
  dispatcher.Post([&] {
    order.push_back(1);
    dispatcher.Post([&] { order.push_back(3); });
  });
  dispatcher.Post([&] { order.push_back(2); });
  engine.Frame(1.0f / 64);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  engine.Frame(1.0f / 64);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadDispatcher, AttachingAgainDoesNotDrainTwicePerFrame) {
  MainThreadDispatcher dispatcher;
  engine::Engine engine;
  dispatcher.Attach(engine);
  dispatcher.Attach(engine);
  int ran = 0;
  dispatcher.Post([&] {
    ++ran;
    dispatcher.Post([&] { ++ran; });
  });
  engine.Frame(1.0f / 64);
  EXPECT_EQ(ran, 1);
}

// A result whose work is still running: waited for at the drain by default (runs repeat
// frame for frame); in a window's frames kept queued, with what came after it, until its work
// is done, so the frame goes on.
TEST(MainThreadDispatcher, AResultWithUnfinishedWorkIsWaitedForOrKeptInOrder) {
  struct Case {
    bool wait;
    std::vector<int> firstDrain;
  };
  for (const Case& c : {Case{true, {1, 2, 3}}, Case{false, {1}}}) {
    SCOPED_TRACE(c.wait ? "waiting" : "kept");
    MainThreadDispatcher dispatcher;
    dispatcher.SetWaitForUnfinished(c.wait);
    std::atomic<bool> done{false};
    std::vector<int> order;
    dispatcher.Post([&] { order.push_back(1); });
    dispatcher.PostAfter(done, [&] {
      order.push_back(2);
      dispatcher.Post([&] { order.push_back(4); });
    });
    dispatcher.Post([&] { order.push_back(3); });
    if (c.wait) done = true;  // the result waits for it itself; here it has finished
    dispatcher.Drain();
    EXPECT_EQ(order, c.firstDrain);
    if (!c.wait) {
      dispatcher.Post([&] { order.push_back(5); });
      dispatcher.Drain();  // still running: nothing after it runs either
      EXPECT_EQ(order, (std::vector<int>{1}));
      EXPECT_EQ(dispatcher.deferredDrains(), 2u);
      done = true;
      EXPECT_EQ(dispatcher.Drain(), 3u);
      EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 5}));
    }
    dispatcher.Drain();
    EXPECT_EQ(order.back(), 4);
  }
}

// The worker's file work and its told result in a window's frames: the frames go on while
// the work runs, and the result comes at the first drain after it finished.
TEST(MainThreadDispatcherThreaded, AWorkersResultIsToldOnceItsWorkIsDoneWithoutHoldingAFrame) {
  MainThreadDispatcher& dispatcher = MainThreadDispatcher::Instance();
  dispatcher.Clear();
  dispatcher.BindToCurrentThread();
  dispatcher.SetWaitForUnfinished(false);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool told = false;
  {
    CallbackWorker worker;
    worker.Deliver(
        0.0, false, [released] { released.wait(); }, [&] { told = true; });
    for (int frame = 0; frame < 3; ++frame) dispatcher.Drain();  // none of them waits
    EXPECT_FALSE(told);
    release.set_value();
    worker.FinishFileWork();
    dispatcher.Drain();
    EXPECT_TRUE(told);
  }
  dispatcher.SetWaitForUnfinished(true);
}

}  // namespace
}  // namespace platform
