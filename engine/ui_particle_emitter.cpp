/*
 * Flies a burst of particles from the emitter's position towards an attractor, driven by elapsed
 * game time. Play fixes each start point and launch delay up front, Update moves the launched ones
 * and reports arrivals, and the play ends once none is alive. Callbacks may call Play or Stop in
 * the middle of Update, which notices through epoch_.
 */
#include "engine/ui_particle_emitter.h"

#include <cmath>

#include "engine/ease.h"
#include "engine/time.h"

namespace engine {

void UIParticleEmitter::Play(int particleCount) {
  const int n =
      particleCount < 0 ? 0 : (particleCount > kMaxParticles ? kMaxParticles : particleCount);
  ++epoch_;
  total_ = n;
  elapsed_ = 0.0f;
  playing_ = true;
  const Vector3 origin = transform().position();
  for (int i = 0; i < kMaxParticles; ++i) {
    Particle& p = particles_[static_cast<std::size_t>(i)];
    p = Particle{};
    if (i >= n) continue;
    // Fixed golden-angle spread: deterministic, and it leaves the game's random source alone.
    const float angle = static_cast<float>(i) * 2.39996323f;
    // The square root keeps the density even over the disc: with n = 4 and spread 0.3 the radii
    // are about 0.11, 0.18, 0.24 and 0.28.
    const float radius =
        n > 1 ? spread * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(n)) : 0.0f;
    p.start = origin + Vector3(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f);
    p.position = p.start;
    // Dividing by n - 1 puts the last launch at emitSeconds: 5 particles over 1 second leave at 0,
    // 0.25, 0.5, 0.75 and 1.
    p.launch = n > 1 ? emitSeconds * static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    p.alive = true;
  }
}

void UIParticleEmitter::Stop() {
  ++epoch_;
  playing_ = false;
  for (Particle& p : particles_) p.alive = false;
}

// Only the first total_ particles of a play are ever alive: the rest need no look.
int UIParticleEmitter::aliveCount() const {
  int n = 0;
  for (int i = 0; i < total_; ++i) n += particles_[static_cast<std::size_t>(i)].alive ? 1 : 0;
  return n;
}

void UIParticleEmitter::Update() {
  if (!playing_) return;
  const std::uint32_t epoch = epoch_;
  elapsed_ += Time::deltaTime();
  const Transform* target = attractor.Get();
  const Vector3 goal = target ? target->position() : Vector3{};
  const auto played = static_cast<std::size_t>(total_);
  for (std::size_t i = 0; i < played; ++i) {
    Particle& p = particles_[i];
    if (!p.alive) continue;
    p.age = elapsed_ - p.launch;
    if (p.age < 0.0f) continue;
    const float t = travelTime > 0.0f ? p.age / travelTime : 1.0f;
    if (target) p.position = Vector3::Lerp(p.start, goal, Evaluate(Ease::InQuad, t));
    if (t >= 1.0f) {
      // Cleared before the callback, so aliveCount() read from there no longer counts this
      // particle.
      p.alive = false;
      if (target && onParticleArrived) {
        onParticleArrived();
        if (epoch_ != epoch) return;  // stopped or replayed from the callback
      }
    }
  }
  if (aliveCount() == 0) {
    // Cleared first, so that a Play from onAllEnded stays in force. A play of zero particles also
    // ends here, on its first Update.
    playing_ = false;
    if (onAllEnded) onAllEnded();
  }
}

void UIParticleEmitter::OnDisable() { Stop(); }

}  // namespace engine
