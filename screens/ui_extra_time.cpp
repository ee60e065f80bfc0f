#include "screens/ui_extra_time.h"

#include <charconv>
#include <system_error>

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

void UIExtraTime::UpdateDiamondCost() {
  engine::Text* cost = _tCost.Get();
  if (cost == nullptr) return;
  // The number's general form: no group separator, no decimals for a whole number.
  char text[48] = "- ";
  const auto written = std::to_chars(text + 2, text + sizeof text, _diamondReq);
  if (written.ec != std::errc()) return;
  cost->text.assign(text, written.ptr);
}
