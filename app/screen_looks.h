#pragma once

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/canvas_group.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/ref.h"

class UIExtraTime;

namespace engine {
class Text;
}  // namespace engine
class UITitleScreen;

namespace app {

// How the menu screens move: scene content, the way an animation clip would be. Each reads
// what it shows from the game's own state and never changes that state.

// A popup's card popping in each time its panel is shown. It runs on real time, so the quit
// dialog pops in while the game stands still; with an animator, the card follows its
// "Reveal" state instead (the reward popup replays it on every show).
class PopIn : public engine::Component {
 public:
  float _seconds = 0.28f;
  engine::Ref<engine::Animator> _anim;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  float _time = 0.0f;
};

// The title's Play button: still and faded while Play is locked, a slow pulse once it is
// free, a bounce while the animator plays "Play".
class PlayButtonLook : public engine::Component {
 public:
  engine::Ref<UITitleScreen> _title;
  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::CanvasGroup> _group;

 protected:
  void LateUpdate() override;
};

// A diamond-priced button greys out while the diamond total can't pay for it.
class DiamondPriceLook : public engine::Component {
 public:
  engine::Ref<engine::Image> _face;
  float _price = 0.0f;
  // The extra-time popup, whose price changes; when set, its price is read instead.
  engine::Ref<UIExtraTime> _extraTime;

 protected:
  void LateUpdate() override;
};

// The stage path's buttons, placed along the path's spots in child order (buttons on
// their way out at the end of the frame are skipped).
class StagePathLayout : public engine::Component {
 public:
  std::vector<engine::Vector2> _spots;

 protected:
  void LateUpdate() override;
};

// Bobs up and down over where the scene put it (the arrow over the current stage).
class BobbingLook : public engine::Component {
 public:
  float _height = 0.09f;
  float _perSecond = 1.6f;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Vector3 _rest{};
};

// A stage button that can't be pressed (any but the current one) is drawn a little faded.
class StageButtonLook : public engine::Component {
 public:
  engine::Ref<engine::Button> _button;

 protected:
  void LateUpdate() override;
};

// A button that dips while its animator plays "Play" (the confirm's Start).
class PressBounceLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> _anim;

 protected:
  void LateUpdate() override;
};

// A rewarded-ad button greys out while no ad is ready to be shown.
class RewardedAdReadyLook : public engine::Component {
 public:
  engine::Ref<engine::Image> _face;

 protected:
  void LateUpdate() override;
};

// The diamond counter shown with the extra-time popup: the current total whenever it is
// shown and at every diamond change while it is (the coin bar that also fills it is hidden
// in play).
class DiamondCounterFill : public engine::Component {
 public:
  engine::Ref<engine::Text> _amount;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fill();
};

}  // namespace app
