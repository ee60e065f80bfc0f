#include "engine/invoke_runner.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/slot_chain.h"

namespace engine {

void InvokeRunner::Add(Component& owner, std::string_view name, double due, float rate,
                       bool repeating, Action fn) {
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Entry& e = slots_[slot];
  e.owner = &owner;
  e.name.assign(name);
  e.due = due;
  e.rate = rate;
  e.repeating = repeating;
  e.alive = true;
  e.fn = std::move(fn);
  earliest_ = std::min(earliest_, due);
  slot_chain::Append(slots_, &Entry::prev, &Entry::next, owner.invokeHead_, owner.invokeTail_,
                     slot);
  order_.push_back(slot);
}

// Marks the call dead and takes it off its owner; its slot is freed between walks.
void InvokeRunner::Kill(std::uint32_t slot) {
  Entry& e = slots_[slot];
  if (!e.alive) return;
  e.alive = false;
  dirty_ = true;
  slot_chain::Unlink(slots_, &Entry::prev, &Entry::next, &e.owner->invokeHead_,
                     &e.owner->invokeTail_, slot);
  e.fn = nullptr;  // a call running now was moved out first
}

void InvokeRunner::Cancel(Component& owner, std::string_view name) {
  for (std::uint32_t s = owner.invokeHead_; s != kNone;) {
    const std::uint32_t next = slots_[s].next;
    if (slots_[s].name == name) Kill(s);
    s = next;
  }
  if (depth_ == 0 && dirty_) Compact();
}

void InvokeRunner::CancelAll(Component& owner) {
  while (owner.invokeHead_ != kNone) Kill(owner.invokeHead_);
  // Freed at the next walk: compacting here would make each owner's teardown walk all calls.
}

bool InvokeRunner::IsInvoking(const Component& owner, std::string_view name) const {
  for (std::uint32_t s = owner.invokeHead_; s != kNone; s = slots_[s].next) {
    if (slots_[s].name == name) return true;
  }
  return false;
}

bool InvokeRunner::IsInvoking(const Component& owner) const { return owner.invokeHead_ != kNone; }

void InvokeRunner::RunDueWalk(double gameTime) {
  if (gameTime < earliest_) {
    if (depth_ == 0 && dirty_) Compact();
    return;
  }
  ++depth_;
  // Found again on the way: what waits on, what repeats, and what a call adds (Add lowers it).
  earliest_ = std::numeric_limits<double>::infinity();
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t slot = order_[i];
    if (!slots_[slot].alive) continue;
    if (slots_[slot].due > gameTime) {
      earliest_ = std::min(earliest_, slots_[slot].due);
      continue;
    }
    // Moved out: the call may add entries or cancel itself.
    Action fn = std::move(slots_[slot].fn);
    if (!slots_[slot].repeating) Kill(slot);
    fn();
    Entry& e = slots_[slot];
    if (e.alive && e.repeating) {
      e.due += e.rate;
      e.fn = std::move(fn);
      earliest_ = std::min(earliest_, e.due);
    }
  }
  --depth_;
  if (depth_ == 0 && dirty_) Compact();
}

void InvokeRunner::Compact() {
  dirty_ = false;
  std::erase_if(order_, [this](std::uint32_t slot) {
    Entry& e = slots_[slot];
    if (e.alive) return false;
    e.owner = nullptr;
    free_.push_back(slot);
    return true;
  });
}

void InvokeRunner::Clear() {
  for (std::uint32_t slot : order_) Kill(slot);
  if (depth_ == 0) Compact();
}

int InvokeRunner::count() const {
  int n = 0;
  for (std::uint32_t slot : order_) n += slots_[slot].alive ? 1 : 0;
  return n;
}

}  // namespace engine
