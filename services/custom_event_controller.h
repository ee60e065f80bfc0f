#pragma once

#include "core/hub_event.h"

// The house-ad trigger. The screens that decide when the game's own promotion shows raise
// it; the house-ad panel listens while it is enabled. Static only: nothing is ever made.
// Adding and removing a listener are atomic (the hub's compare-and-swap list).
class CustomEventController {
 public:
  CustomEventController() = delete;

  using TriggerEvent = HubCallback<>;

  static inline HubEvent<> OnCustomAdsTriggerEvent;

  // Calls every listener in the order they were added; with none it does nothing.
  static void TriggerCustomAds();
};
