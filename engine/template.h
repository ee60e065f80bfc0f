#pragma once

#include <functional>
#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/transform.h"

namespace engine {

namespace detail {
inline GameObject& GameObjectOf(GameObject* g) { return *g; }
inline GameObject& GameObjectOf(Component* c) { return c->gameObject(); }
}  // namespace detail

// A prefab: a builder that makes a fresh copy of an object tree (wiring its inner
// references) and returns its root as component T. Templates are identified by address.
// The builder runs inside a BuildScope, so Awake/OnEnable of the copy run after it is
// wired and placed. The copy is returned active.
template <class T>
class Template {
 public:
  using Builder = std::function<T*(Scene&)>;

  Template() = default;
  explicit Template(Builder builder) : builder_(std::move(builder)) {}
  Template(const Template&) = delete;  // identity matters: pools key on the address
  Template& operator=(const Template&) = delete;

  void SetBuilder(Builder builder) { builder_ = std::move(builder); }
  bool valid() const { return static_cast<bool>(builder_); }
  const Builder& builder() const { return builder_; }

 private:
  Builder builder_;
};

namespace detail {
// Runs the template's builder inside a build scope; `place` sets the root's transform
// before the copy wakes.
template <class T, class Place>
T* Build(const Template<T>& tmpl, Place&& place) {
  Engine* engine = Engine::Current();
  if (!engine || !tmpl.valid()) {
    Log::Error("Instantiate: template has no builder");
    return nullptr;
  }
  Scene& scene = engine->scene();
  T* root = nullptr;
  {
    BuildScope scope(scene);
    root = tmpl.builder()(scene);
    if (root) {
      place(root->transform());
      GameObjectOf(root).SetActive(true);
    }
  }
  return root;
}
}  // namespace detail

// Makes a copy at a world position and rotation, optionally under a parent (world kept).
// Returns null (and logs) for a template without a builder.
template <class T>
T* Instantiate(const Template<T>& tmpl, Vector3 position, Quaternion rotation,
               Transform* parent = nullptr) {
  return detail::Build(tmpl, [&](Transform& t) {
    t.SetParent(parent, false);
    t.SetPosition(position);
    t.SetRotation(rotation);
  });
}

// Makes a copy where its builder left it.
template <class T>
T* Instantiate(const Template<T>& tmpl) {
  return detail::Build(tmpl, [](Transform&) {});
}

}  // namespace engine
