#pragma once

#include "engine/tween.h"

// Timing of the customer area that the scene sets (the builder in app/ and the
// tests both read it here, so the game and its tests agree).
namespace customer_timing {

// The order bubble's "Show" state draws the order this far in (its animation
// event "SetupRequestedItem"); the whole pop-in lasts kBubbleShowSeconds.
inline constexpr float kOrderDrawEventSeconds = 0.25f;
inline constexpr float kBubbleShowSeconds = 0.4f;
inline constexpr float kBubbleHideSeconds = 0.25f;

// In-stage icon particles reach their HUD target after this long.
inline constexpr float kIconTravelSeconds = 1.0f;

// Both customer walks (in and out) last 4 s on this one curve.
inline constexpr float kCustomerWalkSeconds = 4.0f;
inline constexpr engine::Ease kCustomerWalkEase = engine::Ease::OutQuad;

// The floating coin text rises and fades over this long, then removes itself.
inline constexpr float kCoinTextSeconds = 1.0f;

}  // namespace customer_timing
