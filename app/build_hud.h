#pragma once

namespace engine {
class Engine;
}  // namespace engine

namespace app {

struct StallScene;

// Where the HUD puts things, in world units (the screen is 12.8 x 7.2, y up).
struct HudLayout {
  static constexpr float kHeaderY = 3.15f;  // the header's row, over the awning
  static constexpr float kHeaderH = 0.82f;
  static constexpr float kPanelW = 4.75f;
  static constexpr float kPanelX = 3.93f;  // the two panels stand at -kPanelX and kPanelX
  static constexpr float kIntroY = 0.55f;  // the intro card, over the street
};

// The in-stage HUD (the router's `_inGameUI`): the header with the value, the goal bar,
// the timer, the extra-time and pause buttons, and the targets the stage's coins and icons
// fly to; the intro card; the pause panel over a dim that takes every tap. Also the looks of
// the stall per episode. Called by BuildStage, which wires the stage manager's icons here.
void BuildHud(engine::Engine& engine, StallScene& scene);

}  // namespace app
