#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/action.h"

namespace engine {
class Engine;
}

namespace platform {

// Runs functions posted from any thread on the main thread, once per frame.
// The queue is moved out under the lock and run after it, so a function may
// post again (it runs in the next drain). Functions from one thread run in the
// order they were posted.
class MainThreadDispatcher {
 public:
  static MainThreadDispatcher& Instance();

  MainThreadDispatcher();
  MainThreadDispatcher(const MainThreadDispatcher&) = delete;
  MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

  // Any thread.
  void Post(engine::Action fn);
  // The same for a result whose work another thread is still doing: `done` becomes true
  // once it has, and stays valid while fn lives. How a drain meets it unfinished is
  // SetWaitForUnfinished's.
  void PostAfter(const std::atomic<bool>& done, engine::Action fn);
  // Runs fn now when called on the main thread, else posts it.
  void RunOnMainThread(engine::Action fn);
  bool IsMainThread() const;
  std::size_t pendingCount() const;

  // Main thread: drains at the input phase of every frame of that engine, and
  // makes the calling thread the main thread. Call once per engine; a later
  // Attach replaces the earlier hook.
  void Attach(engine::Engine& engine);
  // Main thread: runs what was posted before this call; returns how many ran.
  std::size_t Drain();
  // Main thread: how many drains have run something; the same number for every function
  // run in one drain.
  std::uint64_t drainCount() const { return drains_; }
  // Makes the calling thread the main thread (default: the creating thread; for
  // Instance(), the process's main thread).
  void BindToCurrentThread();
  // Drops everything queued (tests).
  void Clear();
  // Main thread. True (the default: headless runs and tests): a drain runs a result whose
  // work is unfinished as any other, and the result waits there for its work, so a run
  // repeats frame for frame. False (a window's frames, timed by the clock): it stays queued,
  // with everything posted after it, until a drain finds its work done, so a slow disk
  // delays the answer a frame or two instead of holding up a frame.
  void SetWaitForUnfinished(bool wait) { waitForUnfinished_ = wait; }
  // Main thread: how many drains stopped at an unfinished result (benchmarks).
  std::uint64_t deferredDrains() const { return deferredDrains_; }

 private:
  struct Entry {
    engine::Action fn;
    const std::atomic<bool>* done = nullptr;  // the work it waits for, if any
  };
  mutable std::mutex mutex_;
  std::vector<Entry> queue_;
  std::vector<Entry> running_;  // reused so a drain doesn't allocate
  // How many are queued, read without the lock: most frames find nothing to run.
  std::atomic<std::size_t> queued_{0};
  std::atomic<std::thread::id> mainThread_;
  std::uint64_t attachGeneration_ = 0;  // main thread only
  bool draining_ = false;               // main thread only
  std::uint64_t drains_ = 0;            // main thread only
  bool waitForUnfinished_ = true;       // main thread only
  std::uint64_t deferredDrains_ = 0;    // main thread only
};

}  // namespace platform
