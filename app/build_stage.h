#pragma once

#include "engine/template.h"

namespace engine {
class Engine;
}  // namespace engine

class ParticleIcon;

namespace app {

struct StallScene;

// The flying icons of the failure display, one per cause, and those the intro card sends
// to the header. The scene keeps them for as long as it lives (pools know a template by its
// address).
struct StageTemplates {
  engine::Template<ParticleIcon> failureTrashBin;
  engine::Template<ParticleIcon> failureAngryCustomer;
  engine::Template<ParticleIcon> failureTimesUp;
  engine::Template<ParticleIcon> introPenaltyBin;
  engine::Template<ParticleIcon> introPenaltyAngry;
  engine::Template<ParticleIcon> introTime;
};

// The running stage: the stage manager with its success and failure displays, and the
// in-stage HUD (build_hud.cpp) with the coin collector, the icon targets and the pause
// panel. Built before the customers and the kitchen, whose flying coins and icons head for
// the HUD's targets.
void BuildStage(engine::Engine& engine, StallScene& scene);

}  // namespace app
