#include "platform/main_thread_dispatcher.h"

#include <iterator>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"

namespace platform {

namespace {
constexpr std::size_t kRoom = 64;
// Taken during static start-up, which runs on the process's main thread, so the
// shared dispatcher is right even when a worker happens to reach it first.
const std::thread::id kProcessMainThread = std::this_thread::get_id();
}  // namespace

MainThreadDispatcher& MainThreadDispatcher::Instance() {
  static MainThreadDispatcher* dispatcher = [] {
    auto* d = new MainThreadDispatcher();  // lives to the end of the process
    d->mainThread_.store(kProcessMainThread);
    return d;
  }();
  return *dispatcher;
}

MainThreadDispatcher::MainThreadDispatcher() : mainThread_(std::this_thread::get_id()) {
  // Room for what a busy frame posts (a happy customer's reports and a save's results): the
  // two lists swap at every drain, so both have it.
  queue_.reserve(kRoom);
  running_.reserve(kRoom);
}

void MainThreadDispatcher::Post(engine::Action fn) {
  std::lock_guard lock(mutex_);
  queue_.push_back({std::move(fn), nullptr});
  queued_.store(queue_.size(), std::memory_order_release);
}

void MainThreadDispatcher::PostAfter(const std::atomic<bool>& done, engine::Action fn) {
  std::lock_guard lock(mutex_);
  queue_.push_back({std::move(fn), &done});
  queued_.store(queue_.size(), std::memory_order_release);
}

void MainThreadDispatcher::RunOnMainThread(engine::Action fn) {
  if (IsMainThread()) {
    fn();
  } else {
    Post(std::move(fn));
  }
}

bool MainThreadDispatcher::IsMainThread() const {
  return std::this_thread::get_id() == mainThread_.load();
}

std::size_t MainThreadDispatcher::pendingCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void MainThreadDispatcher::Attach(engine::Engine& engine) {
  BindToCurrentThread();
  std::uint64_t generation = ++attachGeneration_;
  engine.AddFrameHook([this, generation] {
    // Most frames find nothing queued: that is seen without the drain's thread check.
    if (generation == attachGeneration_ && queued_.load(std::memory_order_acquire) != 0) Drain();
  });
}

std::size_t MainThreadDispatcher::Drain() {
  if (!IsMainThread()) {
    engine::Log::Error("MainThreadDispatcher::Drain called off the main thread");
    return 0;
  }
  if (draining_) return 0;  // a posted function draining again waits for the next frame
  // One posted meanwhile on another thread runs at the next drain, as it would had it come
  // a moment later; one posted on this thread is always seen.
  if (queued_.load(std::memory_order_acquire) == 0) return 0;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return 0;
    running_.swap(queue_);
    queued_.store(0, std::memory_order_relaxed);
  }
  draining_ = true;
  ++drains_;
  std::size_t ran = 0;
  for (; ran < running_.size(); ++ran) {
    Entry& e = running_[ran];
    if (!waitForUnfinished_ && e.done != nullptr && !e.done->load(std::memory_order_acquire)) {
      // Back to the front, in order, ahead of what this drain's functions posted.
      std::lock_guard lock(mutex_);
      queue_.insert(queue_.begin(), std::make_move_iterator(running_.begin() + ran),
                    std::make_move_iterator(running_.end()));
      queued_.store(queue_.size(), std::memory_order_relaxed);
      ++deferredDrains_;
      break;
    }
    e.fn();
  }
  running_.clear();
  draining_ = false;
  return ran;
}

void MainThreadDispatcher::BindToCurrentThread() { mainThread_.store(std::this_thread::get_id()); }

void MainThreadDispatcher::Clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  queued_.store(0, std::memory_order_relaxed);
}

}  // namespace platform
