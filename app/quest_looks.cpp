/*
 * Polls the game's state after each update and brings the quest arrow, the medal menu and its rows
 * in line with it. IsCurrentMonth serves both the menu, to choose its opening page, and the rows,
 * to show their marks. What a look remembers between frames is reset in OnEnable, so a look shown
 * again starts from the present state.
 */
#include "app/quest_looks.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/ease.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "screens/monthly_event_controller.h"
#include "screens/monthly_event_item.h"
#include "screens/monthly_event_menu.h"

namespace app {

namespace {

// Takes null, and calls SetActive only on a change, so it can be asked every frame.
void Show(engine::GameObject* go, bool shown) {
  if (go != nullptr && go->activeSelf() != shown) go->SetActive(shown);
}

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// The event's Month counts from 0 and the row's from 1, so Month 0 matches a row's month 1. False
// without a controller or an event.
bool IsCurrentMonth(const MonthlyEventItem& row) {
  const MonthlyEventController* events = MonthlyEventController::Instance;
  const MonthlyEventData* month = events != nullptr ? events->currentMonthlyEventData : nullptr;
  return month != nullptr && row.eventDate.year == month->Year &&
         row.eventDate.month == static_cast<int>(month->Month) + 1;
}

}  // namespace

void ArrowGlide::OnEnable() {
  engine::Transform* parent = transform().parent();
  // Taking the marker's present place as the start means a move made while hidden is not glided.
  _lastX = parent != nullptr ? parent->position().x : 0.0f;
  _offset = 0.0f;
  _settled = false;
}

void ArrowGlide::LateUpdate() {
  const float dt = engine::Time::unscaledDeltaTime();
  _time += dt;
  engine::Transform* parent = transform().parent();
  if (parent != nullptr) {
    const float x = parent->position().x;
    const float step = x - _lastX;
    _lastX = x;
    // Stay where it was, then follow. A step of +0 (the marker at rest) leaves it as it is.
    if (Bits(step) != 0) {
      // If the marker moves right by 2, the offset drops by 2, which holds the arrow in place
      // under an unscaled parent until the decay below brings it back to 0.
      _offset -= step;
      _settled = false;
    }
  }
  if (_glideSeconds > 0.0f) {
    // With 0.6 seconds and a frame of 0.016, k is about 0.13, the share of the offset removed this
    // frame. The cap at 1 makes a long frame land on the marker, not beyond it.
    const float k = std::min(1.0f, dt * 5.0f / _glideSeconds);
    // The glide ends in the smallest floats, where a step no longer changes the offset and
    // each step is slow arithmetic: once a step has left the offset as it was, the same step
    // is not taken again until the offset or k changes.
    if (!(_settled && Bits(k) == _settledK)) {
      const std::uint32_t before = Bits(_offset);
      _offset -= _offset * k;
      _settled = Bits(_offset) == before;
      _settledK = Bits(k);
    }
  } else {
    _offset = 0.0f;
    _settled = false;
  }
  engine::Vector3 p = transform().localPosition();
  p.x = _offset;
  p.y = _bob * std::sin(_time * 4.0f);
  transform().SetLocalPosition(p);
}

void MedalMenuLook::OnEnable() {
  // No real page or count is -1, so the next LateUpdate writes the text again.
  _shownPage = -1;
  _shownCount = -1;
  engine::PagedScrollView* pages = _pages.Get();
  const MonthlyEventMenu* menu = _menu.Get();
  if (pages == nullptr || menu == nullptr) return;
  // Never below 1, as the row's index is divided by it: row 7 at 3 per page opens page 2, counted
  // from 0.
  const int per = pages->itemsPerPage > 0 ? pages->itemsPerPage : 1;
  for (std::size_t i = 0; i < menu->listMonthlyEventItem.size(); ++i) {
    const MonthlyEventItem* row = menu->listMonthlyEventItem[i].Get();
    if (row != nullptr && IsCurrentMonth(*row)) {
      pages->SetPage(static_cast<int>(i) / per, true);
      return;
    }
  }
}

void MedalMenuLook::LateUpdate() {
  const MonthlyEventController* events = MonthlyEventController::Instance;
  Show(_noEvent.Get(), events == nullptr || events->currentMonthlyEventData == nullptr);
  engine::PagedScrollView* pages = _pages.Get();
  if (pages == nullptr) return;
  const int page = pages->currentPage();
  const int count = pages->pageCount();
  Show(_previous.Get(), page > 0);
  Show(_next.Get(), page + 1 < count);
  engine::Text* text = _pageText.Get();
  if (text == nullptr || (page == _shownPage && count == _shownCount)) return;
  _shownPage = page;
  _shownCount = count;
  // Two ints take at most 11 characters each, so with the separator and the ending null 26 bytes
  // are enough.
  char line[32];
  const int n = std::snprintf(line, sizeof line, "%d / %d", page + 1, count);
  text->text.assign(line, static_cast<std::size_t>(n > 0 ? n : 0));
  Show(&text->gameObject(), count > 1);
}

void MedalRowLook::LateUpdate() {
  const MonthlyEventItem* row = _row.Get();
  const bool now = row != nullptr && IsCurrentMonth(*row);
  Show(_nowMarks.Get(), now);
  Show(_nowTag.Get(), now);
}

}  // namespace app
