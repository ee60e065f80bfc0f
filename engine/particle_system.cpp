#include "engine/particle_system.h"

namespace engine {

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0.0f;
}
void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}
void ParticleSystem::Update() {}
void ParticleSystem::OnDisable() { playing_ = false; }

}  // namespace engine
