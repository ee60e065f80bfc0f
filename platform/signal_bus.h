#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// Typed publish/subscribe by signal type. A handler is a member function taking
// the signal (by value or const reference) and returning void or bool ("handled").
// Handlers are keyed by (object, member function): subscribing the same pair
// again does nothing, and Unsubscribe removes it.
//   bus.Subscribe<&MonthlyEventController::OnPoint>(this);
//   bus.Broadcast(SignalRecieveMonthlyQuestPoint{1});
// A broadcast reaches the handlers subscribed when it began; one removed during
// the broadcast is not called after its removal. Main thread only.
class SignalBus {
 public:
  static SignalBus& Instance();

  SignalBus() = default;
  SignalBus(const SignalBus&) = delete;
  SignalBus& operator=(const SignalBus&) = delete;

  template <auto Method, class T>
  void Subscribe(T* object);
  template <auto Method, class T>
  void Unsubscribe(T* object);
  // Removes every handler of that object, whatever the signal.
  void UnsubscribeAll(const void* object);

  // True when some handler reported the signal handled.
  template <class Signal>
  bool Broadcast(const Signal& signal);

  template <class Signal>
  std::size_t SubscriberCount() const;
  void Clear() { channels_.clear(); }  // not from inside a broadcast

 private:
  template <class M>
  struct MethodTraits;
  template <class C, class R, class A>
  struct MethodTraits<R (C::*)(A)> {
    using Class = C;
    using Result = R;
    using Signal = std::remove_cvref_t<A>;
  };
  template <class C, class R, class A>
  struct MethodTraits<R (C::*)(A) const> : MethodTraits<R (C::*)(A)> {};
  template <class C, class R, class A>
  struct MethodTraits<R (C::*)(A) noexcept> : MethodTraits<R (C::*)(A)> {};

  struct Entry {
    const void* owner;  // the pointer as subscribed
    void* object;       // the same object as the handler's class
    const void* key;    // one address per member function
    bool (*call)(void* object, const void* signal);
    bool removed;
  };
  struct Channel {
    std::vector<Entry> entries;
    int broadcasting = 0;
    bool needsCompaction = false;
  };

  template <auto Method>
  static bool Call(void* object, const void* signal);
  template <auto Method>
  static const void* KeyOf();

  void Add(std::type_index type, Entry entry);
  void Remove(std::type_index type, const void* owner, const void* key);
  bool Dispatch(std::type_index type, const void* signal);

  std::unordered_map<std::type_index, std::unique_ptr<Channel>> channels_;
};

template <auto Method>
bool SignalBus::Call(void* object, const void* signal) {
  using Traits = MethodTraits<decltype(Method)>;
  auto* self = static_cast<typename Traits::Class*>(object);
  const auto& s = *static_cast<const typename Traits::Signal*>(signal);
  if constexpr (std::is_same_v<typename Traits::Result, bool>) {
    return (self->*Method)(s);
  } else {
    (self->*Method)(s);
    return false;
  }
}

template <auto Method>
const void* SignalBus::KeyOf() {
  static const char tag = 0;  // distinct per member function
  return &tag;
}

template <auto Method, class T>
void SignalBus::Subscribe(T* object) {
  using Traits = MethodTraits<decltype(Method)>;
  static_assert(std::is_base_of_v<typename Traits::Class, T>, "handler must be a member of T");
  if (object == nullptr) return;
  auto* base = static_cast<typename Traits::Class*>(object);
  Add(std::type_index(typeid(typename Traits::Signal)),
      Entry{object, base, KeyOf<Method>(), &Call<Method>, false});
}

template <auto Method, class T>
void SignalBus::Unsubscribe(T* object) {
  using Traits = MethodTraits<decltype(Method)>;
  Remove(std::type_index(typeid(typename Traits::Signal)), object, KeyOf<Method>());
}

template <class Signal>
bool SignalBus::Broadcast(const Signal& signal) {
  return Dispatch(std::type_index(typeid(Signal)), &signal);
}

template <class Signal>
std::size_t SignalBus::SubscriberCount() const {
  auto it = channels_.find(std::type_index(typeid(Signal)));
  if (it == channels_.end()) return 0;
  const auto& e = it->second->entries;
  return static_cast<std::size_t>(
      std::count_if(e.begin(), e.end(), [](const Entry& x) { return !x.removed; }));
}

}  // namespace platform
