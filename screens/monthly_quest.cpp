/*
 * Draws the month's points and the time left, and holds the drawing code that the in-play bar
 * shares. UpdateProgressUI looks up the current month, switches between the event and no-event
 * objects, and goes on to countdown, icon and bar only when there is a month. The static methods
 * take all they need as arguments, so another component can pass its own widgets and its own
 * cprogress and posX.
 */
#include "screens/monthly_quest.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/local_clock.h"
#include "screens/monthly_event_controller.h"

namespace {

const MonthlyEventData* CurrentMonth() {
  const MonthlyEventController* events = MonthlyEventController::Instance;
  return events != nullptr ? events->currentMonthlyEventData : nullptr;
}

}  // namespace

std::string MonthlyQuest::CountdownText(const platform::LocalDateTime& now) {
  char text[96];
  return std::string(text, CountdownText(now, text, sizeof text));
}

std::size_t MonthlyQuest::CountdownText(const platform::LocalDateTime& now, char* out,
                                        std::size_t size) {
  // Without this, size - 1 below would wrap round and out[0] would lie outside the buffer.
  if (size == 0) return 0;
  const platform::LocalDateTime end = platform::Calendar::StartOfNextMonth(now);
  std::int64_t span = platform::Calendar::SecondsBetween(now, end);
  if (span < 0) span = 0;
  // Seconds left over are dropped: 93784 s is 1 day, 2 hours, 3 minutes and 4 seconds, and reads
  // "1 hari 2:03".
  const long long days = span / 86400;
  const long long hours = span % 86400 / 3600;
  const long long minutes = span % 3600 / 60;
  const int n = std::snprintf(out, size, "Event akan berakhir dalam %lld hari %lld:%02lld", days,
                              hours, minutes);
  if (n < 0) {
    out[0] = '\0';
    return 0;
  }
  // snprintf returns the length the full text would have had, which can exceed what was written
  // when the text is cut.
  return std::min(static_cast<std::size_t>(n), size - 1);
}

void MonthlyQuest::ShowCountdown() {
  if (engine::Text* countdown = _tEventCountdown.Get()) {
    char text[96];
    countdown->text.assign(text, CountdownText(platform::LocalClock::Now(), text, sizeof text));
  }
}

void MonthlyQuest::DrawBar(int point, float goalPoint, engine::Text* progress, engine::Image* fill,
                           const engine::Transform* from, const engine::Transform* to,
                           engine::Transform* marker, float& cprogress, float& posX) {
  // A goal of zero or less counts as reached: the bar fills and nothing is divided by zero.
  const float share = goalPoint > 0.0f ? static_cast<float>(point) / goalPoint : 1.0f;
  if (fill != nullptr) fill->fillAmount = std::clamp(share, 0.0f, 1.0f);
  if (progress != nullptr) {
    // Written in place: a point lands in play without making a new string.
    const int shown = std::clamp(point, 0, MonthlyEventController::kGoalPoint);
    // With 75 of 300 points the text is "75/300" and the share 0.25. The text's upper limit is
    // kGoalPoint whatever goalPoint is passed, while the bar's share follows goalPoint.
    char text[64];
    char* const last = text + sizeof text;
    char* at = std::to_chars(text, last, shown).ptr;
    *at++ = '/';
    at = std::to_chars(at, last, goalPoint).ptr;
    progress->text.assign(text, at);
  }
  cprogress = std::clamp(share, 0.0f, 1.0f);
  // With an end or the marker missing, posX keeps its last value though cprogress is already new.
  if (from == nullptr || to == nullptr || marker == nullptr) return;
  const engine::Vector3 a = from->position();
  const engine::Vector3 b = to->position();
  // From x = 2 to x = 10, a share of 0.25 puts the marker at 4.
  posX = a.x + (b.x - a.x) * cprogress;
  marker->SetPosition(engine::Vector3{posX, a.y, marker->position().z});
}

void MonthlyQuest::ShowEvent(bool hasEvent, engine::GameObject* eventShown,
                             engine::GameObject* noEventShown) {
  // SetActive is called only on a real change, so repeated redraws do not switch the objects
  // again.
  if (eventShown != nullptr && eventShown->activeSelf() != hasEvent)
    eventShown->SetActive(hasEvent);
  if (noEventShown != nullptr && noEventShown->activeSelf() == hasEvent) {
    noEventShown->SetActive(!hasEvent);
  }
}

void MonthlyQuest::Start() { ShowCountdown(); }

void MonthlyQuest::UpdateProgressUI(int point, float goalPoint) {
  const MonthlyEventData* month = CurrentMonth();
  ShowEvent(month != nullptr, _eventShown.Get(), _noEventShown.Get());
  if (month == nullptr) return;
  ShowCountdown();
  if (engine::Image* icon = eventIcon.Get()) icon->sprite = month->eventIcon;
  DrawBar(point, goalPoint, tProgress.Get(), fillGoalProgress.Get(), minPos.Get(), maxPos.Get(),
          CursorArrow.Get(), cprogress, posX);
}
