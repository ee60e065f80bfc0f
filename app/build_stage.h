#pragma once

#include "engine/template.h"

namespace engine {
class Engine;
}  // namespace engine

class ParticleIcon;

namespace app {

struct StallScene;

// The flying icons of the failure display, one per cause. The scene keeps them for as
// long as it lives (pools know a template by its address).
struct StageTemplates {
  engine::Template<ParticleIcon> failureTrashBin;
  engine::Template<ParticleIcon> failureAngryCustomer;
  engine::Template<ParticleIcon> failureTimesUp;
};

// The running stage: the stage manager with its success and failure displays, the goal
// and penalty icons of the stage, and the in-stage HUD with its pause panel.
// Built before the customers, who wire the coin collector and the icon targets into the
// stage manager.
void BuildStage(engine::Engine& engine, StallScene& scene);

}  // namespace app
