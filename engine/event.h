#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// A hub event: a list of (target object, member function) callbacks.
// The list is immutable; Add/Remove swap in a new one (safe from any thread), and a raise
// walks the list as it stood when the raise began.
//   onGameStart.Add<&FoodSlot::OnGameStart>(this);
//   onGameStart.Remove<&FoodSlot::OnGameStart>(this);
//   onGameStart.Raise();
template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Appends (the same pair twice runs twice).
  template <auto Method, class T>
  void Add(T* target) {
    Change(Entry{static_cast<void*>(target), &Thunk<Method, T>}, true);
  }
  // Removes the last entry equal to (target, Method); nothing if there is none.
  template <auto Method, class T>
  void Remove(T* target) {
    Change(Entry{static_cast<void*>(target), &Thunk<Method, T>}, false);
  }
  // Free functions (no target).
  template <auto Function>
  void Add() {
    Change(Entry{nullptr, &FreeThunk<Function>}, true);
  }
  template <auto Function>
  void Remove() {
    Change(Entry{nullptr, &FreeThunk<Function>}, false);
  }

  void Raise(Args... args) const {
    std::shared_ptr<const List> list = list_.load(std::memory_order_acquire);
    if (!list) return;
    for (const Entry& e : *list) e.thunk(e.target, args...);
  }

  std::size_t count() const {
    std::shared_ptr<const List> list = list_.load(std::memory_order_acquire);
    return list ? list->size() : 0;
  }
  void Clear() { list_.store(nullptr, std::memory_order_release); }

 private:
  struct Entry {
    void* target;
    void (*thunk)(void*, Args...);
    bool operator==(const Entry& o) const { return target == o.target && thunk == o.thunk; }
  };
  using List = std::vector<Entry>;

  template <auto Method, class T>
  static void Thunk(void* target, Args... args) {
    (static_cast<T*>(target)->*Method)(args...);
  }
  template <auto Function>
  static void FreeThunk(void*, Args... args) {
    Function(args...);
  }

  void Change(const Entry& entry, bool add) {
    std::shared_ptr<const List> current = list_.load(std::memory_order_acquire);
    for (;;) {
      std::shared_ptr<const List> next;
      if (add) {
        auto made = current ? std::make_shared<List>(*current) : std::make_shared<List>();
        made->push_back(entry);
        next = std::move(made);
      } else {
        if (!current) return;
        std::size_t i = current->size();
        while (i > 0 && !((*current)[i - 1] == entry)) --i;
        if (i == 0) return;
        if (current->size() > 1) {
          auto made = std::make_shared<List>(*current);
          made->erase(made->begin() + static_cast<std::ptrdiff_t>(i - 1));
          next = std::move(made);
        }
      }
      if (list_.compare_exchange_weak(current, next, std::memory_order_acq_rel,
                                      std::memory_order_acquire)) {
        return;
      }
    }
  }

  std::atomic<std::shared_ptr<const List>> list_{};
};

}  // namespace engine
