#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/template.h"
#include "platform/calendar.h"

struct MonthlyEventData;
class MonthlyEventItem;

// The medal menu: one row per month, from the oldest month still open to two months
// ahead, the won months after them.
class MonthlyEventMenu : public engine::Component {
 public:
  using EventList = std::vector<std::shared_ptr<MonthlyEventData>>;

  engine::Ref<engine::GameObject> MonthlyEventItemContainer;
  const engine::Template<MonthlyEventItem>* MonthlyEventItemPrefab = nullptr;
  std::vector<engine::Ref<MonthlyEventItem>> listMonthlyEventItem;
  // The controller's list itself (sorted in place), and a sorted copy.
  EventList* eventDataList = nullptr;
  EventList sortedEventDataList;

  // Sorts the controller's list and makes the rows (once a run, from the controller's start).
  void shortListEventData();
  // Draws the current month's rows again.
  void UpdateMonthlyEventItem();

  // The menu's order at the clock's month `now`: open months first, oldest first; then
  // won months before last month, oldest first; then won months from last month on,
  // newest first.
  static bool ComesBefore(const MonthlyEventData& a, const MonthlyEventData& b,
                          platform::YearMonth now);
  // Months from the data's month to `now` (negative for a month ahead).
  static int MonthsBefore(const MonthlyEventData& data, platform::YearMonth now);

 protected:
  void Awake() override;
};
