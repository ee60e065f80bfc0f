#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/text.h"
#include "engine/transform.h"

struct SignalUpdateMonthlyQuestPoint;

// The quest bar in play, beside the event point's target: it fills as the points land.
class MonthlyQuestInGameUI : public engine::Component {
 public:
  engine::Ref<engine::Text> tProgress;
  engine::Ref<engine::Image> fillGoalProgress;
  engine::Ref<engine::Image> eventIcon;
  engine::Ref<engine::Image> eventIconCursor;
  engine::Ref<engine::Transform> minPos;
  engine::Ref<engine::Transform> maxPos;
  engine::Ref<engine::Transform> CursorArrow;
  float cprogress = 0.0f;
  float posX = 0.0f;
  // The bar, and what shows instead while the month has no event.
  engine::Ref<engine::GameObject> _eventShown;
  engine::Ref<engine::GameObject> _noEventShown;

  void UpdateProgressUI(int point, float goalPoint);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnUpdateMonthlyQuestPoint(const SignalUpdateMonthlyQuestPoint& signal);
  // The bar shows the month's total at each stage start: it is not on when the month's
  // total is first told.
  void OnGameStart();
  void ShowCurrentTotal();
};
