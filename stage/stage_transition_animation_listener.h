#pragma once

#include <array>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/template.h"
#include "engine/transform.h"

class ParticleIcon;

// Animation events of the stage-intro card: the penalty, time-limit and goal icons.
class StageTransitionAnimationListener : public engine::Component {
 public:
  const engine::Template<ParticleIcon>* particlePenaltyRecycleBin = nullptr;
  const engine::Template<ParticleIcon>* particlePenaltyAngryCustomer = nullptr;
  const engine::Template<ParticleIcon>* particlePenaltyTimeRestrict = nullptr;
  engine::Ref<engine::Transform> particlePenaltySpawnPosition;
  engine::Ref<engine::Transform> particleTimeRestrictionSpawnPosition;
  std::array<engine::Ref<engine::GameObject>, 2> particleGoals;  // coin goal, serve goal

  void SpawnPenaltyParticleIcon();
  void SpawnTimeRestrictionParticleIcon();
  void SpawnParticleGoal();
  void SpawnParticleTime() {}
  void SpawnParticlePenalty() {}

 protected:
  void OnAnimationEvent(std::string_view handlerName) override;

 private:
  // The icon template and anchor fields are named for the warning when one is not wired.
  void SpawnAt(const engine::Template<ParticleIcon>* icon, const char* iconField,
               engine::Transform* anchor, const char* anchorField);
};
