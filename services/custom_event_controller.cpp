/*
 * Raises the house-ad event, returning early when nobody is listening.
 */
#include "services/custom_event_controller.h"

void CustomEventController::TriggerCustomAds() {
  if (OnCustomAdsTriggerEvent.count() == 0) return;
  OnCustomAdsTriggerEvent.Raise();
}
