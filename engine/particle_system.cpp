/*
 * Runs the clock of an effect: Play restarts it, Update advances it and ends or wraps it at
 * `duration`.
 */
#include "engine/particle_system.h"

#include <cmath>

#include "engine/time.h"

namespace engine {

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0.0f;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime();
  if (time_ < duration) return;
  if (loop && duration > 0.0f) {
    // Keeps the overshoot: with duration 1, time 1.25 continues at 0.25.
    time_ = std::fmod(time_, duration);
  } else {
    playing_ = false;
  }
}

void ParticleSystem::OnDisable() { playing_ = false; }

}  // namespace engine
