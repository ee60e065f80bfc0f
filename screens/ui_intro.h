#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

// A story panel: the intro, and by its other end handlers the ending and the second
// episode's intro. Its animator's last event (or the skip button) runs the end handler.
class UIIntro : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _skipButton;

  void EndIntroAnimation();
  void EndEndingAnimation();
  void EndIntroEpisode2Animation();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnAnimationEvent(std::string_view handlerName) override;
};
