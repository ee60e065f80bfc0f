#pragma once

#include "engine/component.h"

// The free-diamond campaign's claim: 5000 diamonds, once per installation, while the
// device's clock is before May 2020.
class UIBonusDiamond : public engine::Component {
 public:
  static constexpr float kReward = 5000.0f;
  // The first month the campaign is over.
  static constexpr int kEndYear = 2020;
  static constexpr int kEndMonth = 5;

  void ButtonClaimFreeDiamond();
};
