#pragma once

#include "engine/component.h"

// The diamond-to-coin exchange popup: three packs, paid with diamonds, into the selected
// episode's wallet.
class UIShopIap : public engine::Component {
 public:
  struct Pack {
    float diamonds;  // asked for and spent
    float coins;     // added
    const char* rewardText;
  };
  static constexpr Pack kPacks[3] = {
      {100.0f, 100000.0f, "100,000"},
      {200.0f, 500000.0f, "500,000"},
      {500.0f, 2000000.0f, "2,000,000"},
  };

  void BuyCoin1();
  void BuyCoin2();
  void BuyCoin3();

 private:
  static void Buy(const Pack& pack);
};
