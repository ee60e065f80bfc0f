#include "platform/callback_worker.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/main_thread_dispatcher.h"

namespace platform {
namespace {

std::atomic<std::int64_t> g_waitedNanos{0};
std::atomic<std::uint64_t> g_waits{0};

}  // namespace

// Lets a result told on the main thread wait for file work still running on the worker; it
// holds the result meanwhile, so that what is posted for it is small.
struct CallbackWorker::WorkDone {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  std::function<void()> tell;

  void Set() {
    {
      std::lock_guard lock(mutex);
      done = true;
    }
    changed.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex);
    if (done) return;
    const auto t0 = std::chrono::steady_clock::now();
    changed.wait(lock, [this] { return done; });
    g_waitedNanos.fetch_add(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0)
            .count(),
        std::memory_order_relaxed);
    g_waits.fetch_add(1, std::memory_order_relaxed);
  }
};

CallbackWorker::MainThreadWaits CallbackWorker::WaitsForWork() {
  return {g_waits.load(std::memory_order_relaxed),
          static_cast<double>(g_waitedNanos.load(std::memory_order_relaxed)) * 1e-9};
}

CallbackWorker::CallbackWorker() : owner_(::getpid()), thread_([this] { Loop(); }) {}

CallbackWorker::~CallbackWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void CallbackWorker::Deliver(double delaySeconds, bool onWorker, std::function<void()> fn) {
  if (!onWorker && delaySeconds <= 0.0) {
    MainThreadDispatcher::Instance().Post([fn = std::move(fn)] { fn(); });
    return;
  }
  Queue(delaySeconds, Job{onWorker, false, nullptr, std::move(fn), nullptr});
}

void CallbackWorker::Deliver(double delaySeconds, bool onWorker, std::function<void()> work,
                             std::function<void()> tell) {
  if (onWorker || delaySeconds > 0.0) {
    Queue(delaySeconds, Job{onWorker, false, std::move(work), std::move(tell), nullptr});
    return;
  }
  if (::getpid() != owner_) {
    // A copy of the process made by fork has no worker thread: the work runs where its
    // result is told, at the next frame's drain.
    MainThreadDispatcher::Instance().Post([work = std::move(work), tell = std::move(tell)] {
      work();
      tell();
    });
    return;
  }
  auto done = std::make_shared<WorkDone>();
  done->tell = std::move(tell);
  const bool queued = Queue(0.0, Job{true, true, std::move(work), nullptr, done});
  if (!queued) return;
  MainThreadDispatcher::Instance().Post([done = std::move(done)] {
    done->Wait();
    const std::function<void()> tell = std::move(done->tell);
    tell();
  });
}

bool CallbackWorker::Queue(double delaySeconds, Job job) {
  const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(std::max(0.0, delaySeconds)));
  {
    std::lock_guard lock(mutex_);
    if (stop_) return false;
    jobs_.emplace(std::make_pair(due, nextJob_++), std::move(job));
  }
  wake_.notify_all();
  return true;
}

void CallbackWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void CallbackWorker::FinishFileWork() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] {
    return running_ == 0 && std::none_of(jobs_.begin(), jobs_.end(),
                                         [](const auto& entry) { return entry.second.keepOnStop; });
  });
}

void CallbackWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stop_) {
      // Stopping: results not yet delivered go, file work asked for still runs.
      std::erase_if(jobs_, [](const auto& entry) { return !entry.second.keepOnStop; });
      idle_.notify_all();
      if (jobs_.empty()) break;
    } else if (jobs_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto first = jobs_.begin();
    const Clock::time_point due = first->first.first;  // a copy: the job may be gone on waking
    if (!stop_ && Clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    Job job = std::move(first->second);
    jobs_.erase(first);
    ++running_;
    lock.unlock();
    if (job.work) job.work();
    job.work = nullptr;
    if (job.done) job.done->Set();
    job.done.reset();
    if (job.fn) {
      lock.lock();
      const bool stopping = stop_;
      lock.unlock();
      if (stopping) {
        // Dropped with the rest: the worker is going.
      } else if (job.onWorker) {
        job.fn();
      } else {
        MainThreadDispatcher::Instance().Post([fn = std::move(job.fn)] { fn(); });
      }
    }
    job.fn = nullptr;  // what the job holds goes before the next one starts
    lock.lock();
    --running_;
    idle_.notify_all();
  }
}

}  // namespace platform
