/*
 * Fills one medal row from a month's data and the local clock. Completion sets the brightness of
 * the content and the tick, while the clock alone sets the frame, so a row can be bright in one
 * and dim in the other. The values are read once per call, so later progress shows only after
 * another SetUp.
 */
#include "screens/monthly_event_item.h"

#include "core/text_localize_extension.h"
#include "core/view_localized_text.h"
#include "platform/local_clock.h"
#include "screens/monthly_event_controller.h"

void MonthlyEventItem::SetUp(const MonthlyEventData& data) {
  eventDate = platform::LocalDateTime{data.Year, static_cast<int>(data.Month) + 1, 1, 0, 0, 0};
  isComplete = data.isGoalComplete;
  // Hidden first, so a row that is set up again for an unfinished month loses its old tick.
  if (engine::GameObject* tick = completeIcon.Get()) tick->SetActive(false);
  Month = MonthlyEventController::MonthName(data.Month);
  Year = std::to_string(data.Year);

  if (engine::CanvasGroup* content = contentCanvas.Get()) content->alpha = isComplete ? 1.0f : 0.5f;
  if (isComplete) {
    if (engine::GameObject* tick = completeIcon.Get()) tick->SetActive(true);
  }
  const platform::LocalDateTime now = platform::LocalClock::Now();
  // The year counts too: in March 2027 the row for March 2026 keeps a dim frame.
  const bool current = now.year == data.Year && now.month == static_cast<int>(data.Month) + 1;
  if (engine::CanvasGroup* frame = FrameCanvas.Get()) frame->alpha = current ? 1.0f : 0.5f;

  if (engine::Image* medal = medalImage.Get()) medal->sprite = data.eventIcon;
  if (engine::Text* title = tTextEvent.Get()) title->text = Month + " " + Year;
  if (engine::Text* name = tTextDesc.Get()) {
    // The name is a term: shown in the chosen language, and again when it changes.
    if (auto* view = name->gameObject().GetComponent<View_LocalizedText>()) {
      view->UpdateText(data.EventName);
    } else {
      TextLocalizeExtension::Localize(*name, data.EventName);
    }
  }
}
