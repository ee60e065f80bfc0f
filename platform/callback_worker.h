#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/action.h"

namespace platform {

// Runs a simulated service's results later, where a real service would deliver them: on
// the main thread through the MainThreadDispatcher, or on the service's own thread. Jobs and
// the results waiting for their work are kept in room the worker keeps, so that a service
// asking again and again (a cloud save after each stage) allocates nothing once it has
// room for as many as it keeps on their way.
class CallbackWorker {
 public:
  CallbackWorker();
  ~CallbackWorker();  // stops the thread; results not yet delivered are dropped
  CallbackWorker(const CallbackWorker&) = delete;
  CallbackWorker& operator=(const CallbackWorker&) = delete;

  // Runs fn after `delaySeconds` of real time, on the worker thread when `onWorker`, else on
  // the main thread (with no delay it is posted at once, so it runs at the next frame's drain
  // and headless runs repeat). Any thread.
  void Deliver(double delaySeconds, bool onWorker, engine::Action fn);
  // The same for a result that needs file work first: `work` always runs on the worker (a
  // disk sync never holds up a frame), then `tell` runs where Deliver would run fn. With no
  // delay on the main thread, tell is posted at once as fn would be, so it runs at the next
  // frame's drain in the same order; the work starts now and tell waits there for it only if
  // it hasn't finished (or, where the dispatcher doesn't wait for unfinished work, at the
  // first drain that finds it finished). Work already due still runs when the worker stops (a write
  // asked for is never dropped); its tell is then dropped with the rest.
  void Deliver(double delaySeconds, bool onWorker, engine::Action work, engine::Action tell);
  // Blocks until every job due on the worker has run or been handed to the main thread
  // (tests; never from a job).
  void WaitIdle();
  // Blocks until the file work queued so far has run (quitting).
  void FinishFileWork();

  // How often, and how long in all, a result told on the main thread had to wait there for
  // its file work, over every worker of the program (benchmarks).
  struct MainThreadWaits {
    std::uint64_t count = 0;
    double seconds = 0.0;
  };
  static MainThreadWaits WaitsForWork();

 private:
  using Clock = std::chrono::steady_clock;
  struct Waiting;  // results posted to the main thread that wait for their work
  struct Told;     // what is posted for one of them
  static constexpr std::size_t kNoWaiter = static_cast<std::size_t>(-1);
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  struct Job {
    Clock::time_point due;
    std::uint64_t order = 0;
    bool onWorker = false;
    bool keepOnStop = false;         // file work asked for: runs even when the worker stops
    engine::Action work;             // first, on the worker
    engine::Action fn;               // then on the worker when onWorker, else on the main thread
    std::size_t waiter = kNoWaiter;  // the result waiting for the work, in waiting_
  };
  bool Queue(double delaySeconds, Job job);  // false once stopping
  // Due first at the back, so that taking the next job moves nothing.
  std::vector<Job> jobs_;
  std::uint64_t nextJob_ = 0;
  std::atomic<std::uint64_t> queued_{0};  // jobs queued so far: an idle worker's spin reads it
  int running_ = 0;
  bool stop_ = false;
  bool started_ = false;  // the thread has made its room
  int owner_ = 0;         // the process whose thread this is (a forked copy has none)
  std::shared_ptr<Waiting> waiting_;
  std::thread thread_;  // started last, in the constructor's body
};

}  // namespace platform
