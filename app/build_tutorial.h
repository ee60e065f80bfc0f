#pragma once

namespace engine {
class Engine;
}  // namespace engine

namespace app {

struct StallScene;

// The tutorial overlay: the always-active "Tutorial" object with the tutorial (it hears
// every stage start), and over the stage view the hand with what it carries and the
// blocker; bound to the pot, the first three topping stations, the desks, the bin and
// counter slot 0's drop area and coin.
void BuildTutorial(engine::Engine& engine, StallScene& scene);

}  // namespace app
