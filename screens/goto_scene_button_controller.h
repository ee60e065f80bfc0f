#pragma once

#include <string>

#include "engine/component.h"

// A button that would load another engine scene by name. The game runs in one scene, so a
// press only says so.
class GotoSceneButtonController : public engine::Component {
 public:
  std::string GotoSceneName;

  void OnButtonPressed();
};
