#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/action.h"

namespace engine {

class Component;

// What a routine can wait on:
//   co_await NextFrame{};                  resumes in the next frame (after Update)
//   co_await EndOfFrame{};                 resumes at the end of this frame
//   co_await WaitForSeconds(1.5f);         game time: time scale 0 holds it
//   co_await someCachedWait;               (const WaitForSeconds&, e.g. from a wait cache)
//   co_await WaitForSecondsRealtime{1.0f}; real time
//   co_await WaitUntil{[&] { return ready; }};  checked once per frame
//   co_await OtherRoutine();               runs it (same owner) and waits until it ends
struct NextFrame {};
struct EndOfFrame {};

class WaitForSeconds {
 public:
  explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
  float seconds() const { return seconds_; }

 private:
  float seconds_;
};

struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};

struct WaitUntil {
  SmallFunction<bool()> predicate;
};

struct WaitWhile {
  SmallFunction<bool()> predicate;
};

enum class RoutineWait : std::uint8_t {
  None,
  NextFrame,
  EndOfFrame,
  GameTime,
  RealTime,
  Until,
  While,
  Child
};

// Names one started routine; stays safe to use after the routine ended.
class RoutineHandle {
 public:
  constexpr RoutineHandle() = default;
  constexpr explicit RoutineHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id() const { return id_; }
  bool IsRunning() const;
  explicit operator bool() const { return id_ != 0; }
  friend constexpr bool operator==(RoutineHandle a, RoutineHandle b) { return a.id_ == b.id_; }

 private:
  std::uint64_t id_ = 0;
};

// Return type of a routine body (a C++20 coroutine). Start it with Component::StartCoroutine.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct Awaiter {
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(Handle) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    double resumeAt = 0.0;
    std::int64_t waitFrame = 0;
    std::uint64_t child = 0;
    Component* owner = nullptr;
    SmallFunction<bool()> predicate;

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    Awaiter await_transform(NextFrame) noexcept;
    Awaiter await_transform(EndOfFrame) noexcept;
    Awaiter await_transform(const WaitForSeconds& wait) noexcept;
    Awaiter await_transform(WaitForSecondsRealtime wait) noexcept;
    Awaiter await_transform(WaitUntil wait) noexcept;
    Awaiter await_transform(WaitWhile wait) noexcept;
    Awaiter await_transform(Routine&& child) noexcept;

    // Coroutine frames come from a size-class free list, so restarting routines in play
    // does not reach the heap once warmed up.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_{};
};

}  // namespace engine
