#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace test {

// A fresh engine for one test: data root = the repository's data folder, sprite sizes read
// from data/sprites/*.json, every log line captured, and the device's clock at kClockStart
// running with game time (unless a test has set it already), so no test depends on the day it
// runs. Drives the game as a player would: through the clock (frames of 1/64 s) and real
// pointer gestures.
class World {
 public:
  // A day before the first monthly event: play draws no event points unless a test asks.
  static constexpr const char* kClockStart = "2026-06-01T09:00";

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  engine::Engine& engine() { return *engine_; }
  bool alive() const { return engine_ != nullptr; }
  engine::Scene& scene() { return engine_->scene(); }
  engine::LogCapture& log() { return *log_; }

  engine::GameObject* Create(std::string name, engine::GameObject* parent = nullptr) {
    return scene().CreateObject(std::move(name), parent);
  }

  void Step(double seconds) { engine_->StepSeconds(seconds); }
  void StepFrames(int frames) { engine_->StepFrames(frames); }

  // Pointer down and up at the object's screen point, a frame after each.
  void Tap(engine::GameObject* target);
  void TapAt(engine::Vector2 world);
  // Down on `from`, several moves (past the drag threshold) to the target, up there;
  // a frame after each event.
  void Drag(engine::GameObject* from, engine::GameObject* to);
  void DragToPoint(engine::GameObject* from, engine::Vector2 world);
  void DragBetween(engine::Vector2 fromWorld, engine::Vector2 toWorld, int moves = 6);
  void PressKey(engine::KeyCode key);

  // Ends the engine now (every OnDisable/OnDestroy runs); WorldTest does it in TearDown, so
  // fixture members that components point at are still alive then.
  void Shutdown();

  static engine::Vector2 ScreenPointOf(const engine::GameObject* object);
  static engine::Vector2 ToScreen(engine::Vector2 world);

  // The repository's data folder.
  static std::string DataRoot();

 private:
  std::unique_ptr<engine::LogCapture> log_;
  std::unique_ptr<engine::Engine> engine_;
  bool ownsClock_ = false;
};

// gtest fixture holding a World. A fixture that overrides TearDown calls WorldTest::TearDown.
class WorldTest : public ::testing::Test {
 protected:
  void TearDown() override { world.Shutdown(); }
  World world;
};

}  // namespace test
