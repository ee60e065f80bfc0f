/*
 * Checks that the house-ad trigger calls its listeners in the order they were added and skips
 * those removed, by having each one append its letter to a shared string.
 */
#include "services/custom_event_controller.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A stand-in for the house-ad panel: notes each time it is shown.
struct Panel {
  std::string* shown = nullptr;
  char name = '?';
  void ShowAds() { shown->push_back(name); }
};

TEST(CustomEventController, RaisesOnlyToTheListenersAddedInTheirOrder) {
  std::string shown;
  Panel a{&shown, 'a'};
  Panel b{&shown, 'b'};

  CustomEventController::TriggerCustomAds();  // nobody listens: nothing happens
  EXPECT_EQ(CustomEventController::OnCustomAdsTriggerEvent.count(), 0u);

  CustomEventController::OnCustomAdsTriggerEvent.Add<&Panel::ShowAds>(&a);
  CustomEventController::OnCustomAdsTriggerEvent.Add<&Panel::ShowAds>(&b);
  CustomEventController::TriggerCustomAds();
  EXPECT_EQ(shown, "ab");

  CustomEventController::OnCustomAdsTriggerEvent.Remove<&Panel::ShowAds>(&a);
  CustomEventController::TriggerCustomAds();
  // Only b is left, so "ab" grows by one letter.
  EXPECT_EQ(shown, "abb");

  // The event is static and the panels are locals, so both must be removed before the test
  // returns.
  CustomEventController::OnCustomAdsTriggerEvent.Remove<&Panel::ShowAds>(&b);
  CustomEventController::TriggerCustomAds();
  EXPECT_EQ(shown, "abb");
}

}  // namespace
