#pragma once

#include "engine/component.h"
#include "engine/transform.h"

// A coin pickup: scatters from the counter, flies to the coin collector and adds
// its value to the stage's coins when it lands (1.6 s after it was spawned).
class CoinClass : public engine::Component {
 public:
  engine::Transform* _mt = nullptr;
  float _coinValue = 10.0f;

  void SetUp(float coinValue);
  void CollectCoinScatter();
  void CollectCoin();
  void OnScatterCoinComplete();
  void OnMoveToCollectComplete();
  void OnCollectCoinComplete();

 protected:
  void Awake() override;
};
