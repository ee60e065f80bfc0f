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

 private:
  mutable std::mutex mutex_;
  std::vector<engine::Action> queue_;
  std::vector<engine::Action> running_;  // reused so a drain doesn't allocate
  // How many are queued, read without the lock: most frames find nothing to run.
  std::atomic<std::size_t> queued_{0};
  std::atomic<std::thread::id> mainThread_;
  std::uint64_t attachGeneration_ = 0;  // main thread only
  bool draining_ = false;               // main thread only
  std::uint64_t drains_ = 0;            // main thread only
};

}  // namespace platform
