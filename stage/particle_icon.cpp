#include "stage/particle_icon.h"

// First landing: the shape other parts compile against; the behaviour follows.
void ParticleIcon::Awake() { _emitter = gameObject().GetComponent<engine::UIParticleEmitter>(); }
void ParticleIcon::OnEnable() {}
void ParticleIcon::AnimationFinish() {}
void ParticleIcon::RecycleThis() {}
void ParticleIcon::AngryCustomerCompleteAnimation() {}
void ParticleIcon::BounceTarget() {}
void ParticleIcon::Remove() {}
