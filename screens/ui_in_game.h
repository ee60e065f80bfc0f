#pragma once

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

  void ButtonPause();
  void ButtonResume();

 protected:
  void Awake() override;
};
