#include "engine/coroutine_runner.h"

#include <algorithm>

#include "engine/component.h"

namespace engine {

CoroutineRunner::~CoroutineRunner() { Clear(); }

RoutineHandle CoroutineRunner::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  h.promise().owner = &owner;
  const std::uint64_t id = nextId_++;
  entries_.push_back({h, &owner, id, true, false});
  Step(entries_.size() - 1);
  return RoutineHandle(id);
}

void CoroutineRunner::Step(std::size_t index) {
  ++depth_;
  Routine::Handle h = entries_[index].handle;
  entries_[index].running = true;
  h.promise().wait = RoutineWait::None;
  h.resume();
  Entry& e = entries_[index];  // the step may have grown the list
  e.running = false;
  if (h.done() || !e.alive) Kill(index);
  --depth_;
  if (depth_ == 0 && dirty_) Compact();
}

void CoroutineRunner::Kill(std::size_t index) {
  Entry& e = entries_[index];
  e.alive = false;
  dirty_ = true;
  if (e.running) return;  // destroyed when its step returns
  if (e.handle) {
    Routine::Handle h = e.handle;
    e.handle = {};
    h.destroy();
  }
}

void CoroutineRunner::Stop(std::uint64_t id) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id == id) {
      if (entries_[i].alive) Kill(i);
      return;
    }
  }
}

void CoroutineRunner::StopAll(const Component& owner) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].owner == &owner && entries_[i].alive) Kill(i);
  }
}

bool CoroutineRunner::IsRunning(std::uint64_t id) const {
  for (const Entry& e : entries_) {
    if (e.id == id) return e.alive;
  }
  return false;
}

int CoroutineRunner::CountFor(const Component& owner) const {
  int n = 0;
  for (const Entry& e : entries_) n += (e.alive && e.owner == &owner) ? 1 : 0;
  return n;
}

int CoroutineRunner::runningCount() const {
  int n = 0;
  for (const Entry& e : entries_) n += e.alive ? 1 : 0;
  return n;
}

void CoroutineRunner::ResumeDue(std::int64_t frame, double gameTime, double realTime) {
  ++depth_;
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.alive || e.running) continue;
    Routine::promise_type& p = e.handle.promise();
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
        due = !IsRunning(p.child);
        break;
      case RoutineWait::None:
      case RoutineWait::EndOfFrame:
        break;
    }
    if (!due) continue;
    if (!entries_[i].alive) continue;  // a predicate may have stopped it
    p.predicate = nullptr;
    Step(i);
  }
  --depth_;
  if (depth_ == 0 && dirty_) Compact();
}

void CoroutineRunner::ResumeEndOfFrame(std::int64_t frame) {
  (void)frame;
  ++depth_;
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.alive || e.running) continue;
    if (e.handle.promise().wait != RoutineWait::EndOfFrame) continue;
    Step(i);
  }
  --depth_;
  if (depth_ == 0 && dirty_) Compact();
}

void CoroutineRunner::Compact() {
  dirty_ = false;
  std::erase_if(entries_, [](const Entry& e) { return !e.alive && !e.running; });
}

void CoroutineRunner::Clear() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].alive) Kill(i);
  }
  if (depth_ == 0) Compact();
}

}  // namespace engine
