#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

// A drink station's picture: drink index d. At every stage start it shows the upgrade picture of
// the saved level (level index _id + 3e, set _id + 10e).
class DrinkUpgradeSprite : public engine::Component {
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
