#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/single_instance.h"

// The games-service controller: signs the player in a second after launch, unlocks the
// served-dish achievements as the lifetime served count passes their thresholds, the
// ending achievement when a savings goal is reached, and opens the service's achievements
// screen. The first one created stays for the run; a later one removes itself. It keeps no
// copy of the signed-in state: the service is asked each time. Every result the service
// sends is handled on the main thread.
class GooglePlayServiceController : public engine::Component {
 public:
  static inline engine::SingleInstance<GooglePlayServiceController> Instance;
  // Whether this controller has activated the games platform in this run.
  static inline bool isActivated = false;

  // The served-dish thresholds, largest first: a count above one unlocks its achievement.
  static constexpr std::array<int, 6> kServedThresholds = {2000, 1000, 500, 100, 50, 10};

  // The service's ids, from the games-service settings (set by the scene): the served-dish
  // achievements in the order of kServedThresholds, the ending, the leaderboard.
  std::array<std::string, 6> _servedDishIds;
  std::string _endingId;
  std::string _leaderboardId;

  static bool IsAuthenticated();
  // Already signed in: returns at once and never calls back. Otherwise activates the
  // platform the first time, then signs in and calls back with the result.
  void LoginGPGS(std::function<void(bool)> callback = {});
  // Reports every served-dish achievement whose threshold the served count has passed.
  void CheckAchievement();
  // Reports the ending achievement.
  void CheckEnding();
  // Signed in: reports the achievement complete (the answer is not waited for). Signed
  // out: nothing, and nothing is kept for later.
  void TriggerGPGS(const std::string& id);
  // Opens the service's achievements screen; signed out, after a sign-in attempt, whatever
  // its outcome.
  void ShowGPGSAchievement();

  // Operations nothing in the game calls (a scene control may).
  void SubmitLeaderboard();
  void ShowLeaderboard();
  void Login();
  // Signs the player out, then calls back with true.
  void LogOutGPGS(std::function<void(bool)> callback);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine SignInAfterLaunch();
  void TellSignIn(std::uint32_t slot, bool ok);

  // The callbacks of sign-ins whose answer has not come yet.
  struct SignInCallback {
    std::function<void(bool)> callback;
    bool taken = false;
  };
  std::array<SignInCallback, 4> _signInCallbacks;

  bool _removed = false;  // a second controller, on its way out
  engine::WaitForSeconds _launchWait{1.0f};
};
