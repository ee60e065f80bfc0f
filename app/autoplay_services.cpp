// The autoplay player's answers to the services' panels and offers.
#include "app/autoplay_player.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "stage/stage_manager.h"

namespace app {

namespace {

bool Shown(const engine::GameObject* go) { return go != nullptr && go->activeInHierarchy(); }

// At its full size: a popup still popping in is waited for, as its button still moves.
bool Settled(const engine::GameObject* go) {
  if (!Shown(go)) return false;
  const engine::Vector3 scale = go->transform().lossyScale();
  return scale.x > 0.95f && scale.y > 0.95f;
}

}  // namespace

bool AutoplayPlayer::PlanServices(Gesture& out) {
  const engine::GameObject* panel = _houseAdPanel.Get();
  if (!Shown(panel)) {
    _houseAdSeen = false;
    return PlanExtraTime(out);
  }
  if (!_houseAdSeen) {
    // A person reads the panel before closing it.
    _houseAdSeen = true;
    _servicesWait = true;
    return false;
  }
  engine::Button* close = _houseAdClose.Get();
  if (close == nullptr || !close->gameObject().activeInHierarchy()) return false;
  Tap(&close->gameObject(), out);
  return true;
}

void AutoplayPlayer::OnEnable() {
  EventManager::onGameStartEvent.Add<&AutoplayPlayer::OnGameStart>(this);
  // A customer's id is a guid: room for one, so remembering an order takes none in a frame.
  for (std::string& seen : _orderSeenFor) seen.reserve(64);
}

void AutoplayPlayer::OnDisable() {
  EventManager::onGameStartEvent.Remove<&AutoplayPlayer::OnGameStart>(this);
}

void AutoplayPlayer::OnGameStart() {
  _extraTimeAsked = false;
  _extraTimeAdTapped = false;
  _leaving = false;
  _stageStartedAt = engine::Time::time();
  ++_stagesStarted;
  if (GameController::EpisodeSelectId == 2) _eventStageAt = _stagesStarted;
  if (_nextMedalVisit == 0) _nextMedalVisit = _medalMenuEvery;
}

bool AutoplayPlayer::PlanExtraTime(Gesture& out) {
  const StageManager* stage = StageManager::Instance;
  if (stage == nullptr || !stage->IsStageRunning()) return false;
  const ExtraTimeTargets& t = _extraTime;
  if (GameController::CurPopupDialog == POPUP_DIALOG::ADDTIME && Settled(t.panel.Get())) {
    // The ad's diamonds open the reward over the offer: taken, then back to the offer.
    if (Shown(t.rewardPanel.Get())) {
      if (!Settled(t.rewardOk.Get())) return false;
      Tap(t.rewardOk.Get(), out);
      return true;
    }
    if (!_extraTimeAdTapped && Shown(t.adButton.Get())) {
      _extraTimeAdTapped = true;
      Tap(t.adButton.Get(), out);
      return true;
    }
    return false;  // the offer is taken: the screens close it
  }
  if (_extraTimeAsked || GameController::CurScene != GAME_SCENE::INGAME ||
      GameController::CurPopupDialog != POPUP_DIALOG::NONE || !StageManager::GamePlayStart ||
      !Shown(t.openButton.Get()) ||
      engine::Time::time() - _stageStartedAt < _extraTimeAfterSeconds) {
    return false;
  }
  _extraTimeAsked = true;
  _extraTimeAdTapped = false;
  Tap(t.openButton.Get(), out);
  return true;
}

}  // namespace app
