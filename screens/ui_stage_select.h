#pragma once

#include "engine/component.h"

// The stage selection screen. For now only what the shop and the savings screen read: how
// many times a stage button was set up as the current stage's button in this run.
class UIStageSelect : public engine::Component {
 public:
  // Not saved; starts at 0 each run.
  static inline int totalStageUnlocked = 0;
};
