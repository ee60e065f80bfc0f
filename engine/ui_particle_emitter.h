#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/action.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/transform.h"

namespace engine {

// Emits `count` particles over `emitSeconds` from this object's position; each flies to
// the attractor in travelTime seconds (game time) and reports its arrival; when the last
// one has arrived onAllEnded runs. Without an attractor particles fade out in place.
// Particles are not scene objects: the renderer sees them as Particle drawables.
class UIParticleEmitter final : public Component {
 public:
  static constexpr int kMaxParticles = 64;

  Ref<Transform> attractor;
  std::string particleSprite;
  Vector2 particleSize{0.4f, 0.4f};  // world units
  Color color = Color::white();
  int count = 1;
  float emitSeconds = 0.0f;  // spread of the start times
  float travelTime = 1.0f;
  float spread = 0.3f;  // start offsets around the emitter, world units
  Action onParticleArrived;
  Action onAllEnded;

  void Play(int particleCount);
  void Play() { Play(count); }
  void Stop();  // drops every particle; no further events
  bool isPlaying() const { return playing_; }
  int aliveCount() const;

  void SetParticleSprite(std::string sprite) { particleSprite = std::move(sprite); }
  void SetAttractor(Transform* target) { attractor = target; }

  void Update() override;
  void OnDisable() override;

  struct Particle {
    Vector3 start{};
    Vector3 position{};
    float age = 0.0f;     // seconds since the emitter played
    float launch = 0.0f;  // seconds after play when it leaves
    bool alive = false;
  };
  const std::array<Particle, kMaxParticles>& particles() const { return particles_; }

 private:
  std::array<Particle, kMaxParticles> particles_{};
  int total_ = 0;
  float elapsed_ = 0.0f;
  bool playing_ = false;
  std::uint32_t epoch_ = 0;
};

}  // namespace engine
