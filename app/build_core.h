#pragma once

namespace engine {
class Engine;
}  // namespace engine

namespace app {

struct StallScene;

// The game's managers on one object, in the order their creation depends on: content
// tables before saved progress (savings rows come from the content), screen state, audio,
// language and the item catalog.
void BuildCore(engine::Engine& engine, StallScene& scene);

}  // namespace app
