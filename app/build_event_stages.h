#pragma once

namespace engine {
class Scene;
}  // namespace engine

class UIStageEvent;

namespace app {

struct StallScene;

// The event stages' list, the last child of the stage selection's panel (drawn over its
// map and buttons); the component sits on the always-active "Screens" object.
void BuildEventStages(engine::Scene& s, StallScene& scene, UIStageEvent& list);

}  // namespace app
