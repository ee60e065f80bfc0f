/*
 * Builds an engine in a known state for one test and turns player gestures into input events.
 * Gestures are given in world coordinates, converted to screen points, and sent one event at a
 * time with a frame after each, so the game handles one before the next arrives. Sprite sizes, log
 * and clock are reached through static calls and outlast the engine, so the constructor sets them
 * up afresh and Shutdown gives the log and the clock back.
 */
#include "tests/support/world.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/sprite_sizes.h"
#include "engine/text_assets.h"
#include "engine/time.h"
#include "platform/local_clock.h"

#ifndef PULZEN_DATA_DIR
#define PULZEN_DATA_DIR "data"
#endif

namespace test {
namespace {

void LoadSpriteSizes(const std::string& root) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dir = fs::path(root) / "sprites";
  if (!fs::is_directory(dir, ec)) return;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // With exceptions turned off, broken JSON comes back as a discarded value and the file is
    // skipped.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("sprites") || !doc["sprites"].is_object()) continue;
    for (const auto& [name, s] : doc["sprites"].items()) {
      if (!s.is_object()) continue;
      const float w = s.value("w", 1.0f);
      const float h = s.value("h", 1.0f);
      engine::SpriteSizes::Register(name, {w, h});
    }
  }
}

}  // namespace

World::World() : log_(std::make_unique<engine::LogCapture>()) {
  engine::Log::SetQuiet(true);
  engine::SpriteSizes::Clear();
  engine_ = std::make_unique<engine::Engine>();
  engine_->SetDataRoot(DataRoot());
  LoadSpriteSizes(DataRoot());
  engine::Camera::main().SetPosition({0.0f, 0.0f});
  // A clock the test has already scripted is left alone, and ownsClock_ stays false so that
  // Shutdown does not take it away.
  if (!platform::LocalClock::IsScripted()) {
    ownsClock_ = platform::LocalClock::ScriptFromText(kClockStart);
  }
}

World::~World() { Shutdown(); }

void World::Shutdown() {
  // In a WorldTest this runs twice, from TearDown and then from the destructor; the second call
  // ends here.
  if (!engine_) return;
  // The engine goes first, so teardown code still runs with the scripted clock and the quiet log.
  engine_.reset();
  engine::Log::SetQuiet(false);
  if (ownsClock_) platform::LocalClock::UseRealClock();
  ownsClock_ = false;
}

std::string World::DataRoot() { return PULZEN_DATA_DIR; }

engine::Vector2 World::ToScreen(engine::Vector2 world) {
  return engine::Camera::main().WorldToScreen(world);
}

engine::Vector2 World::ScreenPointOf(const engine::GameObject* object) {
  if (!object) return {};
  return ToScreen(object->transform().position().xy());
}

void World::Tap(engine::GameObject* target) {
  if (!target) {
    ADD_FAILURE() << "Tap on a null object";
    return;
  }
  TapAt(target->transform().position().xy());
}

void World::TapAt(engine::Vector2 world) {
  const engine::Vector2 p = ToScreen(world);
  engine::Input::PointerDown(p);
  StepFrames(1);
  engine::Input::PointerUp(p);
  StepFrames(1);
}

void World::Drag(engine::GameObject* from, engine::GameObject* to) {
  if (!from || !to) {
    ADD_FAILURE() << "Drag with a null object";
    return;
  }
  DragBetween(from->transform().position().xy(), to->transform().position().xy());
}

void World::DragToPoint(engine::GameObject* from, engine::Vector2 world) {
  if (!from) {
    ADD_FAILURE() << "Drag from a null object";
    return;
  }
  DragBetween(from->transform().position().xy(), world);
}

void World::DragBetween(engine::Vector2 fromWorld, engine::Vector2 toWorld, int moves) {
  const engine::Vector2 a = ToScreen(fromWorld);
  const engine::Vector2 b = ToScreen(toWorld);
  engine::Input::PointerDown(a);
  StepFrames(1);
  // A first small step past the threshold starts the drag near the source.
  const engine::Vector2 d = b - a;
  const float len = d.magnitude();
  if (len > 0.0f) {
    // Two thresholds out, or the whole way if that is shorter. len is above zero here, so the
    // division below is defined even though both points may coincide in other calls.
    const float first = std::min(len, engine::Input::kDragThreshold * 2.0f);
    engine::Input::PointerMove(a + d * (first / len));
    StepFrames(1);
  }
  // By default the moves land at 1/6, 2/6 and so on to 6/6 of the way, so the pointer is on the
  // target before the release. Such a drag takes 1 + 1 + 6 + 1 = 9 frames.
  for (int i = 1; i <= moves; ++i) {
    engine::Input::PointerMove(engine::Vector2::Lerp(a, b, static_cast<float>(i) / moves));
    StepFrames(1);
  }
  engine::Input::PointerUp(b);
  StepFrames(1);
}

void World::PressKey(engine::KeyCode key) {
  engine::Input::KeyDown(key);
  StepFrames(1);
}

}  // namespace test
