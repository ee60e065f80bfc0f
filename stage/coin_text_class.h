#pragma once

#include <string>
#include <string_view>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

// The floating amount shown above the counter at a payout.
class CoinTextClass : public engine::Component {
 public:
  engine::Ref<engine::Text> _text;
  engine::Ref<engine::Animator> _anim;

  void SetUp(float value, bool isTips);
  void EndAnimation();

  // " + 1500", "TIPS + 250"; a value of 0 or less shows 10.
  static std::string FormatAmount(float value, bool isTips);

 protected:
  void OnAnimationEvent(std::string_view handlerName) override;
};
