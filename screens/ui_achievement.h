#pragma once

#include "engine/component.h"

// The savings-goal screen. For now only what the router calls on entering it.
class UIAchievement : public engine::Component {
 public:
  // The screen refresh; nothing to refresh until the savings screen is built.
  void UpdateProgressBar(bool checkEnding);
};
