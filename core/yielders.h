#pragma once

#include "engine/routine.h"

// Shared wait objects, one per duration ever asked for, so timed routines don't make a new
// wait each time they pause:   co_await Yielders::Get(2.5f);
class Yielders {
 public:
  Yielders() = delete;

  // The game-time wait of exactly this many seconds; the reference stays valid for the
  // whole run.
  static const engine::WaitForSeconds& Get(float seconds);
};
