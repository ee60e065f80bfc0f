#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/single_instance.h"
#include "engine/text.h"

// The extra-time popup: holds the diamond price of the next extra-time purchase.
// The purchase itself (test, spend, doubling, added time) is the stage manager's.
class UIExtraTime : public engine::Component {
 public:
  static constexpr float kStartPrice = 5.0f;

  static inline engine::SingleInstance<UIExtraTime> Instance;

  float _diamondReq = kStartPrice;
  engine::Ref<engine::Text> _tCost;

  // Writes the price as "- " and the number in its plain form ("- 5", "- 20").
  void UpdateDiamondCost();

  // A purchase was made: the next one costs twice as much.
  void DoubleDiamondCost() { _diamondReq *= 2.0f; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameStart();
};
