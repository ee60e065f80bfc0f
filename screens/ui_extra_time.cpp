#include "screens/ui_extra_time.h"

#include "core/event_manager.h"

void UIExtraTime::Awake() { Instance.Register(this); }

void UIExtraTime::OnEnable() {
  EventManager::onGameStartEvent.Add<&UIExtraTime::OnGameStart>(this);
}

void UIExtraTime::OnDisable() {
  EventManager::onGameStartEvent.Remove<&UIExtraTime::OnGameStart>(this);
}

// Every stage starts at the first price again.
void UIExtraTime::OnGameStart() { _diamondReq = kStartPrice; }
