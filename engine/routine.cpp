/*
 * Keeps the memory of coroutine frames and turns every co_await in a routine into a wait record.
 * The operators new and delete of the promise take frames from a shared pool and put them back.
 * Each await_transform either answers ready, so the body runs on without suspending, or notes in
 * the promise what it waits for; nothing here resumes it. Times and frame numbers come from the
 * current engine and count as 0 when there is none.
 */
#include "engine/routine.h"

#include <array>
#include <exception>
#include <new>
#include <string>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/engine_impl.h"
#include "engine/log.h"

namespace engine {
namespace {

// Free lists of coroutine frames by 64-byte size class (up to 2 KiB); larger frames use
// the heap directly. Routines live on the main thread only.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 32;

// Lives inside the unused frame itself, so the lists need no memory of their own.
struct FreeNode {
  FreeNode* next;
};

struct FramePool {
  std::array<FreeNode*, kClasses> heads{};
};

// Frames of each class made with the pool: the first routine of a size, begun in any frame,
// finds its frame there (about 130 KiB in all).
constexpr std::size_t kFramesAtFirst = 4;

FramePool* MakePool() {
  auto* pool = new FramePool();
  for (std::size_t c = 1; c <= kClasses; ++c) {
    // One block is cut into four frames: for c = 3 they start at bytes 0, 192, 384 and 576. A
    // single frame therefore cannot be given back to the heap.
    auto* block = static_cast<unsigned char*>(::operator new(kFramesAtFirst* c* kClass));
    for (std::size_t i = 0; i < kFramesAtFirst; ++i) {
      pool->heads[c - 1] = new (block + i * c * kClass) FreeNode{pool->heads[c - 1]};
    }
  }
  return pool;
}

FramePool& Pool() {
  // Never freed: a routine may be destroyed during exit, after other statics are gone.
  static FramePool* pool = MakePool();
  return *pool;
}

// Rounds up: 64 bytes give class 1, 65 give class 2, 2048 give 32; 2049 give 33, which is past the
// pool.
std::size_t ClassOf(std::size_t size) { return (size + kClass - 1) / kClass; }

Engine::Impl* Clock() {
  Engine* e = Engine::Current();
  return e ? &e->impl() : nullptr;
}

void SetWait(Routine::promise_type& p, RoutineWait w, double at) {
  Engine::Impl* im = Clock();
  p.wait = w;
  p.resumeAt = at;
  p.waitFrame = im ? im->frame : 0;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c == 0 || c > kClasses) return ::operator new(size);
  FreeNode*& head = Pool().heads[c - 1];
  if (head) {
    FreeNode* n = head;
    head = n->next;
    return n;
  }
  // Takes the full class size, not just `size`, because the frame may later serve a larger routine
  // of the same class.
  return ::operator new(c* kClass);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t c = ClassOf(size);
  if (c == 0 || c > kClasses) {
    ::operator delete(p);
    return;
  }
  auto* n = static_cast<FreeNode*>(p);
  FreeNode*& head = Pool().heads[c - 1];
  n->next = head;
  head = n;
}

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    // Thrown again only to learn its type; it ends here and does not reach the code that resumed
    // the routine.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an exception");
  }
}

Routine::Awaiter Routine::promise_type::await_transform(NextFrame) noexcept {
  SetWait(*this, RoutineWait::NextFrame, 0.0);
  return {};
}

Routine::Awaiter Routine::promise_type::await_transform(EndOfFrame) noexcept {
  SetWait(*this, RoutineWait::EndOfFrame, 0.0);
  return {};
}

Routine::Awaiter Routine::promise_type::await_transform(const WaitForSeconds& wait) noexcept {
  Engine::Impl* im = Clock();
  // An absolute time: at 10.0, a wait of 1.5 is due at 11.5.
  SetWait(*this, RoutineWait::GameTime, (im ? im->time : 0.0) + wait.seconds());
  return {};
}

Routine::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime wait) noexcept {
  Engine::Impl* im = Clock();
  SetWait(*this, RoutineWait::RealTime, (im ? im->unscaledTime : 0.0) + wait.seconds);
  return {};
}

Routine::Awaiter Routine::promise_type::await_transform(WaitUntil wait) noexcept {
  if (wait.predicate && wait.predicate()) return {true};
  predicate = std::move(wait.predicate);
  SetWait(*this, RoutineWait::Until, 0.0);
  return {};
}

Routine::Awaiter Routine::promise_type::await_transform(WaitWhile wait) noexcept {
  if (!wait.predicate || !wait.predicate()) return {true};
  predicate = std::move(wait.predicate);
  SetWait(*this, RoutineWait::While, 0.0);
  return {};
}

Routine::Awaiter Routine::promise_type::await_transform(Routine&& childRoutine) noexcept {
  if (!owner) return {true};
  const RoutineHandle h = owner->StartCoroutine(std::move(childRoutine));
  // A child that ended while being started leaves nothing to wait for.
  if (!h.IsRunning()) return {true};
  child = h.id();
  SetWait(*this, RoutineWait::Child, 0.0);
  return {};
}

bool RoutineHandle::IsRunning() const {
  Engine* e = Engine::Current();
  return id_ != 0 && e && e->impl().routines.IsRunning(id_);
}

}  // namespace engine
