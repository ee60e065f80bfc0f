#pragma once

#include <string>

#include "engine/canvas_group.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/text.h"
#include "platform/calendar.h"

struct MonthlyEventData;

// One medal row of the medal menu: the month, the event's name and its medal; a won
// medal is bright and ticked, and the current month's frame is bright.
class MonthlyEventItem : public engine::Component {
 public:
  platform::LocalDateTime eventDate;  // first day of the row's month
  bool isComplete = false;
  std::string Month;  // the English month name
  std::string Year;
  engine::Ref<engine::Text> tTextEvent;
  // The event's name; a translated view on its object keeps it in the chosen language.
  engine::Ref<engine::Text> tTextDesc;
  engine::Ref<engine::Image> medalImage;
  engine::Ref<engine::CanvasGroup> FrameCanvas;
  engine::Ref<engine::CanvasGroup> contentCanvas;
  engine::Ref<engine::GameObject> completeIcon;
  int point = 0;

  void SetUp(const MonthlyEventData& data);
};
