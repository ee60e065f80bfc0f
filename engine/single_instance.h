#pragma once

#include <type_traits>

#include "engine/ref.h"

namespace engine {

// The one registered component of its kind, held as the class's static `Instance`:
//
//   class StageManager : public engine::Component {
//    public:
//     static inline engine::SingleInstance<StageManager> Instance;
//    protected:
//     void Awake() override;  // begins with Instance.Register(this)
//   };
//
// It is a weak handle: it reads null once the registered object is gone, so no destructor
// clears it and a stale pointer is never followed. Reads work like a pointer field
// (`Instance->StartStage()`, `if (Instance)`, `StageManager* s = Instance`).
//
// A kind made on first use names its maker: `SingleInstance<ObjectPool, &ObjectPool::Make>`.
// A read that finds nothing registered asks the maker and registers what it gives;
// Registered() looks without making.
template <class T, auto MakeOnFirstUse = nullptr>
class SingleInstance {
 public:
  constexpr SingleInstance() = default;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Called by the component itself, at the point the rule for its kind names (Awake).
  void Register(T* self) { ref_ = self; }

  T* Registered() const { return ref_.Get(); }

  T* Get() const {
    T* found = ref_.Get();
    if constexpr (!std::is_null_pointer_v<decltype(MakeOnFirstUse)>) {
      if (found == nullptr) {
        found = MakeOnFirstUse();
        ref_ = found;
      }
    }
    return found;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  operator T*() const { return Get(); }  // NOLINT: reads like the pointer field it stands for
  explicit operator bool() const { return Get() != nullptr; }

 private:
  mutable Ref<T> ref_;
};

}  // namespace engine
