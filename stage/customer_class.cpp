/*
 * Drives one pooled customer from its entry point to the counter and out again. SetUp resets the
 * state and starts the walk in, OnArrived raises the order request, and Update drains _cooldown. A
 * customer ends in AngryFace when its patience reaches zero or in HappyFace when its coin is
 * collected; _requestEnded lets whichever starts first win. Both faces wait a moment before
 * SetMoveToExit walks the customer out and recycles it. The event handlers compare the id they get
 * with _slotId, so SetUp has to run before they can match.
 */
#include "stage/customer_class.h"

#include <cstddef>
#include <string>

#include "core/event_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/object_pool.h"
#include "core/scene_wiring.h"
#include "core/yielders.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "stage/customer_manager.h"
#include "stage/customer_scene_timing.h"
#include "stage/stage_manager.h"

namespace {

constexpr int kPatienceToolEntry = 4;

// Extra patience taken from the tool table. It is 0 when the content manager is absent or the
// table is too short to hold the entry.
float PatienceToolBonus() {
  const GameContentManager* content = GameContentManager::Instance;
  if (!content || content->_toolPrice.size() <= static_cast<std::size_t>(kPatienceToolEntry)) {
    return 0.0f;
  }
  return content->_toolPrice[kPatienceToolEntry];
}

void SetSkeletonFlip(engine::Skeleton* skeleton, float sign) {
  if (!SceneWiring::Wired(skeleton, "CustomerClass", "_skeletonAnim")) return;
  skeleton->initialFlipX = sign < 0.0f;
  engine::Transform& t = skeleton->transform();
  engine::Vector3 s = t.localScale();
  // Takes the size of x first and then applies the sign, so repeated calls on a reused object do
  // not toggle it: x = -1.5 becomes 1.5 for sign 1 and stays -1.5 for sign -1.
  s.x = sign * (s.x < 0.0f ? -s.x : s.x);
  t.SetLocalScale(s);
}

}  // namespace

void CustomerClass::Awake() { _mt = &transform(); }

void CustomerClass::OnEnable() {
  EventManager::onPlayCustomerAnimationEvent.Add<&CustomerClass::OnPlayCustomerAnimation>(this);
  EventManager::onCustomerServedCorrectEvent.Add<&CustomerClass::OnCustomerServedCorrect>(this);
  EventManager::onCustomerCoinCollectEvent.Add<&CustomerClass::OnCustomerCoinCollect>(this);
}

// Has to mirror OnEnable one for one. A handler left in the hub would still run on a disabled
// customer, whose old _slotId could match an event meant for the slot's next customer.
void CustomerClass::OnDisable() {
  EventManager::onPlayCustomerAnimationEvent.Remove<&CustomerClass::OnPlayCustomerAnimation>(this);
  EventManager::onCustomerServedCorrectEvent.Remove<&CustomerClass::OnCustomerServedCorrect>(this);
  EventManager::onCustomerCoinCollectEvent.Remove<&CustomerClass::OnCustomerCoinCollect>(this);
}

void CustomerClass::SetUp(int slot, int spawnPosId) {
  _spawnPos = spawnPosId;
  SetSkeletonFlip(_skeletonAnim.Get(), spawnPosId <= 0 ? -1.0f : 1.0f);

  CustomerManager* manager = CustomerManager::Instance;
  // The look is drawn before this slot's entry is overwritten, so it differs from the slot's
  // previous look as well as from those of the other two slots.
  const int look = manager ? manager->SetCustomerSkins() : 0;
  _customerType = static_cast<CUSTOMER_TYPE>(look);
  if (manager && slot >= 0 && slot < CustomerManager::kSlotCount) {
    manager->_customerSkinsOnPlace[static_cast<std::size_t>(slot)] = look;
  }

  // A pooled object still carries the state of its last use. If _requestEnded stayed true, both
  // faces would return at once and neither would start the exit walk.
  _coinCollected = false;
  _requestEnded = false;
  _forget = false;
  _forgetTime = _forgetTimeMax;
  _rememberTime = _rememberTimeMax;
  _canForget = _customerType == CUSTOMER_TYPE::Parkir;

  _isKids = _customerType == CUSTOMER_TYPE::Emak || _customerType == CUSTOMER_TYPE::EmakC ||
            _customerType == CUSTOMER_TYPE::Karyawan;
  _moodIdleState = 0;
  if (engine::Animator* body = _bodyAnim.Get()) {
    body->SetBool("IsKid", _isKids);
    body->SetInteger("mood", 0);
  }
  if (engine::Skeleton* skeleton = _skeletonAnim.Get()) {
    // A customer taken again from the pool often keeps its look: nothing to change then.
    const std::string_view skin = CustomerTypeName(look);
    if (skeleton->skin() != skin) skeleton->SetSkin(std::string(skin));
  }
  if (engine::Animator* body = _bodyAnim.Get()) body->SetTrigger("IsIdle");

  const bool shortPatience =
      _customerType == CUSTOMER_TYPE::Mbamba || _customerType == CUSTOMER_TYPE::Parkir;
  // The draw runs from 24 up to 44 or 64 and the bonus is added on top: a draw of 30 with a bonus
  // of 5 gives 35.
  const float patience =
      engine::Random::Range(24.0f, shortPatience ? 44.0f : 64.0f) + PatienceToolBonus();
  _cooldownMax = patience;
  _cooldown = patience;

  _slotId = slot;

  const StageManager* stage = StageManager::Instance;
  if (stage && stage->_curStage <= 2) {
    // The first stages are for learning: nobody runs out of patience there.
    _cooldownMax += 3600.0f;
    // Both values grow together, so the customer still starts at full patience. 40 becomes 3640,
    // and mood 1 then holds until 2912 is left, which is 728 s later.
    _cooldown += 3600.0f;
  }

  // Comes last because it finds the stand spot through _slotId and, when there is none, raises the
  // order request before SetUp returns.
  SetMove();
}

void CustomerClass::SetMove() {
  _state = CUSTOMER_STATE::ENTER_POSITION;
  if (engine::Animator* walk = _movementAnim.Get()) walk->SetTrigger("IsWalk");

  const CustomerManager* manager = CustomerManager::Instance;
  engine::Transform* spot =
      manager && _slotId >= 0 && _slotId < CustomerManager::kSlotCount
          ? manager->_customerSlotPosition[static_cast<std::size_t>(_slotId)].Get()
          : nullptr;
  // With no spot to walk to, the customer counts as arrived where it is; otherwise it would stay
  // in ENTER_POSITION and its order would not be requested.
  if (!spot) {
    engine::Log::Error("CustomerClass: no stand spot for slot " + std::to_string(_slotId));
    OnArrived();
    return;
  }
  engine::DOMove(*_mt, spot->position(), customer_timing::kCustomerWalkSeconds)
      .SetEase(customer_timing::kCustomerWalkEase)
      .OnComplete([this] { OnArrived(); });
}

void CustomerClass::OnArrived() {
  // Set before the request goes out, so listeners already see a customer that can be served:
  // CustomerSlot::OnDrop takes items only in WAITING_ORDER.
  _state = CUSTOMER_STATE::WAITING_ORDER;
  if (engine::Animator* walk = _movementAnim.Get()) walk->SetTrigger("IsIdle");
  EventManager::CustomerRequestMethod(_slotId);
}

void CustomerClass::SetMoveToExit() {
  _state = CUSTOMER_STATE::EXIT_POSITION;
  if (engine::Animator* walk = _movementAnim.Get()) walk->SetTrigger("IsWalk");

  const CustomerManager* manager = CustomerManager::Instance;
  // With no way out the customer is recycled on the spot, so it is not left standing at the
  // counter.
  if (!manager || manager->_customerSpawnPosition.empty()) {
    ObjectPool::Recycle(this);
    return;
  }
  const int exitId =
      engine::Random::Range(0, static_cast<int>(manager->_customerSpawnPosition.size()));
  engine::Transform* exit = manager->_customerSpawnPosition[static_cast<std::size_t>(exitId)].Get();
  if (exitId == _spawnPos) {
    // Going back the way it came: face the other way.
    if (engine::Skeleton* skeleton = _skeletonAnim.Get()) {
      // Toggles the sign chosen in SetUp: in through point 0 with x = -1, out through point 0 with
      // x = 1. The next SetUp sets the sign afresh, so toggles do not add up over reuses.
      engine::Vector3 s = skeleton->transform().localScale();
      s.x = -s.x;
      skeleton->transform().SetLocalScale(s);
    }
  }
  if (!exit) {
    ObjectPool::Recycle(this);
    return;
  }
  engine::DOMove(*_mt, exit->position(), customer_timing::kCustomerWalkSeconds)
      .SetEase(customer_timing::kCustomerWalkEase)
      .OnComplete([this] { ObjectPool::Recycle(this); });
}

void CustomerClass::OrderFood() { EventManager::CustomerRequestMethod(_slotId); }

void CustomerClass::OnAnimationEvent(std::string_view handlerName) {
  if (handlerName == "OrderRecieve") {
    OrderRecieve();
  } else if (handlerName == "OnBalloHideAnimationComplete") {
    OnBalloHideAnimationComplete();
  }
}

void CustomerClass::Update() {
  if (GameController::CurScene != GAME_SCENE::INGAME || GameController::_isTutorialMode) return;

  // The frame's time is read only by a customer that waits or forgets: most frames, neither.
  if (_cooldown > 0.0f && !_coinCollected && !_requestEnded) {
    // Patience runs from SetUp on, not from arrival: a total of 24 is down to about 20 after the 4
    // s walk in.
    _cooldown -= engine::Time::deltaTime();
    if (_cooldown <= 0.0f) StartCoroutine(AngryFace());
    EventManager::UpdateCustomerWaitingUIMethod(_slotId, _cooldown, _cooldownMax);
    int mood = 0;
    // The limits are shares of the full patience. With a maximum of 50, more than 40 left gives
    // mood 1, less than 10 gives mood 2, and the range between gives 0.
    if (_cooldown <= 0.2f * _cooldownMax) {
      mood = 2;
    } else if (_cooldown >= 0.8f * _cooldownMax) {
      mood = 1;
    }
    _moodIdleState = mood;
    if (engine::Animator* body = _bodyAnim.Get()) {
      // Set every frame, changed a few times a stage: only a change is written.
      if (!(body->objectId() == _moodAnimator) || _moodParam < 0) {
        // The index belongs to one animator, so it is looked up again when the object changes.
        // While the lookup yields a negative index, the value is written by name instead.
        _moodAnimator = body->objectId();
        _moodParam = body->IntegerIndex("mood");
      }
      if (_moodParam < 0 || body->GetInteger(_moodParam) != mood) body->SetInteger("mood", mood);
    }
  }

  // Two timers take turns, each refilled when the other phase begins. With 5 s for both, the
  // customer forgets after 5 s (event true), remembers after 10 s (event false), and so on until
  // StopForgetting clears _canForget.
  if (_canForget) {
    const float dt = engine::Time::deltaTime();
    if (_forget) {
      _forgetTime -= dt;
      if (_forgetTime <= 0.0f) {
        _forget = false;
        _rememberTime = _rememberTimeMax;
        EventManager::CustomerForgetMethod(_slotId, false);
      }
    } else {
      _rememberTime -= dt;
      if (_rememberTime <= 0.0f) {
        _forgetTime = _forgetTimeMax;
        _forget = true;
        EventManager::CustomerForgetMethod(_slotId, true);
      }
    }
  }
}

void CustomerClass::StopForgetting() {
  _canForget = false;
  _forgetTime = _forgetTimeMax;
  _rememberTime = _rememberTimeMax;
}

void CustomerClass::OnPlayCustomerAnimation(int customerID, CUSTOMER_ANIMATION animType) {
  if (customerID != _slotId) return;
  engine::Animator* body = _bodyAnim.Get();
  switch (animType) {
    case CUSTOMER_ANIMATION::HAPPY:
      // Gives back a fifth of the full patience without a cap: at 50 of 60 it rises to 62, so
      // _cooldown can exceed _cooldownMax.
      _cooldown += 0.2f * _cooldownMax;
      if (body) body->SetTrigger("IsHappy");
      break;
    case CUSTOMER_ANIMATION::ANGRY:
      if (body) body->SetTrigger("IsAngry");
      break;
    case CUSTOMER_ANIMATION::ANGRY_ONCE:
      if (body) body->SetTrigger("IsAngryOnce");
      break;
    case CUSTOMER_ANIMATION::IDLE:
      break;
  }
}

void CustomerClass::OnCustomerServedCorrect(int id) {
  if (id != _slotId) return;
  EventManager::CustomerPayMethod(id);
  // Leaving WAITING_ORDER stops further drops on this customer. Its patience keeps running until
  // the coin is collected, so a coin left lying too long still ends in AngryFace.
  _state = CUSTOMER_STATE::HAPPY;
  if (engine::Animator* body = _bodyAnim.Get()) body->SetTrigger("IsHappy");
  StopForgetting();
}

void CustomerClass::OnCustomerCoinCollect(int id) {
  if (id != _slotId) return;
  // Stops the patience countdown in Update, so the time HappyFace waits cannot run it out.
  _coinCollected = true;
  StartCoroutine(HappyFace());
  StopForgetting();
}

engine::Routine CustomerClass::AngryFace() {
  if (_requestEnded) co_return;
  // Set before the event and the wait, so a HappyFace started during either returns at once.
  _requestEnded = true;
  // An angry customer has nothing left to remember.
  StopForgetting();
  _state = CUSTOMER_STATE::ANGRY;
  if (engine::Animator* body = _bodyAnim.Get()) body->SetTrigger("IsAngry");
  // On ANGRY the slot drops the unpaid earnings and starts freeing itself; the customer's own walk
  // out begins only after the wait below.
  EventManager::CustomerEndRequestMethod(_slotId, CUSTOMER_STATE::ANGRY);
  co_await Yielders::Get(1.0f);
  SetMoveToExit();
}

engine::Routine CustomerClass::HappyFace() {
  if (_requestEnded) co_return;
  _requestEnded = true;
  _state = CUSTOMER_STATE::HAPPY;
  if (engine::Animator* body = _bodyAnim.Get()) body->SetTrigger("IsHappy");
  EventManager::CustomerEndRequestMethod(_slotId, CUSTOMER_STATE::HAPPY);
  // The wait keeps the customer in place for its happy reaction before the walk trigger replaces
  // it.
  co_await Yielders::Get(shortWait);
  SetMoveToExit();
}
