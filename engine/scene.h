#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/drawable.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

class Engine;
void ResetObjectForReuse(GameObject& object);

// Owns every GameObject, in a tree. Walks run over snapshots, so changes made by a
// callback during a walk apply to the next walk; objects are freed only at the end of a frame.
class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return *engine_; }

  // Made active, as the last child of parent (or the last root).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);

  // "name" finds the first active object of that name (tree order);
  // "a/b/c" is a path from a root object. Inactive objects are not found.
  GameObject* Find(std::string_view path) const;

  int rootCount() const { return static_cast<int>(roots_.size()); }
  GameObject* GetRoot(int index) const;

  // Topmost raycast target at a world point (children above parents, later siblings on
  // top); inactive objects and subtrees of a canvas group that blocks no raycasts never hit.
  GameObject* RaycastWorld(Vector2 worldPoint) const;
  GameObject* Raycast(Vector2 screenPoint) const;

  // Read-only walk for the renderer, in draw order; allocation-free.
  template <class F>
  void ForEachDrawable(F&& visitor) const {
    using Fn = std::remove_reference_t<F>;
    VisitDrawables([](void* ctx, const Drawable& d) { (*static_cast<Fn*>(ctx))(d); },
                   const_cast<void*>(static_cast<const void*>(&visitor)));
  }

  // Runs every owed OnDisable and OnDestroy and frees all objects (engine shutdown).
  void Clear();

  std::size_t objectCount() const { return objectCount_; }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;
  friend class Engine;
  void ResetObjectForReuse(GameObject& object);
  friend class BuildScope;
  friend void ResetObjectForReuse(GameObject& object);
  void VisitDrawables(void (*fn)(void*, const Drawable&), void* ctx) const;

  // Lifecycle: brings a component's callbacks in line with its object's state.
  void SyncComponent(Component& c);
  // Recomputes activeInHierarchy below (and including) an object and syncs what changed.
  void Refresh(GameObject& root, bool force = false);
  // Syncs what a closing build scope held back.
  void SyncDeferred();
  // The tree changed at this object's subtree: the walks or the hit list that hold
  // anything of it are made again before their next use.
  void Changed(GameObject& at);
  void ChangedAll();
  // Adds to the subtree counts of an object and every object above it.
  static void Count(Transform* from, int frames, int graphics);
  void SyncHits();
  void RebuildHits();
  static void CollectHits(const GameObject& go, std::vector<GameObject*>& out);
  // Whether a comes before b in pre-order (an object comes before everything below it);
  // depthB: how many parents b has (asked once for many a).
  static bool PreOrderBefore(const GameObject& a, const GameObject& b, int depthB);
  static int Depth(const GameObject& go);
  // Whether an enabled graphic of the object catches the pointer.
  static bool IsTarget(const GameObject& go);
  SiblingList& SiblingsOf(Transform& t);
  void Unlink(Transform& t);
  void DestroyNow(GameObject& go);
  // OnDestroy of every woken component of these objects, once each.
  static void RunOnDestroy(const std::vector<GameObject*>& objects);
  static void CollectSubtree(GameObject& go, std::vector<GameObject*>& out);
  // The same, leaving out every child switched off by itself, and what is below it; each
  // one collected is given its activeInHierarchy on the way (no callback runs meanwhile).
  static void CollectSelfActive(GameObject& go, bool parentActive, std::vector<GameObject*>& out);
  void DeleteTree(GameObject* go);
  // Inline, in the engine's inside (engine_impl.h): every switch of a subtree borrows one.
  inline std::vector<GameObject*>& BorrowScratch();
  inline void ReturnScratch();
  void GrowScratch();
  // Grows the room of the lists of objects ahead of the scene (called as objects are made).
  void MakeRoom();

  Engine* engine_;
  SiblingList roots_;
  std::size_t objectCount_ = 0;
};

// While one lives, Awake/OnEnable of objects built in this scene wait until it closes,
// so a builder can wire fields first (like loading a scene or a prefab). Nestable.
class BuildScope {
 public:
  explicit BuildScope(Scene& scene);
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  Scene& scene_;
};

}  // namespace engine
