// The monthly event's lines: the month chosen at start, each point that lands with the
// month's new total, and the month's completion.
#include <cstdio>
#include <string>

#include "app/event_printer.h"
#include "app/report.h"
#include "engine/game_object.h"
#include "platform/local_clock.h"
#include "platform/signal_bus.h"
#include "screens/monthly_event_controller.h"

namespace app {

namespace {

// Holds a baseline between signals: the first one gives the opening line, and later ones are
// compared with what was already told, so a repeated total writes nothing.
class MonthlyEventLines : public EventLines {
 protected:
  void OnEnable() override {
    platform::SignalBus::Instance().Subscribe<&MonthlyEventLines::OnUpdate>(this);
  }
  void OnDisable() override {
    // Takes off the same method and object that OnEnable put on, so a disabled component gets no
    // more signals.
    platform::SignalBus::Instance().Unsubscribe<&MonthlyEventLines::OnUpdate>(this);
  }

 private:
  // Each change of the month's total is told by the controller as the new total.
  void OnUpdate(const SignalUpdateMonthlyQuestPoint& signal) {
    const MonthlyEventController* events = MonthlyEventController::Instance;
    const MonthlyEventData* month = events != nullptr ? events->currentMonthlyEventData : nullptr;
    EventPrinter* out = printer();
    if (!_told) {
      _told = true;
      _total = signal.point;
      // A month already complete at the first signal counts as told, so a start after the goal was
      // reached writes no month_complete line.
      _completeTold = month != nullptr && month->isGoalComplete;
      if (out != nullptr) {
        out->Begin("monthly_event");
        if (month != nullptr) {
          out->Append(",\"month\":\"%s\",\"year\":%d",
                      MonthlyEventController::MonthName(month->Month), month->Year);
        } else {
          // With no month to take the year from, the local clock gives it.
          out->Append(",\"month\":null,\"year\":%d", platform::LocalClock::Now().year);
        }
        out->Append(",\"points\":%d", signal.point);
        out->Finish();
      }
      char line[96] = "no monthly event this month";
      if (month != nullptr) {
        std::snprintf(line, sizeof line, "monthly event %s %d: %d points",
                      MonthlyEventController::MonthName(month->Month), month->Year, signal.point);
      }
      Report::Line(line);
      return;
    }
    // Only a rise is a landed point, and one signal may carry several: a total going from 12 to 15
    // writes point 3, total 15.
    if (signal.point > _total) {
      if (out != nullptr) {
        out->Begin("event_point");
        out->Append(",\"point\":%d,\"total\":%d", signal.point - _total, signal.point);
        out->Finish();
      }
      Report::Count("event points", signal.point - _total);
      _total = signal.point;
    }
    // Tested apart from the rise above, so a goal flagged complete while the total stands still is
    // told too. _completeTold is not lowered again, which keeps this to one line for the life of
    // the component.
    if (month != nullptr && month->isGoalComplete && !_completeTold) {
      _completeTold = true;
      if (out != nullptr) {
        out->Begin("month_complete");
        out->Append(",\"month\":\"%s\",\"year\":%d,\"points\":%d",
                    MonthlyEventController::MonthName(month->Month), month->Year, signal.point);
        out->Finish();
      }
      char line[64];
      std::snprintf(line, sizeof line, "monthly medal won: %s %d",
                    MonthlyEventController::MonthName(month->Month), month->Year);
      Report::Line(line);
    }
  }

  bool _told = false;
  bool _completeTold = false;
  int _total = 0;
};

}  // namespace

void AddMonthlyEventLines(engine::GameObject& printer) {
  printer.AddComponent<MonthlyEventLines>();
}

}  // namespace app
