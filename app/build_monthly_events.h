#pragma once

#include "engine/template.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class MonthlyEventItem;
class UIMenu;

namespace app {

struct StallScene;

// The medal menu's grid, in world units (the screen is 12.8 x 7.2).
struct MedalMenuLayout {
  static constexpr int kColumns = 2;
  static constexpr int kRowsPerPage = 3;
  static constexpr float kRowW = 5.6f;
  static constexpr float kRowH = 1.45f;
  static constexpr float kGapX = 0.35f;
  static constexpr float kGapY = 0.25f;
  static constexpr float kTopRowY = 1.5f;
};

// The medal row template; the scene keeps it for as long as it lives.
struct MonthlyEventTemplates {
  engine::Template<MonthlyEventItem> medalRow;
};

// The monthly events: the always-active object with the controller, the quest panel and
// the medal menu (the months read from data/monthly_events.json); the quest widget on the
// stage selection, which opens the medal menu; the medal menu's panel (`menus` child) with
// its paged rows; and the quest bar on the HUD, at the event point's target.
void BuildMonthlyEvents(engine::Scene& scene, engine::GameObject* menus, StallScene& stall,
                        UIMenu& menu);

}  // namespace app
