#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

// One event of the hub: a list of (target object, member function) entries. A raise calls
// the list as it stood when the raise began, in order: entries added by a handler during a
// raise wait for the next one, and entries removed during a raise are still called in it
// (they are only marked, and dropped once no raise is under way). Adding and removing copy
// nothing (the list keeps its room), raising never allocates, and all of it is safe from
// any thread: the lock is held only to read or change entries, never while a handler runs
// (a raise of a short list takes it once). Held that briefly, it is a spin lock: taking a
// free one costs a few instructions, where a mutex costs a library call each way.

namespace hub_detail {
// A waiter gives its time slice away rather than spin while the holder is descheduled.
class SpinLock {
 public:
  void lock() noexcept {
    if (!_held.test_and_set(std::memory_order_acquire)) [[likely]] return;
    Contended();
  }
  void unlock() noexcept { _held.clear(std::memory_order_release); }

 private:
  // Out of line: a raise takes a free lock, and the wait kept inline made every raise save
  // the registers its calls need.
  [[gnu::noinline, gnu::cold]] void Contended() noexcept {
    while (_held.test_and_set(std::memory_order_acquire)) {
      while (_held.test(std::memory_order_relaxed)) std::this_thread::yield();
    }
  }

  std::atomic_flag _held;  // starts clear
};

template <class M>
struct MemberClass;
template <class F, class C>
struct MemberClass<F C::*> {
  using type = C;
};
}  // namespace hub_detail

// A callback of an event whose handlers take Args...: the target object and a thunk that
// calls one member function on it. Two callbacks are equal when both target and member
// function are the same.
template <class... Args>
struct HubCallback {
  using Thunk = void (*)(void* target, Args... args);

  void* target = nullptr;
  Thunk thunk = nullptr;

  template <auto Method>
  static HubCallback Make(typename hub_detail::MemberClass<decltype(Method)>::type* object) {
    using C = typename hub_detail::MemberClass<decltype(Method)>::type;
    static_assert(std::is_member_function_pointer_v<decltype(Method)>,
                  "a hub handler is a member function");
    static_assert(std::is_invocable_v<decltype(Method), C*, Args...>,
                  "handler parameters do not match the event");
    return HubCallback{static_cast<void*>(object), &Call<Method, C>};
  }

  void operator()(Args... args) const { thunk(target, args...); }

  friend bool operator==(const HubCallback& a, const HubCallback& b) {
    return a.target == b.target && a.thunk == b.thunk;
  }

 private:
  template <auto Method, class C>
  static void Call(void* target, Args... args) {
    (static_cast<C*>(target)->*Method)(args...);
  }
};

template <class... Args>
class HubEvent {
 public:
  using Callback = HubCallback<Args...>;

  constexpr HubEvent() noexcept = default;
  HubEvent(const HubEvent&) = delete;
  HubEvent& operator=(const HubEvent&) = delete;

  // Appends the callback to the end of the list.
  void Add(Callback callback) {
    std::lock_guard<hub_detail::SpinLock> lock(_lock);
    _entries.push_back({callback, ++_epoch, 0});
    ++_live;
  }

  // Removes the last entry equal to the callback; no entry, no change.
  void Remove(Callback callback) {
    std::lock_guard<hub_detail::SpinLock> lock(_lock);
    for (std::size_t i = _entries.size(); i-- > 0;) {
      Entry& e = _entries[i];
      if (e.removedAt != 0 || !(e.callback == callback)) continue;
      --_live;
      if (_raising > 0) {
        e.removedAt = ++_epoch;  // a raise under way may still call it
        _marked = true;
      } else {
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
      }
      return;
    }
  }

  template <auto Method>
  void Add(typename hub_detail::MemberClass<decltype(Method)>::type* object) {
    Add(Callback::template Make<Method>(object));
  }

  // Appends a callback that RaiseFor calls only when its key is the value `*key` holds then
  // (a listener's own id, read at each raise: it may be set after the listener was added).
  // Raise calls it as any other.
  template <auto Method>
  void AddFor(typename hub_detail::MemberClass<decltype(Method)>::type* object, const int* key) {
    std::lock_guard<hub_detail::SpinLock> lock(_lock);
    _entries.push_back({Callback::template Make<Method>(object), ++_epoch, 0, key});
    ++_live;
  }
  template <auto Method>
  void Remove(typename hub_detail::MemberClass<decltype(Method)>::type* object) {
    Remove(Callback::template Make<Method>(object));
  }

  // Calls every entry of the list as it stood when the raise began, in order.
  void Raise(Args... args) const { RaiseWhere<false>(0, args...); }

  // The same, skipping the entries added with AddFor whose key is not `key`: an event told
  // to one listener of many reaches that one alone, without a call to each of the others.
  void RaiseFor(int key, Args... args) const { RaiseWhere<true>(key, args...); }

  std::size_t count() const {
    std::lock_guard<hub_detail::SpinLock> lock(_lock);
    return _live;
  }

 private:
  struct Entry {
    Callback callback;
    std::uint64_t addedAt = 0;    // the list's change count when it was added
    std::uint64_t removedAt = 0;  // 0: in the list
    const int* key = nullptr;     // null: called by every raise
  };
  // A callback as a raise keeps it a moment: plain, so an array of them starts unset.
  struct Slot {
    void* target;
    typename Callback::Thunk thunk;
    static Slot Of(const Callback& c) { return Slot{c.target, c.thunk}; }
  };
  // Told apart when built: a raise to all asks nothing of the entries, and one to a key
  // reads each entry's key alone.
  template <bool Keyed>
  static bool Wanted(const Entry& e, int key) {
    if constexpr (Keyed) {
      return e.key == nullptr || *e.key == key;
    } else {
      static_cast<void>(e);
      static_cast<void>(key);
      return true;
    }
  }

  static constexpr std::size_t kBatch = 16;

  // Entries keep their places while a raise is under way; read a few at a time. A list
  // that fits in one batch is copied whole under a single lock and needs no mark at all:
  // that is nearly every raise, so it is kept apart from the long lists' way, whose
  // bookkeeping would otherwise weigh on every call.
  template <bool Keyed>
  void RaiseWhere(int key, Args... args) const {
    // Left unset: a raise writes only the slots it calls (clearing all of them cost more
    // than the raise of a short list itself).
    Slot batch[kBatch];
    std::size_t copied = 0;
    std::uint64_t began = 0;
    switch (TakeWhole<Keyed>(key, batch, copied, began)) {
      case Taken::Nothing:
        return;
      case Taken::Whole:
        // One handler is the usual raise (an event told to one listener): called last, as
        // the raise's own end.
        if (copied == 1) return batch[0].thunk(batch[0].target, args...);
        CallAll(batch, copied, args...);
        return;
      case Taken::Long:
        break;
    }
    RaiseLong<Keyed>(key, began, copied, args...);
  }

  [[gnu::noinline]] static void CallAll(const Slot* batch, std::size_t count, Args... args) {
    for (std::size_t k = 0; k < count; ++k) batch[k].thunk(batch[k].target, args...);
  }

  enum class Taken { Nothing, Whole, Long };

  // Copies a short list's wanted entries. A long one is left to RaiseLong: the raise is
  // counted, and `began` and `copied` say when it began and how many entries it had then.
  template <bool Keyed>
  Taken TakeWhole(int key, Slot* batch, std::size_t& copied, std::uint64_t& began) const {
    std::lock_guard<hub_detail::SpinLock> lock(_lock);
    if (_entries.empty()) return Taken::Nothing;
    if (_entries.size() > kBatch) {
      ++_raising;
      began = _epoch;
      copied = _entries.size();
      return Taken::Long;
    }
    if (_raising == 0) {
      // No long raise under way: nothing is marked, and every entry was added before now.
      for (const Entry& e : _entries) {
        if (Wanted<Keyed>(e, key)) batch[copied++] = Slot::Of(e.callback);
      }
    } else {
      began = _epoch;
      for (const Entry& e : _entries) {
        if (e.addedAt <= began && (e.removedAt == 0 || e.removedAt > began) &&
            Wanted<Keyed>(e, key)) {
          batch[copied++] = Slot::Of(e.callback);
        }
      }
    }
    return Taken::Whole;
  }

  template <bool Keyed>
  [[gnu::noinline]] void RaiseLong(int key, std::uint64_t began, std::size_t count,
                                   Args... args) const {
    Slot batch[kBatch];
    const RaiseEnd end{this};
    for (std::size_t from = 0; from < count; from += kBatch) {
      std::size_t taken = 0;
      {
        std::lock_guard<hub_detail::SpinLock> lock(_lock);
        const std::size_t to = std::min(count, from + kBatch);
        for (std::size_t i = from; i < to; ++i) {
          const Entry& e = _entries[i];
          if (e.addedAt <= began && (e.removedAt == 0 || e.removedAt > began) &&
              Wanted<Keyed>(e, key)) {
            batch[taken++] = Slot::Of(e.callback);
          }
        }
      }
      for (std::size_t k = 0; k < taken; ++k) batch[k].thunk(batch[k].target, args...);
    }
  }

  // Drops the marked entries once the last raise under way has ended.
  struct RaiseEnd {
    const HubEvent* event;
    ~RaiseEnd() {
      std::lock_guard<hub_detail::SpinLock> lock(event->_lock);
      if (--event->_raising == 0 && event->_marked) {
        std::erase_if(event->_entries, [](const Entry& e) { return e.removedAt != 0; });
        event->_marked = false;
      }
    }
  };

  mutable hub_detail::SpinLock _lock;
  mutable std::vector<Entry> _entries;
  mutable int _raising = 0;
  mutable bool _marked = false;
  std::uint64_t _epoch = 0;
  std::size_t _live = 0;
};
