#pragma once

#include "engine/template.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class StageButton;
class UIMenu;
class UIStageConfirm;
class UIStageSelect;

namespace app {

struct StallScene;

// The stage button's template. The scene keeps it for as long as it lives.
struct StageSelectTemplates {
  engine::Template<StageButton> stageButton;
};

// The stage path (the router's `_stageSelect`, under `menus`): the paged map whose page
// colours the map and the stall's sky, the path of stage buttons with the current one
// under a bobbing arrow, the gallery of facts and pictures, and the menu buttons.
void BuildStageSelection(engine::Scene& scene, engine::GameObject* menus, StallScene& stall,
                         UIMenu& menu, UIStageSelect& select);

// The stage confirm (the router's `_stageConfirm`, under `menus`): the stage's number, star
// targets, reward and the record's stars, with Start and Back.
void BuildStageConfirm(engine::Scene& scene, engine::GameObject* menus, StallScene& stall,
                       UIMenu& menu, UIStageConfirm& confirm);

// The popups these screens open (under `popups`): free diamonds for watching an ad, and the
// out-of-lives offer.
void BuildStageSelectPopups(engine::Scene& scene, engine::GameObject* popups, StallScene& stall,
                            UIMenu& menu);

}  // namespace app
