/*
 * Sends a particle burst towards the stage target for its type each time the icon is enabled, then
 * runs one end operation when the flight is over. Awake has to find the emitter first, because
 * OnEnable sets its sprite and attractor before starting it. AnimationFinish ends through Remove,
 * which obeys destroyParticle, while the other two endings bounce the target, tell the stage and
 * go straight to the pool.
 */
#include "stage/particle_icon.h"

#include "core/audio_manager.h"
#include "core/object_pool.h"
#include "core/scene_wiring.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/tween_animation.h"
#include "platform/signal_bus.h"
#include "screens/monthly_event_controller.h"
#include "stage/stage_manager.h"

void ParticleIcon::Awake() { _emitter = gameObject().GetComponent<engine::UIParticleEmitter>(); }

void ParticleIcon::OnEnable() {
  if (!SceneWiring::Wired(_emitter, "ParticleIcon", "UIParticleEmitter")) return;
  StageManager* stage = StageManager::Instance;
  engine::Transform* target = nullptr;
  switch (_ParticleIconType) {
    case PARTICLE_ICON_TYPE::GOAL:
      target = stage ? stage->_goalIconAttractorTarget.Get() : nullptr;
      break;
    case PARTICLE_ICON_TYPE::PENALTY:
      target = stage ? stage->_penaltyIconAttractorTarget.Get() : nullptr;
      break;
    case PARTICLE_ICON_TYPE::TIME:
      target = stage ? stage->_timeIconAttractorTarget.Get() : nullptr;
      break;
    case PARTICLE_ICON_TYPE::EVENT_POINT: {
      const MonthlyEventController* events = MonthlyEventController::Instance;
      if (events && events->currentMonthlyEventData) {
        // Set before Play so the burst starts with the current event's picture; without event data
        // the emitter keeps the sprite it has.
        _emitter->particleSprite = events->currentMonthlyEventData->eventIcon;
      }
      target = stage ? stage->_eventIconAttractorTarget.Get() : nullptr;
      break;
    }
  }
  // An icon whose target is missing keeps the emitter's own target.
  if (target) _emitter->attractor = engine::Ref<engine::Transform>(target);
  _emitter->Play();
}

void ParticleIcon::Remove() {
  // With the flag off the object is only switched off, so switching it on again runs OnEnable and
  // replays the burst.
  if (destroyParticle) {
    ObjectPool::Recycle(this);
  } else {
    gameObject().SetActive(false);
  }
}

void ParticleIcon::AnimationFinish() {
  switch (_ParticleIconType) {
    case PARTICLE_ICON_TYPE::EVENT_POINT:
      AudioManager::Play("sfxCoinReceiveAtUIBar");
      platform::SignalBus::Instance().Broadcast(SignalRecieveMonthlyQuestPoint{1});
      break;
    case PARTICLE_ICON_TYPE::GOAL:
      AudioManager::Play("sfxCoinReceiveAtUIBar");
      break;
    case PARTICLE_ICON_TYPE::PENALTY:
    case PARTICLE_ICON_TYPE::TIME:
      break;
  }
  Remove();
}

void ParticleIcon::BounceTarget() {
  // Read back from the emitter, so the bounce hits the target the particles really flew to,
  // including the emitter's own one when OnEnable found none.
  engine::Transform* target = _emitter ? _emitter->attractor.Get() : nullptr;
  if (!target) return;
  if (auto* bounce = target->gameObject().GetComponent<engine::TweenAnimation>()) {
    bounce->DORestart();
  }
}

void ParticleIcon::RecycleThis() {
  BounceTarget();
  if (StageManager* stage = StageManager::Instance) stage->PlayerUseRecycleBin();
  ObjectPool::Recycle(this);
}

void ParticleIcon::AngryCustomerCompleteAnimation() {
  BounceTarget();
  if (StageManager* stage = StageManager::Instance) stage->AngryCustomer();
  ObjectPool::Recycle(this);
}
