#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/paged_scroll_view.h"
#include "engine/ref.h"
#include "engine/text.h"

class MonthlyEventItem;
class MonthlyEventMenu;

namespace app {

// How the monthly quest moves: scene content reading the game's state, never changing it.

// The quest bar's arrow, a child of the marker: when the marker jumps along the bar the
// arrow glides after it, and it bobs gently while it rests.
class ArrowGlide : public engine::Component {
 public:
  float _glideSeconds = 0.6f;
  float _bob = 0.05f;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  float _lastX = 0.0f;
  float _offset = 0.0f;
  float _time = 0.0f;
  // The last decay step left the offset as it was, with this k (as bits); only this look
  // changes the offset, and each change clears it.
  bool _settled = false;
  std::uint32_t _settledK = 0;
};

// The medal menu: opens on the page of the current month, tells the page, shows the page
// arrows while there is another page that way, and a note when this month has no event.
class MedalMenuLook : public engine::Component {
 public:
  engine::Ref<engine::PagedScrollView> _pages;
  engine::Ref<MonthlyEventMenu> _menu;
  engine::Ref<engine::Text> _pageText;
  engine::Ref<engine::GameObject> _previous;
  engine::Ref<engine::GameObject> _next;
  engine::Ref<engine::GameObject> _noEvent;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  int _shownPage = -1;
  int _shownCount = -1;
};

// A medal row of the current month wears the "this month" tag and a golden edge.
class MedalRowLook : public engine::Component {
 public:
  engine::Ref<MonthlyEventItem> _row;
  engine::Ref<engine::GameObject> _nowMarks;
  engine::Ref<engine::GameObject> _nowTag;

 protected:
  void LateUpdate() override;
};

}  // namespace app
