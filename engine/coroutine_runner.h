#pragma once

#include <cstdint>
#include <vector>

#include "engine/routine.h"

namespace engine {

class Component;

// Keeps every running routine of an engine and resumes those whose wait is over.
// Entries are only removed between walks; a routine stopped while it runs is destroyed
// when its step returns.
class CoroutineRunner {
 public:
  CoroutineRunner() { entries_.reserve(256); }
  ~CoroutineRunner();
  CoroutineRunner(const CoroutineRunner&) = delete;
  CoroutineRunner& operator=(const CoroutineRunner&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(std::uint64_t id);
  void StopAll(const Component& owner);
  bool IsRunning(std::uint64_t id) const;
  int CountFor(const Component& owner) const;
  int runningCount() const;

  // Resumes due waits of the routine phase (next frame, timed, until/while, child).
  void ResumeDue(std::int64_t frame, double gameTime, double realTime);
  // Resumes end-of-frame waits.
  void ResumeEndOfFrame(std::int64_t frame);
  void Clear();

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::uint64_t id = 0;
    bool alive = false;
    bool running = false;
  };
  void Step(std::size_t index);
  void Kill(std::size_t index);
  void Compact();

  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
