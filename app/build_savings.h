#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class UIAchievement;
class UIMenu;

namespace app {

struct StallScene;

// The savings board, one panel the router shows for either story episode.
void BuildSavings(engine::Scene& s, engine::GameObject* menus, StallScene& scene, UIMenu& menu,
                  UIAchievement& savings);
// The two episodes' ending panels, outside the router's groups (the savings screen shows them).
void BuildEndings(engine::Scene& s, engine::GameObject* menus, StallScene& scene,
                  UIAchievement& savings);

}  // namespace app
