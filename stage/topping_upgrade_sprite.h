#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

// A topping station's picture: topping station id k. At every stage start it shows the upgrade
// picture of the saved level (level index _id + 11e, set _id + 20e).
class ToppingUpgradeSprite : public engine::Component {
 public:
  int _id = 0;
  int _levelId = 0;
  int _curLevel = 0;
  engine::Ref<engine::Image> _image;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameStart();
};
