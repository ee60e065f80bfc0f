#pragma once

#include "engine/animator.h"
#include "engine/canvas_group.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/text.h"

class UIDialogManager;

namespace app {

// How the story dialog moves: scene content reading the game's state, never changing it.

// The dialog screen fades in when shown and out on "triggerFadeOut"; while it fades out it
// lets taps through to the screen below.
class DialogFadeLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::CanvasGroup> _group;

 protected:
  void LateUpdate() override;
};

// An avatar pops up while its animator plays "AvatarAppear".
class AvatarPopLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> _anim;

 protected:
  void LateUpdate() override;
};

// The "Next" prompt blinks while a tap will move on.
class PromptBlink : public engine::Component {
 public:
  engine::Ref<engine::Text> _prompt;
  engine::Ref<UIDialogManager> _dialogs;

 protected:
  void LateUpdate() override;

 private:
  float _time = 0.0f;
};

// A name tag shows only while it has a name to show (narration has none).
class NameTagLook : public engine::Component {
 public:
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::GameObject> _tag;

 protected:
  void LateUpdate() override;
};

}  // namespace app
