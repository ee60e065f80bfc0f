#include "platform/callback_worker.h"

#include <algorithm>

#include "platform/main_thread_dispatcher.h"

namespace platform {

CallbackWorker::CallbackWorker() : thread_([this] { Loop(); }) {}

CallbackWorker::~CallbackWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void CallbackWorker::Deliver(double delaySeconds, bool onWorker, std::function<void()> fn) {
  if (!onWorker && delaySeconds <= 0.0) {
    MainThreadDispatcher::Instance().Post([fn = std::move(fn)] { fn(); });
    return;
  }
  const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(std::max(0.0, delaySeconds)));
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    jobs_.emplace(std::make_pair(due, nextJob_++), std::make_pair(onWorker, std::move(fn)));
  }
  wake_.notify_all();
}

void CallbackWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void CallbackWorker::Loop() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (jobs_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto first = jobs_.begin();
    const Clock::time_point due = first->first.first;  // a copy: the job may be gone on waking
    if (Clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    auto [onWorker, fn] = std::move(first->second);
    jobs_.erase(first);
    ++running_;
    lock.unlock();
    if (onWorker) {
      fn();
    } else {
      MainThreadDispatcher::Instance().Post([fn = std::move(fn)] { fn(); });
    }
    fn = nullptr;  // what the job holds goes before the next one starts
    lock.lock();
    --running_;
    idle_.notify_all();
  }
}

}  // namespace platform
