#pragma once

#include <cstdint>
#include <vector>

#include "engine/routine.h"
#include "engine/stable_slots.h"

namespace engine {

class Component;

// Keeps every running routine of an engine and resumes those whose wait is over, in the
// order they were started. Entries are only removed between walks; a routine stopped while
// it runs is destroyed when its step returns. Each owner's routines are linked to it, so
// stopping them (on every deactivation and destroy) costs what that owner has, not what
// the whole game has.
class CoroutineRunner {
 public:
  CoroutineRunner() {
    order_.reserve(256);
    free_.reserve(256);
  }
  ~CoroutineRunner();
  CoroutineRunner(const CoroutineRunner&) = delete;
  CoroutineRunner& operator=(const CoroutineRunner&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(std::uint64_t id);
  void StopAll(Component& owner);
  bool IsRunning(std::uint64_t id) const;
  int CountFor(const Component& owner) const;
  int runningCount() const;

  // Resumes due waits of the routine phase (next frame, timed, until/while, child). Inline:
  // in most frames no routine is waiting at all.
  void ResumeDue(std::int64_t frame, double gameTime, double realTime) {
    if (!order_.empty()) ResumeDueWalk(frame, gameTime, realTime);
  }
  // Resumes end-of-frame waits. Inline: in most frames none waits and nothing is to be freed.
  void ResumeEndOfFrame(std::int64_t frame) {
    if (endOfFrameOwed_ || dirty_) ResumeEndOfFrameWalk(frame);
  }
  void Clear();

 private:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};
  struct Entry {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::uint64_t id = 0;  // generation << 32 | slot: a handle finds its slot at once
    std::uint32_t generation = 0;
    std::uint32_t prev = kNone;  // the owner's other live routines
    std::uint32_t next = kNone;
    bool alive = false;
    bool running = false;
    bool linked = false;
  };
  const Entry* Find(std::uint64_t id) const;
  void Step(std::uint32_t slot);
  void Kill(std::uint32_t slot);
  void Unlink(Entry& e, std::uint32_t slot);
  void Compact();

  StableSlots<Entry> slots_;          // an entry stays put while its routine runs
  std::vector<std::uint32_t> order_;  // slots in start order
  std::vector<std::uint32_t> free_;
  void ResumeEndOfFrameWalk(std::int64_t frame);
  void ResumeDueWalk(std::int64_t frame, double gameTime, double realTime);

  int depth_ = 0;
  bool dirty_ = false;
  bool endOfFrameOwed_ = false;  // a step ended waiting for the end of the frame
};

}  // namespace engine
