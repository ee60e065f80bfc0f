#include "services/google_play_service_controller.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "core/game_content_manager.h"
#include "core/game_data_manager.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "platform/games_service.h"
#include "platform/main_thread_dispatcher.h"

namespace {

platform::GamesService& Service() { return platform::GamesService::Instance(); }

// A service result reaches the controller on the main thread, and only while it is there.
// Kept as its own type (no std::function inside) so that a small `then` keeps the whole
// callback within std::function's and the dispatcher's inline room.
template <class Then>
auto OnMainThread(const engine::Ref<GooglePlayServiceController>& self, Then then) {
  return [self, then = std::move(then)](bool ok) {
    platform::MainThreadDispatcher::Instance().RunOnMainThread([self, then, ok] {
      if (self.Get() != nullptr) then(ok);
    });
  };
}

}  // namespace

void GooglePlayServiceController::Awake() {
  if (GooglePlayServiceController* first = Instance.Registered();
      first != nullptr && first != this) {
    // The first one stays in charge; this component goes, its object stays.
    _removed = true;
    engine::Destroy(this);
    return;
  }
  // The scene is never unloaded in this game, so the object lives for the run as it is.
  Instance.Register(this);
}

void GooglePlayServiceController::Start() {
  if (!_removed) StartCoroutine(SignInAfterLaunch());
}

engine::Routine GooglePlayServiceController::SignInAfterLaunch() {
  co_await _launchWait;
  LoginGPGS([](bool ok) {
    if (ok) engine::Log::Info("Login berhasil");
  });
}

bool GooglePlayServiceController::IsAuthenticated() { return Service().IsAuthenticated(); }

void GooglePlayServiceController::LoginGPGS(std::function<void(bool)> callback) {
  platform::GamesService& service = Service();
  if (service.IsAuthenticated()) return;
  if (!isActivated) {
    service.Activate();
    isActivated = true;
  }
  const engine::Ref<GooglePlayServiceController> self(this);
  // The caller's callback waits in a slot of the controller's, so that what goes to the
  // service and back is a slot's number (all slots taken: the callback itself goes).
  for (std::uint32_t slot = 0; slot < _signInCallbacks.size(); ++slot) {
    if (_signInCallbacks[slot].taken) continue;
    _signInCallbacks[slot].taken = true;
    _signInCallbacks[slot].callback = std::move(callback);
    service.Authenticate([self, slot](bool ok) {
      platform::MainThreadDispatcher::Instance().RunOnMainThread([self, slot, ok] {
        if (GooglePlayServiceController* controller = self.Get()) controller->TellSignIn(slot, ok);
      });
    });
    return;
  }
  service.Authenticate(OnMainThread(self, [then = std::move(callback)](bool ok) {
    if (then) then(ok);
  }));
}

void GooglePlayServiceController::TellSignIn(std::uint32_t slot, bool ok) {
  SignInCallback& waiting = _signInCallbacks[slot];
  const std::function<void(bool)> then = std::move(waiting.callback);
  waiting.callback = nullptr;
  waiting.taken = false;
  if (then) then(ok);
}

void GooglePlayServiceController::CheckAchievement() {
  const GameDataManager* data = GameDataManager::Instance;
  if (data == nullptr) {
    engine::Log::Warning("GooglePlayServiceController: no saved progress to read the served count");
    return;
  }
  const float served = data->_porridgeServe;
  for (std::size_t i = 0; i < kServedThresholds.size(); ++i) {
    if (served > static_cast<float>(kServedThresholds[i])) TriggerGPGS(_servedDishIds[i]);
  }
}

void GooglePlayServiceController::CheckEnding() { TriggerGPGS(_endingId); }

void GooglePlayServiceController::TriggerGPGS(const std::string& id) {
  platform::GamesService& service = Service();
  if (!service.IsAuthenticated()) return;
  service.ReportProgress(id, 100.0, {});
}

void GooglePlayServiceController::ShowGPGSAchievement() {
  if (IsAuthenticated()) {
    Service().ShowAchievementsUI();
    return;
  }
  LoginGPGS([](bool) { Service().ShowAchievementsUI(); });
}

void GooglePlayServiceController::SubmitLeaderboard() {
  if (!IsAuthenticated()) return;
  const GameContentManager* content = GameContentManager::Instance;
  if (content == nullptr || content->_achievementDataItems.empty()) {
    engine::Log::Warning("GooglePlayServiceController: no savings goal to report a score from");
    return;
  }
  const double progress = content->_achievementDataItems[0]._progress;
  // Nearest whole number, halves to even; a value without one (or past 64 bits) is no score.
  const double whole = std::nearbyint(progress);
  if (!std::isfinite(whole) || std::fabs(whole) >= 9.2e18) {
    engine::Log::Warning(
        "GooglePlayServiceController: the savings progress is not a score; "
        "nothing reported");
    return;
  }
  const engine::Ref<GooglePlayServiceController> self(this);
  Service().ReportScore(static_cast<std::int64_t>(whole), _leaderboardId,
                        OnMainThread(self, [self](bool ok) {
                          if (!ok) {
                            engine::Log::Info("Update Score Fail");
                            return;
                          }
                          engine::Log::Info("Update Score Success");
                          self->ShowLeaderboard();
                        }));
}

void GooglePlayServiceController::ShowLeaderboard() {
  Service().ShowLeaderboardUI({});
  Service().ShowLeaderboardUI(_leaderboardId);
}

void GooglePlayServiceController::Login() {
  platform::GamesService& service = Service();
  service.Activate();
  service.Authenticate(OnMainThread(this, [](bool ok) {
    if (ok) engine::Log::Info("Login Success");
  }));
}

void GooglePlayServiceController::LogOutGPGS(std::function<void(bool)> callback) {
  Service().SignOut();
  if (callback) callback(true);
}
