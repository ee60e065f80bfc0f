#pragma once

namespace platform {

// Stand-in for the time-based lives service. The game only ever gives one life, so
// lives are a count in memory; refilling over time is not simulated. Main thread only.
class LivesService {
 public:
  static LivesService& Instance();

  void GiveOneLife();
  int lives() const { return lives_; }
  void SetLives(int lives) { lives_ = lives < 0 ? 0 : lives; }

 private:
  int lives_ = 0;
};

}  // namespace platform
