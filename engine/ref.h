#pragma once

#include <type_traits>

#include "engine/object.h"

namespace engine {

// Weak handle to a GameObject, Transform or Component: Get() is null once the target is gone.
// Use it for every reference that may outlive its target.
template <class T>
class Ref {
 public:
  constexpr Ref() = default;
  Ref(std::nullptr_t) {}                                                          // NOLINT
  Ref(T* p) : id_(p ? static_cast<const Object*>(p)->objectId() : ObjectId{}) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}  // NOLINT

  Ref& operator=(T* p) {
    *this = Ref(p);
    return *this;
  }

  T* Get() const {
    static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs an engine object");
    return id_.generation ? static_cast<T*>(Object::Find(id_)) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }  // NOLINT: reads like a pointer field

  void Reset() { id_ = {}; }
  ObjectId id() const { return id_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  ObjectId id_{};
};

}  // namespace engine
