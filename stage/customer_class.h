#pragma once

#include "core/game_enums.h"
#include "engine/animator.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/skeleton.h"
#include "engine/transform.h"
#include "stage/customer_type.h"

// One customer: walks to its counter slot, asks for an order, loses patience every
// frame, reacts to what is served, pays and leaves happy or leaves angry, and goes
// back to the pool at the end of its exit walk. Talks to the stage only through the
// event hub, filtering every customer event on its slot id.
class CustomerClass : public engine::Component {
 public:
  engine::Ref<engine::Skeleton> _skeletonAnim;
  engine::Ref<engine::Animator> _bodyAnim;
  engine::Ref<engine::Animator> _movementAnim;

  int _slotId = 0;
  float _cooldownMax = 10.0f;
  float _cooldown = 10.0f;
  bool _canForget = false;
  bool _forget = false;
  float _forgetTimeMax = 5.0f;
  float _forgetTime = 5.0f;
  float _rememberTime = 5.0f;
  float _rememberTimeMax = 5.0f;
  CUSTOMER_TYPE _customerType = CUSTOMER_TYPE::Pavok;
  engine::Transform* _mt = nullptr;
  CUSTOMER_STATE _state = CUSTOMER_STATE::ENTER_POSITION;
  float shortWait = 1.0f;
  bool _isKids = false;
  int _spawnPos = 0;
  int _moodIdleState = 0;

  void SetUp(int slot, int spawnPosId);
  void SetMove();
  void SetMoveToExit();
  // Re-raises the order request; kept for the scene but deliberately left unbound
  // (a second request would redraw a live order).
  void OrderFood();
  void OrderRecieve() {}
  void OnBalloHideAnimationComplete() {}

  bool coinCollected() const { return _coinCollected; }
  bool requestEnded() const { return _requestEnded; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnAnimationEvent(std::string_view handlerName) override;

 private:
  void OnPlayCustomerAnimation(int customerID, CUSTOMER_ANIMATION animType);
  void OnCustomerServedCorrect(int id);
  void OnCustomerCoinCollect(int id);
  void StopForgetting();
  void OnArrived();
  engine::Routine AngryFace();
  engine::Routine HappyFace();

  bool _coinCollected = false;
  // Set when the happy or angry face raised the end of the request: that happens
  // once per customer, so later patience changes never start a second end.
  bool _requestEnded = false;
  // The body animator's "mood" slot, found once for the animator it was found in.
  engine::ObjectId _moodAnimator;
  int _moodParam = -1;
};
