#pragma once

#include <string_view>

#include "engine/action.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class Component;
class GameObject;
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
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;  // on the same object

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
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
  friend void Destroy(Component* component);

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable is owed
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  bool destroyed_ = false;  // OnDestroy ran
};

}  // namespace engine

// GameObject (and the definition of Component::GetComponent) come with this header.
#include "engine/game_object.h"
