#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// A value with change subscriptions. It may start without a value; a new
// subscriber is handed the current value at once when there is one. Setting a
// value equal to the current one notifies nobody. Main thread only.
template <class T>
class Observable {
 public:
  using Handler = std::function<void(const T&)>;
  using SubscriptionId = std::uint64_t;

  Observable() = default;
  explicit Observable(T initial) : value_(std::move(initial)) {}
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;

  bool hasValue() const { return value_.has_value(); }
  // The value, or a default T when none was set.
  T Value() const { return value_ ? *value_ : T{}; }

  void SetValue(T value) {
    if (value_ && *value_ == value) return;
    value_ = std::move(value);
    Notify();
  }

  SubscriptionId Subscribe(Handler handler) {
    SubscriptionId id = ++lastId_;
    subscribers_.push_back({id, std::move(handler)});
    if (value_) {
      T current = *value_;
      // Find again: the list may have changed if this runs inside a notification.
      if (const Handler* h = Find(id)) {
        Handler copy = *h;
        copy(current);
      }
    }
    return id;
  }

  void Unsubscribe(SubscriptionId id) {
    std::erase_if(subscribers_, [id](const Entry& e) { return e.id == id; });
  }

  std::size_t subscriberCount() const { return subscribers_.size(); }

 private:
  struct Entry {
    SubscriptionId id;
    Handler handler;
  };

  const Handler* Find(SubscriptionId id) const {
    for (const Entry& e : subscribers_) {
      if (e.id == id) return &e.handler;
    }
    return nullptr;
  }

  // Calls those subscribed when the change happened, skipping any removed meanwhile;
  // each gets the value as it was set, by copy, so a handler may set it again.
  void Notify() {
    T current = *value_;
    std::vector<SubscriptionId> ids;
    ids.reserve(subscribers_.size());
    for (const Entry& e : subscribers_) ids.push_back(e.id);
    for (SubscriptionId id : ids) {
      if (const Handler* h = Find(id)) {
        Handler copy = *h;  // the handler may unsubscribe itself
        copy(current);
      }
    }
  }

  std::optional<T> value_;
  std::vector<Entry> subscribers_;
  SubscriptionId lastId_ = 0;
};

}  // namespace platform
