#pragma once

#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
class Engine;
}  // namespace engine

namespace app {

// Everything the scene assembly built, by area. Each area's builder fills its own block.
struct StallScene {
  // Stall background (BuildStallBackground). Draw order is tree order: the backdrop,
  // then the street layer (customers and pedestrians belong under it, so the counter
  // hides their feet), then the stall (awning, posts, counter, worktop; the kitchen's
  // objects go under it after those).
  engine::Ref<engine::GameObject> backdrop;
  engine::Ref<engine::GameObject> streetLayer;
  engine::Ref<engine::GameObject> stall;
  engine::Ref<engine::GameObject> counter;
  engine::Ref<engine::GameObject> worktop;
};

// Builds the whole scene: every area builder in order, inside one build scope, so all
// references are wired before the first Awake runs.
void BuildScene(engine::Engine& engine, StallScene& scene);

}  // namespace app
