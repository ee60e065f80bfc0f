#pragma once

#include "engine/component.h"

// On the achievements button: shows itself at start and opens the service's achievements.
class Button_GPGAchievements : public engine::Component {
 public:
  // The button's handler.
  void ShowAchievement();

 protected:
  void Start() override;
};
