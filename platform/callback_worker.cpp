#include "platform/callback_worker.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <utility>

#include "platform/bounded_file.h"
#include "platform/main_thread_dispatcher.h"

namespace platform {
namespace {

std::atomic<std::int64_t> g_waitedNanos{0};
std::atomic<std::uint64_t> g_waits{0};

// How long a result waiting for its file work spins before it sleeps, and the worker for the
// next job: the work's end, or the next request, is often nearer than a sleeping thread's
// wake-up.
constexpr auto kSpin = std::chrono::microseconds(200);

// Jobs, and results waiting for their work, room is made for with the worker: a happy
// customer's reports and a save's at once.
constexpr std::size_t kJobRoom = 32;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

// The results told on the main thread that wait for file work still running on the worker,
// each in a slot kept from one result to the next; shared with what is posted for them, which
// may outlive the worker. A slot is free again once its work has run and its result has been
// told or dropped.
struct CallbackWorker::Waiting {
  struct Slot {
    std::atomic<bool> done{false};  // the work has run
    bool used = false;
    bool released = false;  // told or dropped
    engine::Action tell;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Slot> slots;  // never moved: a waiting result reads its slot without the lock

  // The flag of slot i: it stays where it is while the slot is taken.
  const std::atomic<bool>& DoneFlag(std::size_t i) {
    std::lock_guard lock(mutex);
    return slots[i].done;
  }
  std::size_t Take(engine::Action tell) {
    std::lock_guard lock(mutex);
    std::size_t i = 0;
    while (i < slots.size() && slots[i].used) ++i;
    if (i == slots.size()) slots.emplace_back();
    Slot& s = slots[i];
    s.used = true;
    s.released = false;
    s.done.store(false, std::memory_order_relaxed);
    s.tell = std::move(tell);
    return i;
  }
  // Worker: the work of slot i has run.
  void Set(std::size_t i) {
    {
      std::lock_guard lock(mutex);
      Slot& s = slots[i];
      s.done.store(true, std::memory_order_release);
      if (s.released) s.used = false;
    }
    changed.notify_all();
  }
  // Main thread: waits for slot i's work, then hands over its tell.
  engine::Action WaitAndTake(std::size_t i) {
    std::unique_lock lock(mutex);
    Slot& s = slots[i];
    if (!s.done.load(std::memory_order_acquire)) {
      const auto t0 = std::chrono::steady_clock::now();
      lock.unlock();
      while (!s.done.load(std::memory_order_acquire) &&
             std::chrono::steady_clock::now() - t0 < kSpin) {
        Pause();
      }
      lock.lock();
      changed.wait(lock, [&] { return s.done.load(std::memory_order_acquire); });
      g_waitedNanos.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now() - t0)
                                  .count(),
                              std::memory_order_relaxed);
      g_waits.fetch_add(1, std::memory_order_relaxed);
    }
    engine::Action tell = std::move(s.tell);
    s.released = true;
    s.used = false;  // done, and now told
    return tell;
  }
  // A result dropped untold (the dispatcher cleared): its slot is freed once its work ran.
  void Release(std::size_t i) {
    engine::Action dropped;
    std::lock_guard lock(mutex);
    Slot& s = slots[i];
    dropped = std::move(s.tell);
    s.released = true;
    if (s.done.load(std::memory_order_acquire)) s.used = false;
  }
};

// What is posted to the main thread for a result waiting for its work.
struct CallbackWorker::Told {
  std::shared_ptr<Waiting> waiting;
  std::size_t slot = 0;

  Told(std::shared_ptr<Waiting> w, std::size_t s) : waiting(std::move(w)), slot(s) {}
  Told(Told&& o) noexcept : waiting(std::move(o.waiting)), slot(o.slot) {}
  Told(const Told&) = delete;
  Told& operator=(const Told&) = delete;
  Told& operator=(Told&&) = delete;
  ~Told() {
    if (waiting) waiting->Release(slot);
  }
  void operator()() {
    if (!waiting) return;
    const std::shared_ptr<Waiting> w = std::move(waiting);
    const engine::Action tell = w->WaitAndTake(slot);
    tell();
  }
};

CallbackWorker::MainThreadWaits CallbackWorker::WaitsForWork() {
  return {g_waits.load(std::memory_order_relaxed),
          static_cast<double>(g_waitedNanos.load(std::memory_order_relaxed)) * 1e-9};
}

CallbackWorker::CallbackWorker() : owner_(::getpid()), waiting_(std::make_shared<Waiting>()) {
  jobs_.reserve(kJobRoom);
  waiting_->slots.resize(kJobRoom);
  thread_ = std::thread([this] { Loop(); });  // once the room it reads is made
  // Back once the thread has made its own room too: the first job, in play, makes none.
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return started_; });
}

CallbackWorker::~CallbackWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void CallbackWorker::Deliver(double delaySeconds, bool onWorker, engine::Action fn) {
  if (!onWorker && delaySeconds <= 0.0) {
    MainThreadDispatcher::Instance().Post(std::move(fn));
    return;
  }
  Job job;
  job.onWorker = onWorker;
  job.fn = std::move(fn);
  Queue(delaySeconds, std::move(job));
}

void CallbackWorker::Deliver(double delaySeconds, bool onWorker, engine::Action work,
                             engine::Action tell) {
  Job job;
  job.onWorker = onWorker;
  job.work = std::move(work);
  if (onWorker || delaySeconds > 0.0) {
    job.fn = std::move(tell);
    Queue(delaySeconds, std::move(job));
    return;
  }
  if (::getpid() != owner_) {
    // A copy of the process made by fork has no worker thread: the work runs where its
    // result is told, at the next frame's drain.
    MainThreadDispatcher::Instance().Post(
        [work = std::make_shared<engine::Action>(std::move(job.work)),
         tell = std::make_shared<engine::Action>(std::move(tell))] {
          (*work)();
          (*tell)();
        });
    return;
  }
  const std::size_t slot = waiting_->Take(std::move(tell));
  job.keepOnStop = true;
  job.waiter = slot;
  if (!Queue(0.0, std::move(job))) {
    waiting_->Set(slot);
    waiting_->Release(slot);
    return;
  }
  MainThreadDispatcher::Instance().PostAfter(waiting_->DoneFlag(slot), Told(waiting_, slot));
}

bool CallbackWorker::Queue(double delaySeconds, Job job) {
  job.due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(std::max(0.0, delaySeconds)));
  {
    std::lock_guard lock(mutex_);
    if (stop_) return false;
    job.order = nextJob_++;
    // Kept due last first: the next job is at the back.
    const auto at =
        std::upper_bound(jobs_.begin(), jobs_.end(), job, [](const Job& a, const Job& b) {
          return a.due != b.due ? a.due > b.due : a.order > b.order;
        });
    jobs_.insert(at, std::move(job));
    queued_.fetch_add(1, std::memory_order_relaxed);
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
    return running_ == 0 &&
           std::none_of(jobs_.begin(), jobs_.end(), [](const Job& job) { return job.keepOnStop; });
  });
}

void CallbackWorker::Loop() {
  BoundedFile::MakeThreadRoom();  // before the first job: its writes make nothing
  std::unique_lock lock(mutex_);
  started_ = true;
  idle_.notify_all();
  bool spun = false;  // since the last job
  for (;;) {
    if (stop_) {
      // Stopping: results not yet delivered go, file work asked for still runs.
      std::erase_if(jobs_, [](const Job& job) { return !job.keepOnStop; });
      idle_.notify_all();
      if (jobs_.empty()) break;
    } else if (jobs_.empty()) {
      if (!spun) {
        // A service often asks again at once (a save's commit as soon as its open is told):
        // a short spin takes that without a sleep and a wake-up.
        spun = true;
        const std::uint64_t seen = queued_.load(std::memory_order_relaxed);
        const auto t0 = Clock::now();
        lock.unlock();
        while (queued_.load(std::memory_order_relaxed) == seen && Clock::now() - t0 < kSpin) {
          Pause();
        }
        lock.lock();
        continue;
      }
      wake_.wait(lock);
      continue;
    }
    const Clock::time_point due = jobs_.back().due;  // a copy: the job may be gone on waking
    if (!stop_ && Clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    Job job = std::move(jobs_.back());
    jobs_.pop_back();
    spun = false;
    ++running_;
    lock.unlock();
    {
      // A result waiting for this work is told once its files are renamed into place; the
      // folders' syncs follow at once, before the next job and before FinishFileWork returns.
      BoundedFile::DeferFolderSyncs defer;
      if (job.work) job.work();
    }
    job.work = nullptr;
    if (job.waiter != kNoWaiter) waiting_->Set(job.waiter);
    BoundedFile::SyncDeferredFolders();
    if (job.fn) {
      lock.lock();
      const bool stopping = stop_;
      lock.unlock();
      if (stopping) {
        // Dropped with the rest: the worker is going.
      } else if (job.onWorker) {
        job.fn();
      } else {
        MainThreadDispatcher::Instance().Post(std::move(job.fn));
      }
    }
    job.fn = nullptr;  // what the job holds goes before the next one starts
    lock.lock();
    --running_;
    idle_.notify_all();
  }
}

}  // namespace platform
