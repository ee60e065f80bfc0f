#pragma once

#include "engine/component.h"

// The extra-time popup: holds the diamond price of the next extra-time purchase.
// The purchase itself (test, spend, doubling, added time) is the stage manager's.
class UIExtraTime : public engine::Component {
 public:
  static constexpr float kStartPrice = 5.0f;

  static UIExtraTime* Instance;

  UIExtraTime();
  ~UIExtraTime() override;

  float _diamondReq = kStartPrice;

  // A purchase was made: the next one costs twice as much.
  void DoubleDiamondCost() { _diamondReq *= 2.0f; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameStart();
};
