#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class UIMenu;

namespace app {

struct StallScene;

// The result (the router's `_gameResult`, under `menus`, over the stage view and the HUD):
// level, difficulty, stars, the reached value counted up on a bar, confetti after a win,
// the double-coin offer clear of Next, and the back and Next buttons.
void BuildResult(engine::Scene& scene, engine::GameObject* menus, StallScene& stall, UIMenu& menu);

// The review prompt (the router's `_review`, over the stage confirm), on the support
// component: Rate shows the stage selection and opens the store page, Feedback opens the
// feedback form and shows the next stage's confirm, Mail writes to the support address and
// shows the stage selection; Later goes on to the next stage's confirm.
void BuildReview(engine::Scene& scene, engine::GameObject* menus, StallScene& stall, UIMenu& menu);

}  // namespace app
