#include "engine/ui_particle_emitter.h"

namespace engine {

void UIParticleEmitter::Play(int) { playing_ = true; }
void UIParticleEmitter::Stop() { playing_ = false; }
int UIParticleEmitter::aliveCount() const { return 0; }
void UIParticleEmitter::Update() {}
void UIParticleEmitter::OnDisable() {}

}  // namespace engine
