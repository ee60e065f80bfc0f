#pragma once

// Inside of the engine: shared by the engine's own .cpp files only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/coroutine_runner.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/invoke_runner.h"
#include "engine/object.h"
#include "engine/time.h"
#include "engine/tween_runner.h"

namespace engine {

class Animator;
class Component;
class GameObject;

// The clock comes first, shared with Time's inline readers.
struct Engine::Impl : detail::Clock {
  explicit Impl(Engine& e) : self(&e) {
    startQueue.reserve(256);
    startWork.reserve(256);
    destroyQueue.reserve(64);
    destroyComponents.reserve(16);
    walkUpdate.reserve(512);
    walkLateUpdate.reserve(128);
    walkFixedUpdate.reserve(128);
    animators.reserve(64);
    hitRoots.reserve(16);
  }

  Engine* self;

  // Clock: the rest of it is in detail::Clock.
  std::int64_t fixedSteps = 0;

  // Lifecycle.
  std::vector<ObjectId> startQueue;
  std::vector<ObjectId> startWork;
  std::vector<ObjectId> destroyQueue;
  std::vector<ObjectId> destroyComponents;
  // Components of active objects, tree order, that have the callback at all.
  std::vector<Component*> walkUpdate;
  std::vector<Component*> walkLateUpdate;
  std::vector<Component*> walkFixedUpdate;
  std::uint64_t sceneVersion = 1;  // the walks' part of the tree changed
  std::uint64_t walkVersion = 0;
  // Active objects with a graphic, in pre-order: what a raycast tests, topmost last.
  // Brought up to date before a raycast: the subtrees changed since (hitRoots) are taken
  // out and put back in their place; after many changes, or a whole clear, it is made again.
  std::vector<GameObject*> hits;
  static constexpr std::size_t kNoHole = ~std::size_t{0};
  std::size_t hitsFirstHole = kNoHole;  // entries before it have no hole between them
  std::vector<ObjectId> hitRoots;
  bool hitsStale = true;
  int buildDepth = 0;
  bool buildDeferred = false;
  std::vector<ObjectId> buildDeferredObjects;  // objects whose syncs a build scope holds
  bool clearing = false;
  // Each list on its own: borrowed lists stay put while more are made.
  std::vector<std::unique_ptr<std::vector<GameObject*>>> scratch;
  std::size_t scratchDepth = 0;
  // Room the hit list and the scratch lists keep: no list of objects outgrows the scene, so
  // a frame that makes no object never has to grow one.
  std::size_t objectRoom = 0;

  CoroutineRunner routines;
  InvokeRunner invokes;
  TweenRunner tweens;
  EventSystem events;
  std::vector<Animator*> animators;
  bool animatorsDirty = false;

  struct Hook {
    int id = 0;
    bool alive = true;
    Action fn;
  };
  // Each hook on its own: a hook may add hooks while it runs, and the one running stays put.
  std::vector<std::unique_ptr<Hook>> hooks;
  bool runningHooks = false;
  bool hooksRemovedWhileRunning = false;  // freed after the hook walk
  int nextHookId = 1;
  Action render;

  void RebuildWalk();
  void RunStarts();
  void ProcessDestroys();
  enum class Pass { Fixed, Update, Late };
  void Walk(Pass pass, void (*call)(Component&));
};

// Frequently used from the engine's sources: inline, as the clock's readers ask it often.
extern Engine::Impl* g_currentImpl;
inline Engine::Impl* CurrentImpl() { return g_currentImpl; }

inline std::vector<GameObject*>& Scene::BorrowScratch() {
  Engine::Impl& im = engine_->impl();
  if (im.scratch.size() <= im.scratchDepth) GrowScratch();  // deeper than ever before
  std::vector<GameObject*>& v = *im.scratch[im.scratchDepth++];
  v.clear();
  return v;
}

inline void Scene::ReturnScratch() {
  Engine::Impl& im = engine_->impl();
  // The scene may have grown while it was out: it gets its room now, in the frame that grew.
  std::vector<GameObject*>& v = *im.scratch[--im.scratchDepth];
  if (v.capacity() < im.objectRoom) v.reserve(im.objectRoom);
}

}  // namespace engine
