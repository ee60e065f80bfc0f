#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/action.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class Component;
class GameObject;

// What a component is, worked out once when it is added, so per-frame and per-event
// walks need no casts.
enum class ComponentTrait : std::uint16_t {
  Update = 1u << 0,
  LateUpdate = 1u << 1,
  FixedUpdate = 1u << 2,
  PointerDown = 1u << 3,
  PointerUp = 1u << 4,
  PointerClick = 1u << 5,
  BeginDrag = 1u << 6,
  Drag = 1u << 7,
  EndDrag = 1u << 8,
  Drop = 1u << 9,
  Graphic = 1u << 10,
  CanvasGroup = 1u << 11,
};
constexpr std::uint16_t TraitBit(ComponentTrait t) { return static_cast<std::uint16_t>(t); }
class Transform;
void Destroy(Component* component);

// Base of every game component. Callbacks are virtual and empty by default:
//   Awake      once, when its object is first active in the hierarchy
//   OnEnable   each time it becomes active and enabled (subscribe here)
//   Start      once, before its first Update
//   FixedUpdate / Update / LateUpdate   per frame, while active and enabled
//   OnDisable  each time it stops being active and enabled (unsubscribe here)
//   OnDestroy  when its object is removed at the end of the frame
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  // Like a behaviour's enabled flag; OnEnable/OnDisable follow it.
  bool enabled() const { return enabled_; }
  bool HasTrait(ComponentTrait t) const { return (traits_ & TraitBit(t)) != 0; }
  bool HasFrameCallback() const {
    return (traits_ & (TraitBit(ComponentTrait::Update) | TraitBit(ComponentTrait::LateUpdate) |
                       TraitBit(ComponentTrait::FixedUpdate))) != 0;
  }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;  // on the same object

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Out of line: a walk that sees them empty here tests every call for them first.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // An animator event on this object's animator named this handler.
  virtual void OnAnimationEvent(std::string_view handlerName) { (void)handlerName; }

  // Routines: the first step runs inside StartCoroutine. They stop when the object is
  // deactivated or destroyed (disabling only the component does not stop them).
  // On an inactive object nothing starts and a warning is logged.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Delayed calls keyed by name (game time; time scale 0 holds them).
  // They keep running while the object is inactive, until cancelled or the object is destroyed.
  void Invoke(std::string_view name, float delaySeconds, Action fn);
  void InvokeRepeating(std::string_view name, float delaySeconds, float rateSeconds, Action fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend class CoroutineRunner;
  friend class InvokeRunner;
  friend void Destroy(Component* component);

  GameObject* gameObject_ = nullptr;
  const void* typeTag_ = nullptr;  // the type it was added as (detail::kTypeTag)
  // First and last of this component's live routines and delayed invokes in their runners.
  std::uint32_t routineHead_ = ~std::uint32_t{0};
  std::uint32_t routineTail_ = ~std::uint32_t{0};
  std::uint32_t invokeHead_ = ~std::uint32_t{0};
  std::uint32_t invokeTail_ = ~std::uint32_t{0};
  std::uint16_t traits_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable is owed
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  bool destroyed_ = false;  // OnDestroy ran
  // started_ && enableCalled_, set with them: the frame walks ask one flag per component.
  bool walks_ = false;
};

namespace detail {
// One address per component type: a lookup of a final type compares it instead of casting.
template <class T>
inline constexpr char kTypeTag = 0;

// A type that leaves a callback as Component's own never needs the call: &T::Update then
// still names Component::Update. Anything unclear (overloads, access) counts as overridden.
template <class T>
constexpr bool kKeepsUpdate = requires {
  requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <class T>
constexpr bool kKeepsLateUpdate = requires {
  requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
};
template <class T>
constexpr bool kKeepsFixedUpdate = requires {
  requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
};

template <class T>
constexpr std::uint16_t FrameTraitsOf() {
  std::uint16_t t = 0;
  if (!kKeepsUpdate<T>) t |= TraitBit(ComponentTrait::Update);
  if (!kKeepsLateUpdate<T>) t |= TraitBit(ComponentTrait::LateUpdate);
  if (!kKeepsFixedUpdate<T>) t |= TraitBit(ComponentTrait::FixedUpdate);
  return t;
}
}  // namespace detail

}  // namespace engine

// GameObject (and the definition of Component::GetComponent) come with this header.
#include "engine/game_object.h"
