/*
 * Answers named animation events by showing the icons that match the stage's current penalty and
 * mode, read from StageManager at the moment of the event. Penalty and time-limit icons are pooled
 * copies placed through SpawnAt, while the goal effect is an existing object that is switched on.
 * Without a StageManager those events do nothing.
 */
#include "stage/stage_transition_animation_listener.h"

#include "core/game_enums.h"
#include "core/object_pool.h"
#include "core/scene_wiring.h"
#include "stage/particle_icon.h"
#include "stage/stage_manager.h"

// The strings must match the event names in the animation exactly; an unknown name is ignored.
void StageTransitionAnimationListener::OnAnimationEvent(std::string_view handlerName) {
  if (handlerName == "SpawnPenaltyParticleIcon") {
    SpawnPenaltyParticleIcon();
  } else if (handlerName == "SpawnTimeRestrictionParticleIcon") {
    SpawnTimeRestrictionParticleIcon();
  } else if (handlerName == "SpawnParticleGoal") {
    SpawnParticleGoal();
  } else if (handlerName == "SpawnParticleTime") {
    SpawnParticleTime();
  } else if (handlerName == "SpawnParticlePenalty") {
    SpawnParticlePenalty();
  }
}

void StageTransitionAnimationListener::SpawnAt(const engine::Template<ParticleIcon>* icon,
                                               const char* iconField, engine::Transform* anchor,
                                               const char* anchorField) {
  constexpr const char* kSelf = "StageTransitionAnimationListener";
  // Both pointers are dereferenced below, so this check has to come first. A missing icon ends the
  // test before the anchor is looked at.
  if (!SceneWiring::Wired(icon, kSelf, iconField) ||
      !SceneWiring::Wired(anchor, kSelf, anchorField)) {
    return;
  }
  ObjectPool::CreatePool(*icon);
  ParticleIcon* copy = ObjectPool::Spawn(*icon, anchor->position(), engine::Quaternion::identity());
  if (!copy) return;
  engine::Transform& t = copy->transform();
  // The zero position and unit scale are set while the anchor is the parent, so they are relative
  // to the anchor. Only then does the icon move under this component, which stays its parent.
  t.SetParent(anchor, false);
  t.SetLocalPosition(engine::Vector3{});
  t.SetLocalScale(engine::Vector3::one());
  t.SetParent(&transform(), true);
}

void StageTransitionAnimationListener::SpawnPenaltyParticleIcon() {
  const StageManager* stage = StageManager::Instance;
  if (!stage) return;
  switch (stage->CurRandomGamePenalty) {
    case GAME_PENALTY::ANGRY_CUSTOMER:
      SpawnAt(particlePenaltyAngryCustomer, "particlePenaltyAngryCustomer",
              particlePenaltySpawnPosition.Get(), "particlePenaltySpawnPosition");
      break;
    case GAME_PENALTY::RECYCLE_BIN:
      SpawnAt(particlePenaltyRecycleBin, "particlePenaltyRecycleBin",
              particlePenaltySpawnPosition.Get(), "particlePenaltySpawnPosition");
      break;
    case GAME_PENALTY::NONE:
      break;
  }
}

void StageTransitionAnimationListener::SpawnTimeRestrictionParticleIcon() {
  const StageManager* stage = StageManager::Instance;
  if (!stage) return;
  const auto mode = stage->CurRandomGameModeVariety;
  // An untimed mode such as COIN_inf_TIME spawns no icon.
  if (mode == GAME_MODE_VARIETY::COIN_limited_TIME ||
      mode == GAME_MODE_VARIETY::SERVE_limited_TIME) {
    SpawnAt(particlePenaltyTimeRestrict, "particlePenaltyTimeRestrict",
            particleTimeRestrictionSpawnPosition.Get(), "particleTimeRestrictionSpawnPosition");
  }
}

void StageTransitionAnimationListener::SpawnParticleGoal() {
  const StageManager* stage = StageManager::Instance;
  if (!stage) return;
  const auto mode = stage->CurRandomGameModeVariety;
  const bool coinMode =
      mode == GAME_MODE_VARIETY::COIN_inf_TIME || mode == GAME_MODE_VARIETY::COIN_limited_TIME;
  // SERVE_limited_TIME is not a coin mode, so it picks index 1; an empty slot is skipped without a
  // warning.
  engine::GameObject* burst = particleGoals[coinMode ? 0 : 1].Get();
  if (burst) burst->SetActive(true);
}
