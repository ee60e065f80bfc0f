#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

// Runs a simulated service's results later, where a real service would deliver them: on
// the main thread through the MainThreadDispatcher, or on the service's own thread.
class CallbackWorker {
 public:
  CallbackWorker();
  ~CallbackWorker();  // stops the thread; results not yet delivered are dropped
  CallbackWorker(const CallbackWorker&) = delete;
  CallbackWorker& operator=(const CallbackWorker&) = delete;

  // Runs fn after `delaySeconds` of real time, on the worker thread when `onWorker`, else on
  // the main thread (with no delay it is posted at once, so it runs at the next frame's drain
  // and headless runs repeat). Any thread.
  void Deliver(double delaySeconds, bool onWorker, std::function<void()> fn);
  // The same for a result that needs file work first: `work` always runs on the worker (a
  // disk sync never holds up a frame), then `tell` runs where Deliver would run fn. With no
  // delay on the main thread, tell is posted at once as fn would be, so it runs at the next
  // frame's drain in the same order; the work starts now and tell waits there for it only if
  // it hasn't finished. Work already due still runs when the worker stops (a write asked for
  // is never dropped); its tell is then dropped with the rest.
  void Deliver(double delaySeconds, bool onWorker, std::function<void()> work,
               std::function<void()> tell);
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
  struct WorkDone;
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  struct Job {
    bool onWorker = false;
    bool keepOnStop = false;         // file work asked for: runs even when the worker stops
    std::function<void()> work;      // first, on the worker
    std::function<void()> fn;        // then on the worker when onWorker, else on the main thread
    std::shared_ptr<WorkDone> done;  // told once the work has run (a result waiting for it)
  };
  bool Queue(double delaySeconds, Job job);  // false once stopping
  std::map<std::pair<Clock::time_point, std::uint64_t>, Job> jobs_;
  std::uint64_t nextJob_ = 0;
  int running_ = 0;
  bool stop_ = false;
  int owner_ = 0;       // the process whose thread this is (a forked copy has none)
  std::thread thread_;  // last: starts after the members it reads
};

}  // namespace platform
