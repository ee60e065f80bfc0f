#pragma once

#include <string>

namespace engine {
class Engine;
class GameObject;
class Scene;
}  // namespace engine

class UIMenu;
class UISettings;

namespace app {

struct StallScene;

// Where the menu screens put things, in world units (the screen is 12.8 x 7.2, y up).
struct MenuLayout {
  static constexpr float kBarY = 3.2f;  // the coin bar's row
  static constexpr float kCoinPillX = 2.95f;
  static constexpr float kDiamondPillX = 5.3f;
  static constexpr float kCoinPillW = 2.5f;
  static constexpr float kDiamondPillW = 1.9f;
  static constexpr float kPillH = 0.56f;
};

// The screens: the always-active "Screens" object with the router (and the savings
// screen's refresh, the sound settings, the badges and the debug text beside it), the menu
// screens (title, language screen, story panels, quit dialog and the empty panels of
// screens still to come, with the shop's panel among them), the coin bar, the popups, and
// the start-up disclaimer. The router's object wakes after every panel and the disclaimer
// after the router, so every panel's components have woken before the router hides them.
void BuildScreens(engine::Engine& engine, StallScene& scene);

// The popups (build_popups.cpp), under `popups`, an always-active root that carries the
// extra-time price; fills the router's popup fields and the diamond counter, which stays
// at the height of the coin bar's `diamondPill`.
void BuildPopups(engine::Engine& engine, StallScene& scene, engine::GameObject* popups,
                 UIMenu& menu, engine::GameObject& diamondPill, const std::string& storeLink);

// One set of the sound and language settings on a card (build_screens.cpp): index 0 is the
// settings popup's set, 1 the language screen's.
void BuildSettingsSet(engine::Scene& scene, engine::GameObject* card, StallScene& stall,
                      UISettings& settings, int index);

}  // namespace app
