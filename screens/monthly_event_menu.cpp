/*
 * Sorts the controller's months and turns them into rows taken from an object pool. Awake makes
 * the pool, and shortListEventData sorts the shared list in place, gives back the rows of an
 * earlier build and spawns one for each month near enough to show. UpdateMonthlyEventItem later
 * redraws rows through the references kept in listMonthlyEventItem, so it has nothing to do until
 * a build has run. The clock is read once per build and handed down, which keeps one sort from
 * mixing two months.
 */
#include "screens/monthly_event_menu.h"

#include <algorithm>
#include <string>

#include "core/object_pool.h"
#include "engine/log.h"
#include "platform/local_clock.h"
#include "screens/monthly_event_controller.h"
#include "screens/monthly_event_item.h"

namespace {

// The month's place on the calendar, in months.
int MonthIndex(const MonthlyEventData& data) {
  // Month counts from 0, so December 2024 gives 24299 and January 2025 gives 24300: neighbours
  // stay neighbours across the year's end.
  return data.Year * 12 + static_cast<int>(data.Month);
}

platform::YearMonth ClockMonth() {
  const platform::LocalDateTime now = platform::LocalClock::Now();
  return {now.year, now.month};
}

}  // namespace

int MonthlyEventMenu::MonthsBefore(const MonthlyEventData& data, platform::YearMonth now) {
  // The clock's month counts from 1 and the data's from 0, hence the + 1. December 2024 (11) seen
  // from February 2025 gives 12 + 2 - 12 = 2.
  return (now.year - data.Year) * 12 + now.month - (static_cast<int>(data.Month) + 1);
}

bool MonthlyEventMenu::ComesBefore(const MonthlyEventData& a, const MonthlyEventData& b,
                                   platform::YearMonth now) {
  // Groups: 0 open, 1 won before last month, 2 won from last month on.
  auto group = [now](const MonthlyEventData& d) {
    if (!d.isGoalComplete) return 0;
    // A won month of the current month or ahead has a difference of 0 or less, so it joins last
    // month's in group 2.
    return MonthsBefore(d, now) <= 1 ? 2 : 1;
  };
  const int ga = group(a);
  const int gb = group(b);
  if (ga != gb) return ga < gb;
  return ga == 2 ? MonthIndex(a) > MonthIndex(b) : MonthIndex(a) < MonthIndex(b);
}

void MonthlyEventMenu::Awake() {
  if (MonthlyEventItemPrefab != nullptr) ObjectPool::CreatePool(*MonthlyEventItemPrefab);
}

void MonthlyEventMenu::shortListEventData() {
  if (eventDataList == nullptr) {
    engine::Log::Warning("MonthlyEventMenu: no month list to show");
    return;
  }
  const platform::YearMonth now = ClockMonth();
  std::stable_sort(eventDataList->begin(), eventDataList->end(),
                   [now](const std::shared_ptr<MonthlyEventData>& a,
                         const std::shared_ptr<MonthlyEventData>& b) {
                     // Two empty entries compare as equal, which std::stable_sort needs for a
                     // consistent order.
                     if (!a || !b) return static_cast<bool>(a) && !b;  // empty entries last
                     return ComesBefore(*a, *b, now);
                   });
  sortedEventDataList = *eventDataList;

  engine::GameObject* container = MonthlyEventItemContainer.Get();
  if (container == nullptr || MonthlyEventItemPrefab == nullptr) {
    engine::Log::Warning("MonthlyEventMenu: no row template or container");
    return;
  }
  // The rows of an earlier build go back to the pool.
  engine::Transform& parent = container->transform();
  // Detaching the last child is what lowers childCount and ends the loop.
  while (parent.childCount() > 0) {
    engine::Transform* child = parent.GetChild(parent.childCount() - 1);
    child->SetParent(nullptr, false);
    ObjectPool::Recycle(&child->gameObject());
  }
  listMonthlyEventItem.clear();

  for (const auto& data : sortedEventDataList) {
    if (!data) continue;
    const int difference = MonthsBefore(*data, now);
    // In March, May has a difference of -2 and gets a row, while June has -3 and gets none.
    if (-difference >= 3) continue;  // three months ahead or more: not yet
    engine::Log::Info([&] { return "Monthly event row " + std::to_string(difference); });
    MonthlyEventItem* row = ObjectPool::Spawn(*MonthlyEventItemPrefab);
    if (row == nullptr) continue;
    engine::Transform& t = row->transform();
    t.SetParent(&parent, false);
    // A pooled row may still have the place and scale of its last use.
    t.SetLocalPosition(engine::Vector3{});
    t.SetLocalScale(engine::Vector3{1.0f, 1.0f, 1.0f});
    row->SetUp(*data);
    listMonthlyEventItem.emplace_back(row);
  }
}

void MonthlyEventMenu::UpdateMonthlyEventItem() {
  const MonthlyEventController* events = MonthlyEventController::Instance;
  const MonthlyEventData* month = events != nullptr ? events->currentMonthlyEventData : nullptr;
  if (month == nullptr) return;
  const std::string name = MonthlyEventController::MonthName(month->Month);
  const std::string year = std::to_string(month->Year);
  for (const auto& ref : listMonthlyEventItem) {
    MonthlyEventItem* row = ref.Get();
    // Rows are matched by their shown month name and year, so SetUp must leave both in the form
    // built above.
    if (row != nullptr && row->Month == name && row->Year == year) row->SetUp(*month);
  }
}
