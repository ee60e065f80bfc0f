#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/object_memory.h"
#include "engine/ref.h"
#include "engine/transform.h"

namespace engine {

class Scene;

// A node of the scene tree. Made only by Scene::CreateObject (or a Template); removed by Destroy.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Scene& scene() const { return *scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // OnEnable/OnDisable run over the affected subtree at once, inside the call.
  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Destroy() was called; the object still lives until the end of the frame.
  bool destroyPending() const { return destroyPending_; }

  // Rect for UI drawing and hit tests: centred on the world position, scaled by world scale.
  void SetRectSize(Vector2 worldUnits) {
    rectSize_ = worldUnits;
    hasRect_ = true;
  }
  void ClearRect() { hasRect_ = false; }
  Vector2 rectSize() const { return rectSize_; }
  bool hasRect() const { return hasRect_; }
  // World-space size of the rect (|rectSize × lossyScale|); zero without a rect.
  Vector2 worldRectSize() const {
    if (!hasRect_) return {};
    const Vector3 s = transform_.lossyScale();
    return {std::fabs(rectSize_.x * s.x), std::fabs(rectSize_.y * s.y)};
  }
  // Inline: a raycast asks it of every target it passes over.
  bool RectContains(Vector2 p) const {
    if (!hasRect_) return false;
    const Vector2 size = worldRectSize();
    const Vector3 c = transform_.position();
    return std::fabs(p.x - c.x) <= size.x * 0.5f && std::fabs(p.y - c.y) <= size.y * 0.5f;
  }

  // Adds a component; on an active object Awake and OnEnable run inside the call
  // (inside a BuildScope they run when the scope closes).
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = owned.get();
    raw->typeTag_ = &detail::kTypeTag<T>;
    // The event traits depend on the type alone: worked out on the first T added.
    static std::uint16_t eventTraits = kTraitsUnknown;
    Attach(std::move(owned), detail::FrameTraitsOf<T>(), eventTraits);
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
      // Nothing derives from T: a component is one exactly when it was added as one.
      for (const auto& c : components_) {
        if (c->typeTag_ == &detail::kTypeTag<T>) return static_cast<T*>(c.get());
      }
    } else {
      for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      }
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  // Self first, then children depth-first in order. Skips inactive objects unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children_.items()) {
      if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_.children_.items()) {
      child->gameObject().template GetComponentsInChildren<T>(out, includeInactive);
    }
  }
  // Self, then each parent up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const GameObject& go = t->gameObject();
      if (!includeInactive && !go.activeInHierarchy_) continue;
      if (T* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
  }

  std::size_t componentCount() const { return components_.size(); }
  Component* GetComponentAt(std::size_t i) const { return components_[i].get(); }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class Engine;
  friend class TweenRunner;
  friend void Destroy(GameObject* object);
  GameObject(Scene& scene, std::string name);
  static constexpr std::uint16_t kTraitsUnknown = 0xffff;
  static constexpr std::size_t kComponentsAtFirst = 4;
  void Attach(std::unique_ptr<Component> component, std::uint16_t frameTraits,
              std::uint16_t& eventTraits);

  Scene* scene_;
  std::string name_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>, detail::RoomAllocator<std::unique_ptr<Component>>>
      components_;
  Vector2 rectSize_{};
  bool hasRect_ = false;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool dying_ = false;         // being destroyed: counts as inactive
  bool syncDeferred_ = false;  // a build scope holds back a sync of its components
  bool syncMark_ = false;      // scratch mark while deferred syncs are gathered
  // Components with a per-frame callback, and graphics, on this object and below it: a
  // change to a subtree without any leaves the update walks or the hit list as they are.
  int framesBelow_ = 0;
  int graphicsBelow_ = 0;
  int graphicsHere_ = 0;               // graphics among its own components
  Component* firstGraphic_ = nullptr;  // the first of them: a hit test asks only it when alone
  int framesHere_ = 0;                 // components with a per-frame callback among its own
  // Its place in the scene's hit list (-1: not in it), and whether a change at its subtree
  // waits to be brought into the list.
  int hitIndex_ = -1;
  bool hitPending_ = false;
  // First and last of the tweens that name this object as their target.
  std::uint32_t tweenHead_ = ~std::uint32_t{0};
  std::uint32_t tweenTail_ = ~std::uint32_t{0};
};

// Shows or hides what a reference points at: a game object, or a component's object.
// An empty reference is left alone.
template <class T>
void SetShown(const Ref<T>& target, bool shown) {
  T* t = target.Get();
  if (!t) return;
  if constexpr (std::is_same_v<T, GameObject>) {
    t->SetActive(shown);
  } else {
    t->gameObject().SetActive(shown);
  }
}

// Deferred to the end of the frame; handlers already due in this frame still run.
void Destroy(GameObject* object);
void Destroy(Component* component);

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

// Inline: looks and moves ask for it every frame.
inline Transform& Component::transform() const { return gameObject_->transform(); }

}  // namespace engine
