#pragma once

#include "engine/animator.h"
#include "engine/canvas_group.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "engine/ref.h"

namespace app {

// How the in-stage HUD moves: scene content, the way an animation clip would be. Each reads
// what it shows from the game's own state and never changes that state.

// The intro card: pops in when the animator enters "Intro", holds, and drops away at the
// end of it; invisible in every other state.
class IntroCardLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::CanvasGroup> _group;
  engine::Ref<engine::GameObject> _card;  // what scales (the icons it sends off do not)
  float _seconds = 2.0f;                  // the length of "Intro"

 protected:
  void LateUpdate() override;

 private:
  void Draw(const engine::Animator& anim, engine::CanvasGroup& group, engine::GameObject& card);
  [[gnu::noinline]] void LearnAndDraw(const engine::Animator& anim, engine::CanvasGroup& group,
                                      engine::GameObject& card);
  [[gnu::noinline]] void DrawIntro(const engine::Animator& anim, engine::CanvasGroup& group,
                                   engine::GameObject& card);

  engine::ObjectId _states;  // the animator whose "Intro" index is kept
  int _intro = -1;
};

// Shown only while the running stage has a time limit (the extra-time button).
class TimedStageOnly : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _target;

 protected:
  void LateUpdate() override;
};

// Shows `_target` exactly while `_other` is hidden (the card's "no penalty" note).
class ShownWhenOtherHidden : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _other;
  engine::Ref<engine::GameObject> _target;

 protected:
  void LateUpdate() override;
};

// A burst that plays each time its object is shown and puts itself away when done.
class BurstOnShow : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> _particles;

 protected:
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace app
