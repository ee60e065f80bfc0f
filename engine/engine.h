#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/action.h"
#include "engine/scene.h"

namespace engine {

class GameObject;

// Owns the scene, clock, input, routines, invokes, tweens and animators.
// One current instance (the last one made); tests make a fresh one per test.
//
// Frame order:
//   1 input (frame hooks, pointer, drag, drop, keys; also at time scale 0)
//   2 fixed steps (0.02 s game time each, as many as due, at most 10)
//   3 Start of newly enabled components   4 Update
//   5 due invokes, then routines           6 tweens
//   7 animators and their events           8 LateUpdate
//   9 render callback                      10 end-of-frame waits
//   11 pending destroys
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  Scene& scene() { return *scene_; }

  // One frame of unscaledDt real seconds (game time advances by unscaledDt × time scale,
  // a single frame's game step capped at 1/3 s).
  void Frame(float unscaledDt);
  // Frames of exactly 1/64 s: ceil(seconds × 64) of them.
  void StepSeconds(double seconds);
  void StepFrames(int frames);

  // Runs at the input phase of every frame (the platform's main-thread dispatcher).
  int AddFrameHook(Action hook);
  void RemoveFrameHook(int id);
  // Called at the render phase (the window front end draws here).
  void SetRenderCallback(Action render);

  // Data folder for text assets and sprite tables (default: the build's data folder).
  void SetDataRoot(std::string path);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Scene> scene_;
};

// Gets a pooled copy ready for its next life: kills tweens on the subtree and stops the
// routines and invokes of every component in it.
void ResetObjectForReuse(GameObject& object);

}  // namespace engine
