/*
 * Runs routines in slots. Start gives a routine a slot and runs it to its first wait; the two
 * walks then go through order_ and hand the due slots to Step, which resumes them. Ending has two
 * parts: Kill marks an entry dead and unlinks it from its owner at once, while Compact takes dead
 * slots out of order_ for reuse only when depth_ is 0, so a walk's indexes stay good.
 */
#include "engine/coroutine_runner.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/slot_chain.h"

namespace engine {

CoroutineRunner::~CoroutineRunner() { Clear(); }

RoutineHandle CoroutineRunner::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  h.promise().owner = &owner;
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Entry& e = slots_[slot];
  // A reused slot gets a new generation, so old ids no longer match: slot 3 on its second use has
  // id 0x200000003. Generation 0 is skipped on wrap-around, as slot 0 would then get id 0, which
  // Find rejects.
  if (++e.generation == 0) e.generation = 1;
  e.handle = h;
  e.owner = &owner;
  e.id = (static_cast<std::uint64_t>(e.generation) << 32) | slot;
  e.alive = true;
  e.running = false;
  e.linked = true;
  slot_chain::Append(slots_, &Entry::prev, &Entry::next, owner.routineHead_, owner.routineTail_,
                     slot);
  order_.push_back(slot);
  // Copied before the step: a routine that ends in it may be compacted there, which sets e.id to
  // 0.
  const std::uint64_t id = e.id;
  Step(slot);
  return RoutineHandle(id);
}

const CoroutineRunner::Entry* CoroutineRunner::Find(std::uint64_t id) const {
  const auto slot = static_cast<std::uint32_t>(id & 0xffffffffu);
  if (id == 0 || slot >= slots_.size()) return nullptr;
  const Entry& e = slots_[slot];
  return e.id == id ? &e : nullptr;
}

void CoroutineRunner::Step(std::uint32_t slot) {
  ++depth_;
  Entry& e = slots_[slot];
  Routine::Handle h = e.handle;
  e.running = true;
  // Reset first, so an EndOfFrame seen after the resume was set by this step.
  h.promise().wait = RoutineWait::None;
  h.resume();
  e.running = false;
  // A stop during the resume only marked the entry; with running now false, this Kill destroys it.
  if (h.done() || !e.alive) {
    Kill(slot);
  } else if (h.promise().wait == RoutineWait::EndOfFrame) {
    endOfFrameOwed_ = true;
  }
  --depth_;
  if (depth_ == 0 && dirty_) Compact();
}

void CoroutineRunner::Unlink(Entry& e, std::uint32_t slot) {
  // A routine stopped during its own step passes through Kill twice; the second time must leave
  // the owner's list alone.
  if (!e.linked) return;
  e.linked = false;
  slot_chain::Unlink(slots_, &Entry::prev, &Entry::next, &e.owner->routineHead_,
                     &e.owner->routineTail_, slot);
}

void CoroutineRunner::Kill(std::uint32_t slot) {
  Entry& e = slots_[slot];
  e.alive = false;
  dirty_ = true;
  Unlink(e, slot);
  if (e.running) return;  // destroyed when its step returns
  if (e.handle) {
    Routine::Handle h = e.handle;
    // Emptied before destroy, which runs the destructors of the routine's locals: a Kill of this
    // slot from there finds nothing to destroy.
    e.handle = {};
    h.destroy();
  }
}

void CoroutineRunner::Stop(std::uint64_t id) {
  if (const Entry* e = Find(id); e && e->alive) {
    Kill(static_cast<std::uint32_t>(id & 0xffffffffu));
  }
}

void CoroutineRunner::StopAll(Component& owner) {
  // In start order; destroying one may end others of the same owner, so the first is
  // looked up again each time.
  while (owner.routineHead_ != kNone) Kill(owner.routineHead_);
}

bool CoroutineRunner::IsRunning(std::uint64_t id) const {
  const Entry* e = Find(id);
  return e && e->alive;
}

int CoroutineRunner::CountFor(const Component& owner) const {
  int n = 0;
  for (std::uint32_t s = owner.routineHead_; s != kNone; s = slots_[s].next) ++n;
  return n;
}

int CoroutineRunner::runningCount() const {
  int n = 0;
  for (std::uint32_t s : order_) n += slots_[s].alive ? 1 : 0;
  return n;
}

void CoroutineRunner::ResumeDueWalk(std::int64_t frame, double gameTime, double realTime) {
  ++depth_;
  // Routines started during the walk land past n and have had their first step already; they wait
  // for a later walk.
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t slot = order_[i];
    Entry& e = slots_[slot];
    if (!e.alive || e.running) continue;
    Routine::promise_type& p = e.handle.promise();
    // With frame 10, a waitFrame of 10 is skipped and 9 is looked at. Child waits are exempt, so a
    // parent can go on in the frame its child ends.
    if (p.waitFrame >= frame && p.wait != RoutineWait::Child) continue;
    bool due = false;
    switch (p.wait) {
      case RoutineWait::NextFrame:
        due = true;
        break;
      case RoutineWait::GameTime:
        due = gameTime >= p.resumeAt;
        break;
      case RoutineWait::RealTime:
        due = realTime >= p.resumeAt;
        break;
      case RoutineWait::Until:
        due = !p.predicate || p.predicate();
        break;
      case RoutineWait::While:
        due = !p.predicate || !p.predicate();
        break;
      case RoutineWait::Child:
        // An id Find no longer knows also counts as ended, so a stopped child releases its parent.
        due = !IsRunning(p.child);
        break;
      case RoutineWait::None:
      case RoutineWait::EndOfFrame:
        break;
    }
    if (!due) continue;
    if (!e.alive) continue;  // a predicate may have stopped it
    p.predicate = nullptr;
    Step(slot);
  }
  --depth_;
  if (depth_ == 0 && dirty_) Compact();
}

void CoroutineRunner::ResumeEndOfFrameWalk(std::int64_t frame) {
  (void)frame;
  // A routine only starts to wait for the end of a frame in its own step: without such a
  // step since the last walk, none waits, and the walk is skipped.
  if (!endOfFrameOwed_) {
    if (depth_ == 0 && dirty_) Compact();
    return;
  }
  // Cleared before the walk: a routine that waits for the end of a frame again during it sets the
  // flag for the next walk.
  endOfFrameOwed_ = false;
  ++depth_;
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t slot = order_[i];
    Entry& e = slots_[slot];
    if (!e.alive || e.running) continue;
    if (e.handle.promise().wait != RoutineWait::EndOfFrame) continue;
    Step(slot);
  }
  --depth_;
  if (depth_ == 0 && dirty_) Compact();
}

void CoroutineRunner::Compact() {
  dirty_ = false;
  std::erase_if(order_, [this](std::uint32_t slot) {
    Entry& e = slots_[slot];
    if (e.alive || e.running) return false;
    e.owner = nullptr;
    e.id = 0;
    free_.push_back(slot);
    return true;
  });
}

void CoroutineRunner::Clear() {
  for (std::size_t i = 0; i < order_.size(); ++i) {
    if (slots_[order_[i]].alive) Kill(order_[i]);
  }
  // Inside a step or walk, the outermost one compacts when it returns.
  if (depth_ == 0) Compact();
}

}  // namespace engine
