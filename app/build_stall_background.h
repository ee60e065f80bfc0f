#pragma once

namespace engine {
class Engine;
}  // namespace engine

namespace app {

struct StallScene;

// Where the stall's parts are, in world units, for the builders that place things on them.
struct StallLayout {
  static constexpr float kHorizonY = 0.55f;       // buildings stand on it, the street starts
  static constexpr float kStreetY = 0.25f;        // middle of the road (pedestrians)
  static constexpr float kSidewalkY = -0.33f;     // middle of the pavement (customers' feet)
  static constexpr float kCounterTopY = -0.55f;   // top edge of the serving counter
  static constexpr float kCounterY = -0.85f;      // middle of the serving counter
  static constexpr float kWorktopTopY = -1.15f;   // top edge of the kitchen worktop
  static constexpr float kAwningBottomY = 2.75f;  // lower edge of the striped awning
  static constexpr float kPostX = 6.1f;           // posts stand at -kPostX and kPostX
};

// The stage view's root, and in it the empty stall on its street at dusk: sky, houses,
// road, pavement, awning, posts, counter and worktop. Fills the stage-view and
// stall-background blocks of StallScene.
void BuildStallBackground(engine::Engine& engine, StallScene& scene);

}  // namespace app
