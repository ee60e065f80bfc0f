#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

// Runs a simulated service's results later, where a real service would deliver them: on
// the main thread through the MainThreadDispatcher, or on the service's own thread.
class CallbackWorker {
 public:
  CallbackWorker();
  ~CallbackWorker();  // stops the thread; jobs not yet due are dropped
  CallbackWorker(const CallbackWorker&) = delete;
  CallbackWorker& operator=(const CallbackWorker&) = delete;

  // Runs fn after `delaySeconds` of real time, on the worker thread when `onWorker`, else on
  // the main thread (with no delay it is posted at once, so it runs at the next frame's drain
  // and headless runs repeat). Any thread.
  void Deliver(double delaySeconds, bool onWorker, std::function<void()> fn);
  // Blocks until every job due on the worker has run or been handed to the main thread
  // (tests; never from a job).
  void WaitIdle();

 private:
  using Clock = std::chrono::steady_clock;
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::map<std::pair<Clock::time_point, std::uint64_t>, std::pair<bool, std::function<void()>>>
      jobs_;
  std::uint64_t nextJob_ = 0;
  int running_ = 0;
  bool stop_ = false;
  std::thread thread_;  // last: starts after the members it reads
};

}  // namespace platform
