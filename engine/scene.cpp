#include "engine/scene.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/canvas_group.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/engine_impl.h"
#include "engine/game_object.h"
#include "engine/graphic.h"
#include "engine/log.h"
#include "engine/transform.h"

namespace engine {

// Lists borrowed at once in a frame's usual nesting (a refresh inside a build or a destroy).
constexpr std::size_t kScratchLevels = 4;
constexpr std::size_t kMinObjectRoom = 256;

Scene::Scene(Engine& engine) : engine_(&engine) {
  roots_.Reserve(64);
  Engine::Impl& im = engine_->impl();
  for (std::size_t i = im.scratch.size(); i < kScratchLevels; ++i) {
    im.scratch.push_back(std::make_unique<std::vector<GameObject*>>());
  }
  MakeRoom();
}

Scene::~Scene() { Clear(); }

// A subtree without graphics holds nothing of the hit list: an entry whose graphic went was
// noted at its own object before the counts dropped.
constexpr std::size_t kMaxHitRoots = 16;
constexpr std::size_t kNoHole = Engine::Impl::kNoHole;

void Scene::Changed(GameObject& at) {
  Engine::Impl& im = engine_->impl();
  if (at.framesBelow_ > 0) ++im.sceneVersion;
  if (at.graphicsBelow_ > 0 && !im.hitsStale && !at.hitPending_) {
    if (im.hitRoots.size() == kMaxHitRoots) {
      im.hitsStale = true;  // many changes: made again whole
    } else {
      at.hitPending_ = true;
      im.hitRoots.push_back(at.objectId());
    }
  }
}

void Scene::ChangedAll() {
  Engine::Impl& im = engine_->impl();
  ++im.sceneVersion;
  im.hitsStale = true;
}

void Scene::Count(Transform* from, int frames, int graphics) {
  if (frames == 0 && graphics == 0) return;
  for (Transform* t = from; t; t = t->parent_) {
    t->gameObject_->framesBelow_ += frames;
    t->gameObject_->graphicsBelow_ += graphics;
  }
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto* go = new GameObject(*this, std::move(name));
  if (++objectCount_ > engine_->impl().objectRoom) MakeRoom();
  Transform& t = go->transform_;
  if (parent) {
    t.parent_ = &parent->transform_;
    parent->transform_.children_.PushBack(&t);
    go->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.PushBack(&t);
    go->activeInHierarchy_ = true;
  }
  return go;  // nothing on it yet that a walk or the hit list would hold
}

GameObject* Scene::GetRoot(int index) const {
  if (index < 0 || index >= rootCount()) return nullptr;
  return &roots_.items()[static_cast<std::size_t>(index)]->gameObject();
}

namespace {

GameObject* FindByName(const Transform& t, std::string_view name) {
  const GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return nullptr;
  if (go.name() == name) return const_cast<GameObject*>(&go);
  for (int i = 0; i < t.childCount(); ++i) {
    if (GameObject* found = FindByName(*t.GetChild(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

GameObject* Scene::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) {
    for (Transform* r : roots_.items()) {
      if (GameObject* found = FindByName(*r, path)) return found;
    }
    return nullptr;
  }
  const std::string_view first = path.substr(0, slash);
  for (Transform* r : roots_.items()) {
    if (r->gameObject().name() != first || !r->gameObject().activeInHierarchy()) continue;
    Transform* t = r->Find(path.substr(slash + 1));
    if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}

// Pre-order: parent, then each child's subtree in sibling order.
void Scene::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* child : go.transform_.children_.items()) CollectSubtree(*child->gameObject_, out);
}

void Scene::CollectSelfActive(GameObject& go, bool parentActive, std::vector<GameObject*>& out) {
  go.activeInHierarchy_ = go.activeSelf_ && parentActive && !go.dying_;
  out.push_back(&go);
  for (Transform* child : go.transform_.children_.items()) {
    if (child->gameObject_->activeSelf_) {
      CollectSelfActive(*child->gameObject_, go.activeInHierarchy_, out);
    }
  }
}

void Scene::GrowScratch() {
  Engine::Impl& im = engine_->impl();
  im.scratch.push_back(std::make_unique<std::vector<GameObject*>>());
  im.scratch.back()->reserve(im.objectRoom);
}

void Scene::MakeRoom() {
  Engine::Impl& im = engine_->impl();
  im.objectRoom = std::max(objectCount_ * 2, kMinObjectRoom);
  im.hits.reserve(im.objectRoom);
  // The two start queues take turns: each has room for the starts of a large panel shown at
  // once (RunStarts walks its queue by index).
  im.startQueue.reserve(im.objectRoom);
  im.startWork.reserve(im.objectRoom);
  // Borrowed lists may be under a walk now: they are given their room when returned.
  for (std::size_t i = im.scratchDepth; i < im.scratch.size(); ++i) {
    im.scratch[i]->reserve(im.objectRoom);
  }
}

void Scene::SyncComponent(Component& c) {
  Engine::Impl& im = engine_->impl();
  GameObject& go = *c.gameObject_;
  if (im.buildDepth > 0) {
    im.buildDeferred = true;
    if (!go.syncDeferred_) {
      go.syncDeferred_ = true;
      im.buildDeferredObjects.push_back(go.objectId());
    }
    return;
  }
  if (go.activeInHierarchy_ && !c.awoken_ && !c.destroyPending_) {
    c.awoken_ = true;
    c.Awake();
  }
  const bool want = go.activeInHierarchy_ && c.enabled_ && c.awoken_;
  if (want && !c.enableCalled_) {
    c.enableCalled_ = true;
    c.walks_ = c.started_;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_ && c.enableCalled_) {
      c.startQueued_ = true;
      im.startQueue.push_back(c.objectId());
    }
  } else if (!want && c.enableCalled_) {
    c.enableCalled_ = false;
    c.walks_ = false;
    c.OnDisable();
  }
  if (!go.activeInHierarchy_) im.routines.StopAll(c);
}

void Scene::Refresh(GameObject& root, bool force) {
  const Transform* parent = root.transform_.parent_;
  const bool parentActive = parent ? parent->gameObject_->activeInHierarchy_ : true;
  const bool now = root.activeSelf_ && parentActive && !root.dying_;
  if (now == root.activeInHierarchy_ && !force) return;
  // Collect first: callbacks may change the tree while we walk it. A child switched off by
  // itself stays inactive, and so does all below it, its components already off: unless
  // everything is forced, it is left out.
  std::vector<GameObject*>& list = BorrowScratch();
  if (force) {
    CollectSubtree(root, list);
    for (GameObject* go : list) {  // pre-order: each parent is updated before its children
      const Transform* p = go->transform_.parent_;
      const bool pa = (go == &root) ? parentActive : p->gameObject_->activeInHierarchy_;
      go->activeInHierarchy_ = go->activeSelf_ && pa && !go->dying_;
    }
  } else {
    CollectSelfActive(root, parentActive, list);
  }
  Changed(root);
  const bool activating = root.activeInHierarchy_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    GameObject* go = list[i];
    // A callback may have moved it meanwhile; sync against its state as it is now.
    if (go->activeInHierarchy_ != activating && !force) continue;
    for (std::size_t k = 0; k < go->components_.size(); ++k) SyncComponent(*go->components_[k]);
  }
  ReturnScratch();
}

void Scene::SyncDeferred() {
  Engine::Impl& im = engine_->impl();
  // Mark each held-back object and its parents, then gather the marked objects in tree
  // order: the same order a walk over the whole scene would sync them in. Every other
  // component is already in line with its object, so syncing it would do nothing.
  std::vector<GameObject*>& marked = BorrowScratch();
  for (ObjectId id : im.buildDeferredObjects) {
    auto* go = static_cast<GameObject*>(Object::Find(id));
    if (!go) continue;
    go->syncDeferred_ = false;
    for (Transform* t = &go->transform_; t && !t->gameObject_->syncMark_; t = t->parent_) {
      t->gameObject_->syncMark_ = true;
      marked.push_back(t->gameObject_);
    }
  }
  im.buildDeferredObjects.clear();
  std::vector<GameObject*>& list = BorrowScratch();
  std::vector<GameObject*>& stack = BorrowScratch();
  const SiblingList::Items& roots = roots_.items();
  for (std::size_t r = roots.size(); r-- > 0;) {
    if (roots[r]->gameObject_->syncMark_) stack.push_back(roots[r]->gameObject_);
  }
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    list.push_back(go);
    const auto& kids = go->transform_.children_.items();
    for (std::size_t k = kids.size(); k-- > 0;) {
      if (kids[k]->gameObject_->syncMark_) stack.push_back(kids[k]->gameObject_);
    }
  }
  for (GameObject* go : marked) go->syncMark_ = false;
  for (GameObject* go : list) {
    for (std::size_t k = 0; k < go->components_.size(); ++k) SyncComponent(*go->components_[k]);
  }
  ReturnScratch();
  ReturnScratch();
  ReturnScratch();
}

SiblingList& Scene::SiblingsOf(Transform& t) { return t.parent_ ? t.parent_->children_ : roots_; }

void Scene::Unlink(Transform& t) {
  Count(t.parent_, -t.gameObject_->framesBelow_, -t.gameObject_->graphicsBelow_);
  SiblingsOf(t).Remove(&t);
  t.parent_ = nullptr;
  t.MarkStale();
}

void Scene::DeleteTree(GameObject* go) {
  for (Transform* child : go->transform_.children_.items()) {
    child->parent_ = nullptr;
    DeleteTree(child->gameObject_);
  }
  go->transform_.children_.Clear();
  if (go->hitIndex_ >= 0) {
    Engine::Impl& im = engine_->impl();
    const auto at = static_cast<std::size_t>(go->hitIndex_);
    im.hits[at] = nullptr;
    im.hitsFirstHole = std::min(im.hitsFirstHole, at);
  }
  --objectCount_;
  delete go;
}

void Scene::DestroyNow(GameObject& root) {
  Engine::Impl& im = engine_->impl();
  // Owed OnDisable first (the object leaves the tree), then OnDestroy, then free.
  std::vector<GameObject*>& list = BorrowScratch();
  CollectSubtree(root, list);
  for (GameObject* go : list) go->dying_ = true;
  Refresh(root, true);
  // Refresh may have run callbacks that reparented children away; collect again.
  list.clear();
  CollectSubtree(root, list);
  RunOnDestroy(list);
  // Collect a last time: OnDestroy may also have moved things.
  list.clear();
  CollectSubtree(root, list);
  for (GameObject* go : list) {
    for (std::size_t k = 0; k < go->components_.size(); ++k) {
      Component& c = *go->components_[k];
      im.routines.StopAll(c);
      im.invokes.CancelAll(c);
    }
    im.tweens.KillTarget(go->objectId(), false);
  }
  ReturnScratch();
  Changed(root);
  Unlink(root.transform_);
  DeleteTree(&root);
}

void Scene::RunOnDestroy(const std::vector<GameObject*>& objects) {
  for (GameObject* go : objects) {
    // By index: an OnDestroy may add components to its own object.
    for (std::size_t k = 0; k < go->components_.size(); ++k) {
      Component& c = *go->components_[k];
      if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.OnDestroy();
      }
    }
  }
}

void Scene::Clear() {
  Engine::Impl& im = engine_->impl();
  im.clearing = true;
  for (int pass = 0; pass < 8 && !roots_.empty(); ++pass) {
    // Everything leaves at once: first every OnDisable, then every OnDestroy.
    SiblingList::Items roots = roots_.items();
    for (Transform* r : roots) {
      GameObject& go = *r->gameObject_;
      std::vector<GameObject*>& list = BorrowScratch();
      CollectSubtree(go, list);
      for (GameObject* g : list) g->dying_ = true;
      ReturnScratch();
      Refresh(go, true);
    }
    roots = roots_.items();
    for (Transform* r : roots) {
      std::vector<GameObject*>& list = BorrowScratch();
      CollectSubtree(*r->gameObject_, list);
      RunOnDestroy(list);
      ReturnScratch();
    }
    im.routines.Clear();
    im.invokes.Clear();
    roots = roots_.items();
    roots_.Clear();
    for (Transform* r : roots) DeleteTree(r->gameObject_);
    ChangedAll();
  }
  if (!roots_.empty()) Log::Error("Scene: objects kept being made while the scene was cleared");
  im.clearing = false;
}

// Pre-order over active subtrees that hold a graphic; a child is looked at before it is
// gone into, so empty and inactive subtrees cost one test each.
void Scene::CollectHits(const GameObject& go, std::vector<GameObject*>& out) {
  if (go.graphicsHere_ > 0) out.push_back(const_cast<GameObject*>(&go));
  for (const Transform* child : go.transform_.children_.items()) {
    const GameObject& c = *child->gameObject_;
    if (c.activeInHierarchy_ && c.graphicsBelow_ > 0) CollectHits(c, out);
  }
}

void Scene::RebuildHits() {
  Engine::Impl& im = engine_->impl();
  for (GameObject* go : im.hits) {
    if (go) go->hitIndex_ = -1;
  }
  im.hits.clear();
  // A raycast reads it from the end.
  for (const Transform* r : roots_.items()) {
    const GameObject& go = *r->gameObject_;
    if (go.activeInHierarchy_ && go.graphicsBelow_ > 0) CollectHits(go, im.hits);
  }
  for (std::size_t i = 0; i < im.hits.size(); ++i) im.hits[i]->hitIndex_ = static_cast<int>(i);
  im.hitsFirstHole = kNoHole;
  for (ObjectId id : im.hitRoots) {
    if (auto* go = static_cast<GameObject*>(Object::Find(id))) go->hitPending_ = false;
  }
  im.hitRoots.clear();
  im.hitsStale = false;
}

int Scene::Depth(const GameObject& go) {
  int d = 0;
  for (const Transform* t = go.transform_.parent_; t; t = t->parent_) ++d;
  return d;
}

bool Scene::PreOrderBefore(const GameObject& a, const GameObject& b, int depthB) {
  const Transform* x = &a.transform_;
  const Transform* y = &b.transform_;
  int dx = Depth(a);
  int dy = depthB;
  for (; dx > dy; --dx) {
    x = x->parent_;
    if (x == y) return false;  // b is above a
  }
  for (; dy > dx; --dy) {
    y = y->parent_;
    if (y == x) return true;  // a is above b
  }
  if (x == y) return false;
  while (x->parent_ != y->parent_) {
    x = x->parent_;
    y = y->parent_;
  }
  // Siblings: their places in the list they share (read through items() so holes are closed).
  const SiblingList& list = x->parent_ ? x->parent_->children_ : a.scene_->roots_;
  list.items();
  return x->siblingIndex_ < y->siblingIndex_;
}

void Scene::SyncHits() {
  Engine::Impl& im = engine_->impl();
  if (im.hitsStale) {
    RebuildHits();
    return;
  }
  std::vector<GameObject*>& hits = im.hits;
  // Out: every entry inside a changed subtree (where it stood before does not matter, the
  // entry knows its place).
  std::vector<GameObject*>& stack = BorrowScratch();
  for (ObjectId id : im.hitRoots) {
    auto* root = static_cast<GameObject*>(Object::Find(id));
    if (!root) continue;
    stack.push_back(root);
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      if (go->hitIndex_ >= 0) {
        const auto at = static_cast<std::size_t>(go->hitIndex_);
        hits[at] = nullptr;
        im.hitsFirstHole = std::min(im.hitsFirstHole, at);
        go->hitIndex_ = -1;
      }
      for (const Transform* c : go->transform_.children_.items()) {
        if (c->gameObject_->graphicsBelow_ > 0) stack.push_back(c->gameObject_);
      }
    }
  }
  // Closed from the first hole on: what lies before it keeps its place and its index (what
  // lies after it is given its index once everything is in again).
  std::size_t first = hits.size();
  if (im.hitsFirstHole < hits.size()) {
    first = im.hitsFirstHole;
    std::size_t kept = first;
    for (std::size_t i = kept; i < hits.size(); ++i) {
      if (GameObject* go = hits[i]) hits[kept++] = go;
    }
    hits.resize(kept);
  }
  im.hitsFirstHole = kNoHole;
  // In again: each changed subtree (unless it lies inside another) at its place in pre-order;
  // the list left is still in pre-order, as only the changed subtrees moved.
  std::vector<GameObject*>& add = stack;
  for (ObjectId id : im.hitRoots) {
    auto* root = static_cast<GameObject*>(Object::Find(id));
    if (!root || !root->activeInHierarchy_ || root->graphicsBelow_ == 0) continue;
    bool inside = false;
    for (const Transform* t = root->transform_.parent_; t && !inside; t = t->parent_) {
      inside = t->gameObject_->hitPending_;
    }
    if (inside) continue;
    add.clear();
    CollectHits(*root, add);
    const int rootDepth = Depth(*root);
    const auto at = std::partition_point(
        hits.begin(), hits.end(),
        [root, rootDepth](const GameObject* e) { return PreOrderBefore(*e, *root, rootDepth); });
    first = std::min(first, static_cast<std::size_t>(at - hits.begin()));
    hits.insert(at, add.begin(), add.end());
  }
  ReturnScratch();
  for (std::size_t i = first; i < hits.size(); ++i) hits[i]->hitIndex_ = static_cast<int>(i);
  for (ObjectId id : im.hitRoots) {
    if (auto* go = static_cast<GameObject*>(Object::Find(id))) go->hitPending_ = false;
  }
  im.hitRoots.clear();
}

namespace {

// A canvas group that stops raycasts on the object or above it (each object's first
// canvas group decides for it).
bool RaycastsBlocked(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    const GameObject& at = t->gameObject();
    for (std::size_t i = 0; i < at.componentCount(); ++i) {
      Component* c = at.GetComponentAt(i);
      if (!c->HasTrait(ComponentTrait::CanvasGroup)) continue;
      auto* group = static_cast<CanvasGroup*>(c);
      if (group->enabled() && !group->blocksRaycasts) return true;
      break;
    }
  }
  return false;
}

}  // namespace

bool Scene::IsTarget(const GameObject& go) {
  // Nearly every object draws one graphic: that one alone is asked.
  if (go.graphicsHere_ == 1) {
    const auto* g = static_cast<const Graphic*>(go.firstGraphic_);
    return g->enabled() && g->raycastTarget;
  }
  for (const auto& c : go.components_) {
    if (!c->HasTrait(ComponentTrait::Graphic)) continue;
    auto* g = static_cast<Graphic*>(c.get());
    if (g->enabled() && g->raycastTarget) return true;
  }
  return false;
}

GameObject* Scene::RaycastWorld(Vector2 worldPoint) const {
  Engine::Impl& im = engine_->impl();
  if (im.hitsStale || !im.hitRoots.empty()) const_cast<Scene*>(this)->SyncHits();
  // Topmost first: the reverse of pre-order puts children above parents and later
  // siblings above earlier ones.
  for (std::size_t i = im.hits.size(); i-- > 0;) {
    GameObject& go = *im.hits[i];
    if (!go.activeInHierarchy_ || !go.hasRect_) continue;
    if (IsTarget(go) && go.RectContains(worldPoint) && !RaycastsBlocked(go)) return &go;
  }
  return nullptr;
}

GameObject* Scene::Raycast(Vector2 screenPoint) const {
  return RaycastWorld(Camera::main().ScreenToWorld(screenPoint));
}

BuildScope::BuildScope(Scene& scene) : scene_(scene) { ++scene_.engine().impl().buildDepth; }

BuildScope::~BuildScope() {
  Engine::Impl& im = scene_.engine().impl();
  if (--im.buildDepth == 0 && im.buildDeferred) {
    im.buildDeferred = false;
    scene_.SyncDeferred();
  }
}

// --- Transform parts that change the tree ---

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("SetParent: an object cannot become a child of its own subtree");
    return;
  }
  Scene& scene = gameObject_->scene();
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  // Not kept: the move below drops it at once.
  const Vector3 worldScale = lossyKept_ ? lossy_ : ScaleUpTheTree();
  scene.Unlink(*this);
  parent_ = parent;
  scene.SiblingsOf(*this).PushBack(this);
  Scene::Count(parent_, gameObject_->framesBelow_, gameObject_->graphicsBelow_);
  MarkStale();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                   ps.z != 0 ? worldScale.z / ps.z : 0.0f};
    MarkStale();
  }
  scene.Changed(*gameObject_);
  scene.Refresh(*gameObject_);
}

void Transform::SetSiblingIndex(int index) {
  Scene& scene = gameObject_->scene();
  if (!scene.SiblingsOf(*this).Move(this, index)) return;
  scene.Changed(*gameObject_);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

int Transform::GetSiblingIndex() const {
  const SiblingList& sib = parent_ ? parent_->children_ : gameObject_->scene().roots_;
  const int at = sib.IndexOf(this);
  return at < 0 ? 0 : at;
}

}  // namespace engine
