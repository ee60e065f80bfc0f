#include "engine/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/engine_impl.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/text_assets.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {
Engine::Impl* g_currentImpl = nullptr;
namespace detail {
const Clock* g_clock = nullptr;
}
namespace {
Engine* g_current = nullptr;
// The current engine and its inside change together.
void MakeCurrent(Engine* engine) {
  g_current = engine;
  g_currentImpl = engine ? &engine->impl() : nullptr;
  detail::g_clock = g_currentImpl;
}
// Live engines, oldest first: when the current one ends, the one made before it is current again.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*>* live = new std::vector<Engine*>();
  return *live;
}
constexpr double kMaxGameStep = 1.0 / 3.0;
constexpr int kMaxFixedSteps = 10;
constexpr std::uint64_t kDefaultSeed = 0x5eed;
}  // namespace

Engine::Engine() : impl_(std::make_unique<Impl>(*this)) {
  scene_ = std::make_unique<Scene>(*this);
  MakeCurrent(this);
  LiveEngines().push_back(this);
  Random::Seed(kDefaultSeed);
  Random::ClearScript();
}

Engine::~Engine() {
  MakeCurrent(this);  // callbacks during teardown see this engine
  scene_->Clear();
  impl_->routines.Clear();
  impl_->invokes.Clear();
  impl_->tweens.Clear();
  scene_.reset();
  std::erase(LiveEngines(), this);
  MakeCurrent(LiveEngines().empty() ? nullptr : LiveEngines().back());
}

Engine* Engine::Current() { return g_current; }

int Engine::AddFrameHook(Action hook) {
  const int id = impl_->nextHookId++;
  impl_->hooks.push_back(std::make_unique<Impl::Hook>(Impl::Hook{id, true, std::move(hook)}));
  return id;
}

void Engine::RemoveFrameHook(int id) {
  for (auto& h : impl_->hooks) {
    if (h->id == id) h->alive = false;  // freed after the hook walk: it may be running now
  }
  if (impl_->runningHooks) {
    impl_->hooksRemovedWhileRunning = true;
  } else {
    std::erase_if(impl_->hooks, [](const auto& h) { return !h->alive; });
  }
}

void Engine::SetRenderCallback(Action render) { impl_->render = std::move(render); }

void Engine::SetDataRoot(std::string path) { TextAssets::SetRoot(std::move(path)); }

void Engine::Impl::RebuildWalk() {
  walkUpdate.clear();
  walkLateUpdate.clear();
  walkFixedUpdate.clear();
  Scene& scene = self->scene();
  std::vector<GameObject*>& list = scene.BorrowScratch();
  // Depth-first in tree order: an explicit stack keeps it allocation-free once warmed up.
  // Only what holds a frame callback is gone into: looked at before it is put on the stack.
  const auto holdsFrames = [](const GameObject* g) {
    return g->activeInHierarchy_ && g->framesBelow_ > 0;
  };
  const SiblingList::Items& roots = scene.roots_.items();
  for (std::size_t r = roots.size(); r-- > 0;) {
    if (holdsFrames(roots[r]->gameObject_)) list.push_back(roots[r]->gameObject_);
  }
  while (!list.empty()) {
    GameObject* go = list.back();
    list.pop_back();
    // An object on the way down to others' callbacks has none of its own to look at.
    if (go->framesHere_ > 0) {
      for (const auto& c : go->components_) {
        Component* comp = c.get();
        if (comp->HasTrait(ComponentTrait::Update)) walkUpdate.push_back(comp);
        if (comp->HasTrait(ComponentTrait::LateUpdate)) walkLateUpdate.push_back(comp);
        if (comp->HasTrait(ComponentTrait::FixedUpdate)) walkFixedUpdate.push_back(comp);
      }
    }
    const auto& kids = go->transform_.children_.items();
    for (std::size_t k = kids.size(); k-- > 0;) {
      if (holdsFrames(kids[k]->gameObject_)) list.push_back(kids[k]->gameObject_);
    }
  }
  scene.ReturnScratch();
  // Each walk ends in a null mark, so the walk fetches the next entry without asking first.
  walkUpdate.push_back(nullptr);
  walkLateUpdate.push_back(nullptr);
  walkFixedUpdate.push_back(nullptr);
  walkVersion = sceneVersion;
}

void Engine::Impl::Walk(Pass pass, void (*call)(Component&)) {
  if (walkVersion != sceneVersion) RebuildWalk();
  const std::vector<Component*>& walk = pass == Pass::Update ? walkUpdate
                                        : pass == Pass::Late ? walkLateUpdate
                                                             : walkFixedUpdate;
  // Index loop over the snapshot; nothing in it is freed before the end of the frame.
  Component* const* items = walk.data();
  const std::size_t n = walk.size() - 1;  // the null mark is not walked
  for (std::size_t i = 0; i < n; ++i) {
    // The next one is fetched while this one runs: the walk is mostly waiting on memory.
    __builtin_prefetch(items[i + 1]);
    Component* c = items[i];
    if (c->walks_) call(*c);
  }
}

void Engine::Impl::RunStarts() {
  std::swap(startQueue, startWork);
  // By index: a Start that makes objects gives both queues more room (Scene::MakeRoom).
  for (std::size_t i = 0; i < startWork.size(); ++i) {
    auto* c = static_cast<Component*>(Object::Find(startWork[i]));
    if (!c || !c->startQueued_) continue;
    c->startQueued_ = false;
    if (c->started_) continue;
    if (!c->enableCalled_) continue;  // queued again when it is next enabled
    c->started_ = true;
    c->walks_ = true;
    c->Start();
  }
  startWork.clear();
}

void Engine::Impl::ProcessDestroys() {
  Scene& scene = self->scene();
  for (std::size_t i = 0; i < destroyComponents.size(); ++i) {
    auto* c = static_cast<Component*>(Object::Find(destroyComponents[i]));
    if (!c) continue;
    GameObject& go = c->gameObject();
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->walks_ = false;
      c->OnDisable();
    }
    if (c->awoken_ && !c->destroyed_) {
      c->destroyed_ = true;
      c->OnDestroy();
    }
    routines.StopAll(*c);
    invokes.CancelAll(*c);
    auto& comps = go.components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it != comps.end()) {
      scene.Changed(go);
      const int graphic = c->HasTrait(ComponentTrait::Graphic) ? 1 : 0;
      const int frames = c->HasFrameCallback() ? 1 : 0;
      go.graphicsHere_ -= graphic;
      go.framesHere_ -= frames;
      Scene::Count(&go.transform_, -frames, -graphic);
      std::unique_ptr<Component> owned = std::move(*it);
      comps.erase(it);
      if (go.firstGraphic_ == c) {
        go.firstGraphic_ = nullptr;
        for (const auto& k : comps) {
          if (k->HasTrait(ComponentTrait::Graphic)) {
            go.firstGraphic_ = k.get();
            break;
          }
        }
      }
    }
  }
  destroyComponents.clear();
  for (std::size_t i = 0; i < destroyQueue.size(); ++i) {
    auto* go = static_cast<GameObject*>(Object::Find(destroyQueue[i]));
    if (go) scene.DestroyNow(*go);
  }
  destroyQueue.clear();
}

void Engine::Frame(float unscaledDt) {
  Impl& im = *impl_;
  if (g_current != this) MakeCurrent(this);
  const double real = std::max(0.0, static_cast<double>(unscaledDt));
  im.frame += 1;
  im.unscaledDeltaTime = static_cast<float>(real);
  im.unscaledTime += real;
  const double game = std::min(real, kMaxGameStep) * im.timeScale;
  im.deltaTime = static_cast<float>(game);
  im.time += game;

  // 1 input
  im.runningHooks = true;
  for (std::size_t i = 0, n = im.hooks.size(); i < n; ++i) {
    Impl::Hook& h = *im.hooks[i];
    if (h.alive) h.fn();
  }
  im.runningHooks = false;
  if (im.hooksRemovedWhileRunning) {
    im.hooksRemovedWhileRunning = false;
    std::erase_if(im.hooks, [](const auto& h) { return !h->alive; });
  }
  im.events.Process(*scene_);

  // 2 fixed steps
  int steps = 0;
  while (static_cast<double>(im.fixedSteps + 1) * Time::kFixedStep <= im.time + 1e-9) {
    if (steps == kMaxFixedSteps) {
      im.fixedSteps = static_cast<std::int64_t>(std::floor(im.time / Time::kFixedStep));
      break;
    }
    ++im.fixedSteps;
    ++steps;
    im.inFixedStep = true;
    im.Walk(Impl::Pass::Fixed, [](Component& c) { c.FixedUpdate(); });
    im.inFixedStep = false;
  }

  // 3 Start, 4 Update
  if (!im.startQueue.empty()) im.RunStarts();  // most frames start nothing
  im.Walk(Impl::Pass::Update, [](Component& c) { c.Update(); });

  // 5 invokes, then routines
  im.invokes.RunDue(im.time);
  im.routines.ResumeDue(im.frame, im.time, im.unscaledTime);

  // 6 tweens
  im.tweens.Advance(im.time, im.unscaledTime);

  // 7 animators
  // Those added meanwhile wait for the next frame. A run of quiet advances calls nothing, so
  // the list stays put under it; after each other advance (its events may add animators and
  // move the list) the list is read again.
  const std::size_t animatorCount = im.animators.size();
  const float dt = im.deltaTime;
  for (std::size_t i = 0; i < animatorCount;) {
    Animator* const* list = im.animators.data();
    Animator* a = nullptr;
    for (; i < animatorCount; ++i) {
      if (i + 1 < animatorCount) __builtin_prefetch(list[i + 1]);  // fetched while this one runs
      a = list[i];
      if (a != nullptr && !a->AdvanceQuiet(dt)) break;
    }
    if (i == animatorCount) break;
    a->Advance(dt);
    ++i;
  }
  if (im.animatorsDirty) {
    std::erase(im.animators, nullptr);
    im.animatorsDirty = false;
  }

  // 8 LateUpdate
  im.Walk(Impl::Pass::Late, [](Component& c) { c.LateUpdate(); });

  // 9 render
  if (im.render) im.render();

  // 10 end-of-frame waits, 11 destroys
  im.routines.ResumeEndOfFrame(im.frame);
  if (!im.destroyComponents.empty() || !im.destroyQueue.empty()) im.ProcessDestroys();
}

void Engine::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Frame(static_cast<float>(Time::kHeadlessFrame));
}

void Engine::StepSeconds(double seconds) {
  if (seconds <= 0.0) return;
  StepFrames(static_cast<int>(std::ceil(seconds / Time::kHeadlessFrame - 1e-9)));
}

void ResetObjectForReuse(GameObject& object) {
  Engine::Impl& im = object.scene().engine().impl();
  std::vector<GameObject*>& list = object.scene().BorrowScratch();
  list.push_back(&object);
  for (std::size_t i = 0; i < list.size(); ++i) {
    GameObject* go = list[i];
    im.tweens.KillTarget(go->objectId(), false);
    for (std::size_t k = 0; k < go->componentCount(); ++k) {
      Component& c = *go->GetComponentAt(k);
      im.routines.StopAll(c);
      im.invokes.CancelAll(c);
    }
    for (int k = 0; k < go->transform().childCount(); ++k) {
      list.push_back(&go->transform().GetChild(k)->gameObject());
    }
  }
  object.scene().ReturnScratch();
}

}  // namespace engine
