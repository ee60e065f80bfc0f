#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class UIEpisodeSelection;
class UIMenu;

namespace app {

struct StallScene;

// The episode list's panel with its cards (the component sits on the always-active
// "Screens" object).
void BuildEpisodeSelection(engine::Scene& s, engine::GameObject* menus, StallScene& scene,
                           UIMenu& menu, UIEpisodeSelection& selection);
// The offer to open a locked episode, among the popups.
void BuildUnlockOffer(engine::Scene& s, engine::GameObject* popups, StallScene& scene,
                      UIMenu& menu);

}  // namespace app
