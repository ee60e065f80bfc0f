#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

// One event of the hub: an immutable list of (target object, member function) entries.
// Adding or removing builds a new list and swaps it in (compare-and-swap, safe from any
// thread); a raise reads the list once and walks that snapshot, so changes made by a
// handler during a raise only affect later raises. Raising never allocates.
// The swap slot is a shared_ptr guarded by a mutex held only to copy or replace the pointer:
// libstdc++'s atomic<shared_ptr> works but is opaque to the thread sanitizer.

namespace hub_detail {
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
  using List = std::vector<Callback>;

  constexpr HubEvent() noexcept = default;
  HubEvent(const HubEvent&) = delete;
  HubEvent& operator=(const HubEvent&) = delete;

  // Appends the callback to the end of the list.
  void Add(Callback callback) {
    std::shared_ptr<const List> current = Load();
    for (;;) {
      auto next = std::make_shared<List>();
      next->reserve((current ? current->size() : 0) + 1);
      if (current) next->assign(current->begin(), current->end());
      next->push_back(callback);
      std::shared_ptr<const List> replacement = std::move(next);
      if (CompareAndSwap(current, std::move(replacement))) return;
    }
  }

  // Removes the last entry equal to the callback; no entry, no change.
  void Remove(Callback callback) {
    std::shared_ptr<const List> current = Load();
    for (;;) {
      if (!current) return;
      std::size_t at = current->size();
      for (std::size_t i = current->size(); i-- > 0;) {
        if ((*current)[i] == callback) {
          at = i;
          break;
        }
      }
      if (at == current->size()) return;
      std::shared_ptr<const List> replacement;
      if (current->size() > 1) {
        auto next = std::make_shared<List>();
        next->reserve(current->size() - 1);
        for (std::size_t i = 0; i < current->size(); ++i) {
          if (i != at) next->push_back((*current)[i]);
        }
        replacement = std::move(next);
      }
      if (CompareAndSwap(current, std::move(replacement))) return;
    }
  }

  template <auto Method>
  void Add(typename hub_detail::MemberClass<decltype(Method)>::type* object) {
    Add(Callback::template Make<Method>(object));
  }
  template <auto Method>
  void Remove(typename hub_detail::MemberClass<decltype(Method)>::type* object) {
    Remove(Callback::template Make<Method>(object));
  }

  // Calls every entry of the list as it stood when the raise began, in order.
  void Raise(Args... args) const {
    const std::shared_ptr<const List> snapshot = Load();
    if (!snapshot) return;
    for (const Callback& entry : *snapshot) entry(args...);
  }

  std::size_t count() const {
    const std::shared_ptr<const List> snapshot = Load();
    return snapshot ? snapshot->size() : 0;
  }

 private:
  std::shared_ptr<const List> Load() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _list;
  }
  // Puts replacement in place if the list is still `expected`; otherwise hands back the
  // list now in place.
  bool CompareAndSwap(std::shared_ptr<const List>& expected,
                      std::shared_ptr<const List> replacement) {
    std::shared_ptr<const List> old;  // released after the lock
    std::lock_guard<std::mutex> lock(_mutex);
    if (_list != expected) {
      expected = _list;
      return false;
    }
    old = std::move(_list);
    _list = std::move(replacement);
    return true;
  }

  mutable std::mutex _mutex;
  std::shared_ptr<const List> _list;  // null when empty
};
