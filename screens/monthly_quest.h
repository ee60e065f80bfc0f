#pragma once

#include <cstddef>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/text.h"
#include "engine/transform.h"
#include "platform/calendar.h"

// The quest panel outside play: the month's medal, its points along a bar with a marker,
// and how long the month has left. With no event this month it shows that instead.
class MonthlyQuest : public engine::Component {
 public:
  engine::Ref<engine::Text> tProgress;
  engine::Ref<engine::Image> fillGoalProgress;
  engine::Ref<engine::Image> eventIcon;
  engine::Ref<engine::Transform> minPos;
  engine::Ref<engine::Transform> maxPos;
  engine::Ref<engine::Transform> CursorArrow;
  engine::Ref<engine::Text> _tEventCountdown;
  float cprogress = 0.0f;
  float posX = 0.0f;
  // What shows while the month has an event (the bar, the medal, the countdown), and
  // what shows while it has none.
  engine::Ref<engine::GameObject> _eventShown;
  engine::Ref<engine::GameObject> _noEventShown;

  // Draws `point` of `goalPoint` for the current month, with a fresh countdown.
  void UpdateProgressUI(int point, float goalPoint);

  // "Event akan berakhir dalam D hari H:MM": whole days, hours and minutes from `now` to
  // midnight at the start of the next month, whatever the language.
  static std::string CountdownText(const platform::LocalDateTime& now);
  // The same into `out` (cut to size - 1 and ended with a 0); returns its length.
  static std::size_t CountdownText(const platform::LocalDateTime& now, char* out, std::size_t size);

  // The bar's reading shared with the in-play bar: fill point / goalPoint; "n/goal" with n
  // held to 0..300; the marker at that share of the way from minPos to maxPos (y of
  // minPos, its own z), remembered in cprogress and posX.
  static void DrawBar(int point, float goalPoint, engine::Text* progress, engine::Image* fill,
                      const engine::Transform* from, const engine::Transform* to,
                      engine::Transform* marker, float& cprogress, float& posX);
  // Shows `eventShown` and hides `noEventShown` when the month has an event, else the
  // reverse.
  static void ShowEvent(bool hasEvent, engine::GameObject* eventShown,
                        engine::GameObject* noEventShown);

 protected:
  void Start() override;

 private:
  // Into the label's own string: the panel redraws on every visit to the stage selection.
  void ShowCountdown();
};
