/*
 * Keeps the quest bar current during play. While enabled it listens for point signals and for the
 * game's start; both end in UpdateProgressUI, which draws through MonthlyQuest's static helpers
 * into this component's own widgets. Signals bring their own total, while the other redraws read
 * the month's pointCollected.
 */
#include "screens/monthly_quest_in_game_ui.h"

#include "core/event_manager.h"
#include "platform/signal_bus.h"
#include "screens/monthly_event_controller.h"
#include "screens/monthly_quest.h"

namespace {

const MonthlyEventData* CurrentMonth() {
  const MonthlyEventController* events = MonthlyEventController::Instance;
  return events != nullptr ? events->currentMonthlyEventData : nullptr;
}

}  // namespace

void MonthlyQuestInGameUI::OnEnable() {
  // Both subscriptions hold this object, so OnDisable has to remove the same two handlers.
  platform::SignalBus::Instance().Subscribe<&MonthlyQuestInGameUI::OnUpdateMonthlyQuestPoint>(this);
  EventManager::onGameStartEvent.Add<&MonthlyQuestInGameUI::OnGameStart>(this);
  // Points may have changed while the bar was disabled and not listening.
  ShowCurrentTotal();
}

void MonthlyQuestInGameUI::OnDisable() {
  platform::SignalBus::Instance().Unsubscribe<&MonthlyQuestInGameUI::OnUpdateMonthlyQuestPoint>(
      this);
  EventManager::onGameStartEvent.Remove<&MonthlyQuestInGameUI::OnGameStart>(this);
}

void MonthlyQuestInGameUI::OnUpdateMonthlyQuestPoint(const SignalUpdateMonthlyQuestPoint& signal) {
  UpdateProgressUI(signal.point, static_cast<float>(MonthlyEventController::kGoalPoint));
}

void MonthlyQuestInGameUI::OnGameStart() { ShowCurrentTotal(); }

void MonthlyQuestInGameUI::ShowCurrentTotal() {
  const MonthlyEventData* month = CurrentMonth();
  // The 0 for a missing month is not drawn: UpdateProgressUI finds no month either and returns
  // after switching to the no-event object.
  UpdateProgressUI(month != nullptr ? month->pointCollected : 0,
                   static_cast<float>(MonthlyEventController::kGoalPoint));
}

void MonthlyQuestInGameUI::UpdateProgressUI(int point, float goalPoint) {
  const MonthlyEventData* month = CurrentMonth();
  MonthlyQuest::ShowEvent(month != nullptr, _eventShown.Get(), _noEventShown.Get());
  if (month == nullptr) return;
  if (engine::Image* icon = eventIcon.Get()) icon->sprite = month->eventIcon;
  if (engine::Image* icon = eventIconCursor.Get()) icon->sprite = month->eventIcon;
  MonthlyQuest::DrawBar(point, goalPoint, tProgress.Get(), fillGoalProgress.Get(), minPos.Get(),
                        maxPos.Get(), CursorArrow.Get(), cprogress, posX);
}
