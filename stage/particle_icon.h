#pragma once

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

// A small burst of particles that flies to a HUD target; some act on arrival.
class ParticleIcon : public engine::Component {
 public:
  PARTICLE_ICON_TYPE _ParticleIconType = PARTICLE_ICON_TYPE::GOAL;
  bool destroyParticle = true;

  // The three end operations; the scene binds one of them to the emitter's end.
  void AnimationFinish();
  void RecycleThis();
  void AngryCustomerCompleteAnimation();

  engine::UIParticleEmitter* emitter() const { return _emitter; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void BounceTarget();
  void Remove();

  engine::UIParticleEmitter* _emitter = nullptr;
};
