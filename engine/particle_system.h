#pragma once

#include <string>

#include "engine/component.h"

namespace engine {

// Play/stop for a decorative particle effect; stops by itself after `duration` unless looping.
class ParticleSystem : public Component {
 public:
  float duration = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  std::string sprite;  // drawn at the object while playing, when set

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool playing_ = false;
  float time_ = 0.0f;
};

}  // namespace engine
