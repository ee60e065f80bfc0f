/*
 * Drives the look of screen widgets from game state. Most of the components recompute scale,
 * colour or position in LateUpdate from an animator, a clock or game data, so they hold little
 * state of their own. The diamond counter instead listens for an event while enabled and refills
 * its label when it fires.
 */
#include "app/screen_looks.h"

#include <algorithm>
#include <cmath>

#include "app/look_writes.h"
#include "core/event_manager.h"
#include "core/game_data_manager.h"
#include "core/number_format.h"
#include "engine/ease.h"
#include "engine/text.h"
#include "engine/time.h"
#include "screens/ui_extra_time.h"
#include "screens/ui_title_screen.h"
#include "services/ad_mob_controller.h"

namespace app {

namespace {

constexpr float kPi = 3.14159265f;

void ScaleTo(engine::Transform& t, float k) {
  SetLocalScaleIfChanged(t, engine::Vector3{k, k, 1.0f});
}

}  // namespace

// Starts from zero scale, so the object isn't seen at full size before the first LateUpdate.
void PopIn::OnEnable() {
  _time = 0.0f;
  ScaleTo(transform(), 0.0f);
}

// With an animator, only its Reveal state drives the growth and any other state shows full size.
// Without one, the component's own clock does.
void PopIn::LateUpdate() {
  float t = 1.0f;
  if (const engine::Animator* anim = _anim.Get()) {
    if (anim->IsInState("Reveal")) t = std::min(anim->normalizedTime(), 1.0f);
  } else {
    _time += engine::Time::unscaledDeltaTime();
    // A duration of zero or less shows full size at once and avoids the division.
    t = _seconds > 0.0f ? std::min(_time / _seconds, 1.0f) : 1.0f;
  }
  ScaleTo(transform(), engine::Evaluate(engine::Ease::OutBack, t));
}

// The press animation comes first, then the dimmed look once play has been chosen, then the idle
// pulse.
void PlayButtonLook::LateUpdate() {
  const UITitleScreen* title = _title.Get();
  const engine::Animator* anim = _anim.Get();
  float scale = 1.0f;
  float alpha = 1.0f;
  if (anim != nullptr && anim->IsInState("Play")) {
    // Pressed: squash, then spring up and settle.
    const float t = std::min(anim->normalizedTime(), 1.0f);
    // Both branches meet at 0.875: at t = 0.25 the squash gives 1 - 0.125, and the spring starts
    // from there and ends at 1.
    scale = t < 0.25f
                ? 1.0f - 0.5f * t
                : 0.875f + 0.125f * engine::Evaluate(engine::Ease::OutBack, (t - 0.25f) / 0.75f);
  } else if (title != nullptr && title->_isPlay) {
    alpha = 0.7f;
  } else {
    // Swings between 0.95 and 1.05, one pulse every 1.25 s.
    scale = 1.0f + 0.05f * std::sin(engine::Time::unscaledTime() * 2.0f * kPi * 0.8f);
  }
  ScaleTo(transform(), scale);
  if (engine::CanvasGroup* group = _group.Get()) group->alpha = alpha;
}

void DiamondPriceLook::LateUpdate() {
  engine::Image* face = _face.Get();
  if (face == nullptr) return;
  const UIExtraTime* extraTime = _extraTime.Get();
  // The popup's current price wins; _price serves when no popup is wired.
  const float price = extraTime != nullptr ? extraTime->_diamondReq : _price;
  const bool affordable = GameDataManager::GetTotalDiamondCollected() >= price;
  face->color = affordable ? engine::Color::white() : engine::Color{0.55f, 0.55f, 0.55f, 1.0f};
}

void StagePathLayout::LateUpdate() {
  engine::Transform& t = transform();
  std::size_t spot = 0;
  for (int i = 0; i < t.childCount(); ++i) {
    engine::Transform* child = t.GetChild(i);
    // A dying child uses up no spot: if the first of three is pending, the second takes spot 0.
    // Children beyond the last spot stay where they are.
    if (child->gameObject().destroyPending()) continue;
    if (spot >= _spots.size()) break;
    const engine::Vector2 at = _spots[spot++];
    SetLocalPositionIfChanged(*child, engine::Vector3{at.x, at.y, 0.0f});
  }
}

void BobbingLook::Start() { _rest = transform().localPosition(); }

void BobbingLook::LateUpdate() {
  const float phase = std::sin(engine::Time::unscaledTime() * 2.0f * kPi * _perSecond);
  // The sine is mapped to 0..1, so the object bobs between its rest height and _height above it,
  // never below.
  transform().SetLocalPosition(
      engine::Vector3{_rest.x, _rest.y + _height * (0.5f + 0.5f * phase), _rest.z});
}

void StageButtonLook::LateUpdate() {
  const engine::Button* button = _button.Get();
  auto* face = GetComponent<engine::Image>();
  if (button == nullptr || face == nullptr) return;
  face->color =
      button->interactable ? engine::Color::white() : engine::Color{0.82f, 0.8f, 0.76f, 0.85f};
}

void PressBounceLook::LateUpdate() {
  const engine::Animator* anim = _anim.Get();
  float scale = 1.0f;
  if (anim != nullptr && anim->IsInState("Play")) {
    const float t = std::min(anim->normalizedTime(), 1.0f);
    // Dips to 0.88 halfway through and is back at full size at the end.
    scale = 1.0f - 0.12f * std::sin(t * kPi);
  }
  ScaleTo(transform(), scale);
}

void RewardedAdReadyLook::LateUpdate() {
  engine::Image* face = _face.Get();
  if (face == nullptr) return;
  const AdMobController* ads = AdMobController::Instance;
  // With no ad controller the button greys out as if no ad were ready.
  const bool ready = ads != nullptr && ads->isRewardedAdsReady();
  face->color = ready ? engine::Color::white() : engine::Color{0.55f, 0.55f, 0.55f, 1.0f};
}

// Fills at once as well, because changes made while disabled were not heard.
void DiamondCounterFill::OnEnable() {
  EventManager::onUpdateTotalUIDiamondEvent.Add<&DiamondCounterFill::Fill>(this);
  Fill();
}

void DiamondCounterFill::OnDisable() {
  EventManager::onUpdateTotalUIDiamondEvent.Remove<&DiamondCounterFill::Fill>(this);
}

void DiamondCounterFill::Fill() {
  engine::Text* label = _amount.Get();
  if (label == nullptr) return;
  char text[64];
  // Formatted on the stack, then copied into the label's own string.
  label->text.assign(
      text, NumberFormat::N0(GameDataManager::GetTotalDiamondCollected(), text, sizeof text));
}

}  // namespace app
