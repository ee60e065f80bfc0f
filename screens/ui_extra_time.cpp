#include "screens/ui_extra_time.h"

#include "core/event_manager.h"

UIExtraTime* UIExtraTime::Instance = nullptr;

UIExtraTime::UIExtraTime() { Instance = this; }

void UIExtraTime::OnEnable() {
  EventManager::onGameStartEvent.Add<&UIExtraTime::OnGameStart>(this);
}

void UIExtraTime::OnDisable() {
  EventManager::onGameStartEvent.Remove<&UIExtraTime::OnGameStart>(this);
}

UIExtraTime::~UIExtraTime() {
  if (Instance == this) Instance = nullptr;
}

// Every stage starts at the first price again.
void UIExtraTime::OnGameStart() { _diamondReq = kStartPrice; }
