#pragma once

#include "engine/template.h"

namespace engine {
class Engine;
}  // namespace engine

class UpgradeItem;

namespace app {

struct StallScene;

// The shop screen's layout, in world units (the screen is 12.8 x 7.2).
struct ShopLayout {
  static constexpr float kTitleY = 3.15f;
  static constexpr float kTabY = 2.45f;
  static constexpr float kBoardTop = 2.12f;
  static constexpr float kBoardBottom = -3.6f;
  static constexpr int kColumns = 4;  // eleven ingredient rows fit in three lines of four
  static constexpr float kRowW = 3.0f;
  static constexpr float kRowH = 1.7f;
  static constexpr float kGap = 0.1f;
};

// The shop's templates; the scene keeps them for as long as it lives.
struct ShopTemplates {
  engine::Template<UpgradeItem> upgradeRow;
};

// The shop: its always-active object with the shop component, and the panel shown on the
// SHOP screen (title, back button, three tabs and their row containers), with the row
// template the shop builds its rows from.
void BuildShop(engine::Engine& engine, StallScene& scene);

}  // namespace app
