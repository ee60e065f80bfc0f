#pragma once

#include "core/game_enums.h"
#include "engine/animator.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

// The title screen and its Play button. Play is locked for 2 s after the title starts,
// for 1 s after each change to the title it hears, and from a press until the game has
// moved on to the first episode's stages.
class UITitleScreen : public engine::Component {
 public:
  // Seconds from the press to the stage selection.
  static constexpr float kPlayDelay = 1.5f;
  static constexpr float kStartLock = 2.0f;
  static constexpr float kReturnLock = 1.0f;

  bool _isPlay = false;  // Play is locked
  engine::Ref<engine::Animator> _anim;

  // The Play button.
  void PlayGame();
  void ResetPlayButton();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void OnChangeGameScene(GAME_SCENE gameScene);
  void LockFor(float seconds);
  engine::Routine PerformPlay();
};
