#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/single_instance.h"
#include "engine/template.h"

// Free copies per template (a template of a component or of a bare object), so pooled objects are
// reused instead of destroyed and made again. A template gets a pool with CreatePool; copies
// spawned from it are tracked, and recycling a tracked copy parks it (inactive) under the
// "_ObjectPool" object. A copy of a template without a pool is a plain copy, and recycling it
// destroys it.
//   ObjectPool::CreatePool(coinTemplate);
//   CoinClass* coin = ObjectPool::Spawn(coinTemplate, position);
//   ObjectPool::Recycle(coin);
class ObjectPool : public engine::Component {
 public:
  template <class T>
  static void CreatePool(const engine::Template<T>& tmpl) {
    ObjectPool* pool = instance();
    if (pool) pool->CreatePoolFor(&tmpl);
  }

  template <class T>
  static T* Spawn(const engine::Template<T>& tmpl, engine::Vector3 position,
                  engine::Quaternion rotation) {
    ObjectPool* pool = instance();
    if (!pool) return nullptr;
    if (!pool->HasPool(&tmpl)) return engine::Instantiate(tmpl, position, rotation);
    if (engine::Object* reused = pool->TakeFree(&tmpl, position, rotation)) {
      return static_cast<T*>(reused);
    }
    T* copy = engine::Instantiate(tmpl, position, rotation);
    if (copy) pool->Track(copy, &tmpl);
    return copy;
  }
  template <class T>
  static T* Spawn(const engine::Template<T>& tmpl, engine::Vector3 position) {
    return Spawn(tmpl, position, engine::Quaternion::identity());
  }
  template <class T>
  static T* Spawn(const engine::Template<T>& tmpl) {
    return Spawn(tmpl, engine::Vector3::zero(), engine::Quaternion::identity());
  }

  // A tracked copy goes back to its template's list; any other copy is destroyed (at the
  // end of the frame, so handlers already due in this frame still run).
  static void Recycle(engine::Component* obj);
  static void Recycle(engine::GameObject* obj);

  // Free copies of the template; 0 without a pool.
  template <class T>
  static int Count(const engine::Template<T>& tmpl) {
    ObjectPool* pool = instance();
    return pool ? pool->CountFree(&tmpl) : 0;
  }

  // Forgets every list and every tracked copy; the copies stay where they are.
  static void Clear();

  // Copies taken from, made for or given back to a pool since the program started (what a
  // benchmark needs to tell frames with pool traffic from quiet ones).
  static std::uint64_t traffic() { return _traffic; }

  // The pool, made on first use (again if it was destroyed).
  static ObjectPool* instance() { return _instance; }

 private:
  using TemplateKey = const void*;
  // A free copy and the object it lives on, kept side by side so that taking one needs no
  // type test of the copy.
  struct FreeCopy {
    engine::Ref<engine::Object> copy;
    engine::Ref<engine::GameObject> object;
  };
  struct PoolList {
    TemplateKey key;
    std::vector<FreeCopy> free;  // oldest first
  };
  struct Tracked {
    engine::ObjectId copy;
    TemplateKey key;
  };

  PoolList* FindPool(TemplateKey key);
  bool HasPool(TemplateKey key) { return FindPool(key) != nullptr; }
  void CreatePoolFor(TemplateKey key);
  engine::Object* TakeFree(TemplateKey key, engine::Vector3 position, engine::Quaternion rotation);
  void Track(engine::Object* copy, TemplateKey key);
  void RecycleCopy(engine::Object& copy, engine::GameObject& object);
  int CountFree(TemplateKey key);

  // A scene object "_ObjectPool" carrying a new pool; null (and an error line) without an engine.
  static ObjectPool* Make();
  static inline engine::SingleInstance<ObjectPool, &Make> _instance;
  static inline std::uint64_t _traffic = 0;

  // Per template with a pool, its free copies. Few templates, so a flat list.
  std::vector<PoolList> objectLookup;
  // Every copy out of a pool, with its template. Flat so that steady play doesn't allocate.
  std::vector<Tracked> templateLookup;
};

// The pool's operations called on the template or the copy.
struct ObjectPoolExtensions {
  ObjectPoolExtensions() = delete;

  template <class T>
  static void CreatePool(const engine::Template<T>& tmpl) {
    ObjectPool::CreatePool(tmpl);
  }
  template <class T>
  static T* Spawn(const engine::Template<T>& tmpl, engine::Vector3 position,
                  engine::Quaternion rotation) {
    return ObjectPool::Spawn(tmpl, position, rotation);
  }
  template <class T>
  static T* Spawn(const engine::Template<T>& tmpl, engine::Vector3 position) {
    return ObjectPool::Spawn(tmpl, position);
  }
  template <class T>
  static T* Spawn(const engine::Template<T>& tmpl) {
    return ObjectPool::Spawn(tmpl);
  }
  static void Recycle(engine::Component* obj) { ObjectPool::Recycle(obj); }
  static void Recycle(engine::GameObject* obj) { ObjectPool::Recycle(obj); }
  template <class T>
  static int Count(const engine::Template<T>& tmpl) {
    return ObjectPool::Count(tmpl);
  }
};
