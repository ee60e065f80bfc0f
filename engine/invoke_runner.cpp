#include "engine/invoke_runner.h"

#include <algorithm>

namespace engine {

void InvokeRunner::Add(Component& owner, std::string_view name, double due, float rate,
                       bool repeating, Action fn) {
  Entry e;
  e.owner = &owner;
  e.name.assign(name);
  e.due = due;
  e.rate = rate;
  e.repeating = repeating;
  e.alive = true;
  e.fn = std::move(fn);
  entries_.push_back(std::move(e));
}

void InvokeRunner::Cancel(const Component& owner, std::string_view name) {
  for (Entry& e : entries_) {
    if (e.alive && e.owner == &owner && e.name == name) {
      e.alive = false;
      dirty_ = true;
    }
  }
  if (depth_ == 0 && dirty_) Compact();
}

void InvokeRunner::CancelAll(const Component& owner) {
  for (Entry& e : entries_) {
    if (e.alive && e.owner == &owner) {
      e.alive = false;
      dirty_ = true;
    }
  }
  if (depth_ == 0 && dirty_) Compact();
}

bool InvokeRunner::IsInvoking(const Component& owner, std::string_view name) const {
  for (const Entry& e : entries_) {
    if (e.alive && e.owner == &owner && e.name == name) return true;
  }
  return false;
}

bool InvokeRunner::IsInvoking(const Component& owner) const {
  for (const Entry& e : entries_) {
    if (e.alive && e.owner == &owner) return true;
  }
  return false;
}

void InvokeRunner::RunDue(double gameTime) {
  ++depth_;
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!entries_[i].alive || entries_[i].due > gameTime) continue;
    // Moved out: the call may add entries (growing the list) or cancel itself.
    Action fn = std::move(entries_[i].fn);
    if (!entries_[i].repeating) {
      entries_[i].alive = false;
      dirty_ = true;
    }
    fn();
    Entry& e = entries_[i];
    if (e.alive && e.repeating) {
      e.due += e.rate;
      e.fn = std::move(fn);
    }
  }
  --depth_;
  if (depth_ == 0 && dirty_) Compact();
}

void InvokeRunner::Compact() {
  dirty_ = false;
  std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

void InvokeRunner::Clear() {
  for (Entry& e : entries_) e.alive = false;
  dirty_ = true;
  if (depth_ == 0) Compact();
}

int InvokeRunner::count() const {
  int n = 0;
  for (const Entry& e : entries_) n += e.alive ? 1 : 0;
  return n;
}

}  // namespace engine
