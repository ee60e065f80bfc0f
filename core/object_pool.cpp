#include "core/object_pool.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/transform.h"

namespace {
// A free copy can be handed out again while it and its object live and are not going at the
// end of this frame: then its object.
engine::GameObject* UsableObject(engine::Object* copy, engine::GameObject* object) {
  return copy != nullptr && object != nullptr && !object->destroyPending() ? object : nullptr;
}

engine::GameObject& ObjectOf(engine::Object& copy) {
  if (auto* object = dynamic_cast<engine::GameObject*>(&copy)) return *object;
  return static_cast<engine::Component&>(copy).gameObject();
}
}  // namespace

ObjectPool* ObjectPool::Make() {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) {
    engine::Log::Error("ObjectPool: no engine running");
    return nullptr;
  }
  engine::GameObject* holder = engine->scene().CreateObject("_ObjectPool");
  holder->transform().SetLocalPosition(engine::Vector3::zero());
  return holder->AddComponent<ObjectPool>();
}

ObjectPool::PoolList* ObjectPool::FindPool(TemplateKey key) {
  for (PoolList& list : objectLookup) {
    if (list.key == key) return &list;
  }
  return nullptr;
}

void ObjectPool::CreatePoolFor(TemplateKey key) {
  if (FindPool(key)) return;
  objectLookup.push_back(PoolList{key, {}});
}

engine::Object* ObjectPool::TakeFree(TemplateKey key, engine::Vector3 position,
                                     engine::Quaternion rotation) {
  PoolList* list = FindPool(key);
  if (!list) return nullptr;
  engine::Object* found = nullptr;
  engine::GameObject* owner = nullptr;
  std::size_t taken = 0;
  while (!found && taken < list->free.size()) {
    const FreeCopy& entry = list->free[taken];
    ++taken;
    engine::Object* candidate = entry.copy.Get();
    owner = UsableObject(candidate, entry.object.Get());
    if (owner != nullptr) found = candidate;
  }
  // Oldest first: the usable copy and any dead entries before it leave the list.
  list->free.erase(list->free.begin(), list->free.begin() + static_cast<std::ptrdiff_t>(taken));
  if (!found) return nullptr;

  engine::GameObject& object = *owner;
  engine::Transform& t = object.transform();
  t.SetParent(nullptr, true);
  t.SetLocalPosition(position);
  t.SetLocalRotation(rotation);
  object.SetActive(true);
  Track(found, key);
  return found;
}

void ObjectPool::Track(engine::Object* copy, TemplateKey key) {
  ++_traffic;
  if (templateLookup.size() == templateLookup.capacity()) {
    // Copies destroyed while out of the pool never come back; drop them before growing.
    std::erase_if(templateLookup,
                  [](const Tracked& t) { return engine::Object::Find(t.copy) == nullptr; });
  }
  templateLookup.push_back(Tracked{copy->objectId(), key});
}

void ObjectPool::Recycle(engine::Component* obj) {
  if (!obj) {
    engine::Log::Warning("ObjectPool::Recycle: nothing to recycle");
    return;
  }
  ObjectPool* pool = _instance.Registered();
  if (!pool) {
    engine::Destroy(&obj->gameObject());
    return;
  }
  pool->RecycleCopy(*obj, obj->gameObject());
}

void ObjectPool::Recycle(engine::GameObject* obj) {
  if (!obj) {
    engine::Log::Warning("ObjectPool::Recycle: nothing to recycle");
    return;
  }
  ObjectPool* pool = _instance.Registered();
  if (!pool) {
    engine::Destroy(obj);
    return;
  }
  pool->RecycleCopy(*obj, *obj);
}

void ObjectPool::RecycleCopy(engine::Object& copy, engine::GameObject& object) {
  ++_traffic;
  const engine::ObjectId id = copy.objectId();
  auto tracked = std::find_if(templateLookup.begin(), templateLookup.end(),
                              [id](const Tracked& t) { return t.copy == id; });
  engine::Object* pooled = &copy;
  if (tracked == templateLookup.end()) {
    // Given the object of a copy spawned as one of its components (a desk clearing its
    // children): that component goes back.
    tracked = std::find_if(templateLookup.begin(), templateLookup.end(), [&](const Tracked& t) {
      engine::Object* spawned = engine::Object::Find(t.copy);
      return spawned != nullptr && &ObjectOf(*spawned) == &object;
    });
    if (tracked != templateLookup.end()) pooled = engine::Object::Find(tracked->copy);
  }
  PoolList* list = tracked == templateLookup.end() ? nullptr : FindPool(tracked->key);
  if (!list) {
    if (tracked != templateLookup.end()) templateLookup.erase(tracked);
    engine::Destroy(&object);
    return;
  }
  // `object` is the pooled copy's own object on both paths above.
  list->free.push_back(FreeCopy{pooled, &object});
  // Order of the flat list doesn't matter: swap the last entry in.
  *tracked = templateLookup.back();
  templateLookup.pop_back();
  object.transform().SetParent(&gameObject().transform(), true);
  object.SetActive(false);
  // Nothing of the last life may carry over: tweens, routines and invokes end here.
  engine::ResetObjectForReuse(object);
}

int ObjectPool::CountFree(TemplateKey key) {
  PoolList* list = FindPool(key);
  if (!list) return 0;
  int count = 0;
  for (const FreeCopy& entry : list->free) {
    if (UsableObject(entry.copy.Get(), entry.object.Get()) != nullptr) ++count;
  }
  return count;
}

void ObjectPool::Clear() {
  ObjectPool* pool = _instance.Registered();
  if (!pool) return;
  pool->objectLookup.clear();
  pool->templateLookup.clear();
}
