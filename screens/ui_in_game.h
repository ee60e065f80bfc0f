#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/single_instance.h"

// The in-stage HUD. Pause and resume set the screen state directly (no screen-change
// event), so no other panel reacts to them.
class UIInGame : public engine::Component {
 public:
  static inline engine::SingleInstance<UIInGame> Instance;

  // The pause panel (shown over the stage while paused).
  engine::Ref<engine::GameObject> _gamePause;
  // The stall's look and the HUD's frame per episode (index = episode).
  std::vector<engine::Ref<engine::GameObject>> _IngameSets;
  std::vector<engine::Ref<engine::GameObject>> _IngameFrameSets;

  void ButtonPause();
  void ButtonResume();
  // Shows the stall set and frame of episode `gamesetId` only.
  void SetupInGameSet(int gamesetId);

 protected:
  void Awake() override;
};
