/*
 * Shows the tutorial steps with a moving hand and limits which stations take touches. Each
 * SetTutoria_ method passes its places, picture and actions to Step, which stops the old gesture,
 * sets the touches and starts a tap or a drag. A drag loops through DragRoutine, OnEndDrag,
 * DropRoutine and StartDragGesture until StopHand breaks it. _tutorialWait is raised by each step
 * and lowered by StartTutorial, NextTutorial or EndTutorial.
 */
#include "screens/ui_tutorial.h"

#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/yielders.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "screens/tutorial_hand.h"
#include "stage/customer_manager.h"

namespace {

void SetTouches(const engine::Ref<engine::Image>& station, bool accept) {
  if (engine::Image* image = station.Get()) image->raycastTarget = accept;
}

engine::Transform* PlaceOf(const engine::Ref<engine::Image>& station) {
  engine::Image* image = station.Get();
  return image != nullptr ? &image->transform() : nullptr;
}

}  // namespace

void UITutorial::Awake() {
  _tutorialWait = true;
  // Kept for the gestures; without a hand it stays unset and they skip the moves.
  if (TutorialHand* hand = _tutorialHand.Get()) _mt = &hand->transform();
  ShowHand(false);
  if (engine::GameObject* blocker = _tutorialBlocker.Get()) blocker->SetActive(false);
}

void UITutorial::OnEnable() {
  EventManager::onGameStartEvent.Add<&UITutorial::OnGameStart>(this);
  EventManager::onUpdateActionEvent.Add<&UITutorial::OnUpdateAction>(this);
}

void UITutorial::OnDisable() {
  EventManager::onGameStartEvent.Remove<&UITutorial::OnGameStart>(this);
  EventManager::onUpdateActionEvent.Remove<&UITutorial::OnUpdateAction>(this);
}

void UITutorial::ShowHand(bool shown) {
  TutorialHand* hand = _tutorialHand.Get();
  // Switches only on a real change, so steps in a row do not activate the hand again.
  if (hand != nullptr && hand->gameObject().activeSelf() != shown) {
    hand->gameObject().SetActive(shown);
  }
}

void UITutorial::SetAllTouches(bool accept) {
  for (const auto* station : {&_foodContainer, &_kuahKaldu, &_kecap, &_ayam, &_trashBin}) {
    SetTouches(*station, accept);
  }
}

void UITutorial::StopHand() {
  // The move under way and the loop it belongs to: else two loops would move one hand.
  if (engine::Transform* hand = _mt.Get()) engine::DOKill(*hand);
  StopCoroutine(_gesture);
  _gesture = engine::RoutineHandle{};
}

// Undoes what a tutorial step may have left behind: the hand is hidden, all five stations take
// touches and the mode flag is off.
void UITutorial::OnGameStart() {
  StopHand();
  ShowHand(false);
  if (engine::GameObject* pack = _styrofoam.Get()) pack->SetActive(true);
  SetAllTouches(true);
  GameController::_isTutorialMode = false;
}

void UITutorial::OnUpdateAction(ACTION_TYPE action) {
  (void)action;  // heard, never acted on: what a step waits for is the scene's to decide
}

void UITutorial::Step(const char* name, Touches touches, ACTION_TYPE start, ACTION_TYPE stop,
                      const std::string* picture, engine::Transform* from, engine::Transform* to) {
  StopHand();
  // keepOthers turns the pot on and leaves the other three as they are; otherwise all four are set
  // from the flags. A step does not touch the trash bin, which keeps what SetAllTouches gave it.
  if (touches.keepOthers) {
    SetTouches(_foodContainer, true);
  } else {
    SetTouches(_foodContainer, touches.pot);
    SetTouches(_kuahKaldu, touches.broth);
    SetTouches(_kecap, touches.sauce);
    SetTouches(_ayam, touches.chicken);
  }
  ShowHand(true);
  _startAction = start;
  _stopAction = stop;
  if (TutorialHand* hand = _tutorialHand.Get()) {
    if (picture != nullptr) {
      hand->SetImage(*picture);
    } else {
      hand->RemoveImage();
    }
  }
  _startDragPos = from;
  _endDragPos = to;
  // Only the pointer is kept, so name must outlive the step; the callers pass string literals.
  _currentStep = name;
  // Tested before the comparison, since two missing places are equal and would otherwise count as
  // a tap.
  if (from == nullptr || to == nullptr) {
    engine::Log::Warning(std::string("UITutorial: ") + name + " has no place to show");
  } else if (to == from) {
    StartTapGesture(from);
  } else {
    StartDragGesture(from, to);
  }
  _tutorialWait = true;
}

void UITutorial::SetTutoria_DragPulzen() {
  Step("SetTutoria_DragPulzen", {true, false, false, false, true}, ACTION_TYPE::BASE_FOOD_READY,
       ACTION_TYPE::BASE_FOOD_READY, &_sendokPulzen, PlaceOf(_foodContainer), _mangkok.Get());
}

void UITutorial::SetTutoria_DragKuah() {
  Step("SetTutoria_DragKuah", {false, true, false, false, false}, ACTION_TYPE::BASE_FOOD_READY,
       ACTION_TYPE::TOPPING_READY, &_kuahKalduImage, PlaceOf(_kuahKaldu), _mangkok.Get());
}

void UITutorial::SetTutoria_DragKecap() {
  Step("SetTutoria_DragKecap", {false, false, true, false, false}, ACTION_TYPE::BASE_FOOD_READY,
       ACTION_TYPE::TOPPING_READY, &_BotolKecapImage, PlaceOf(_kecap), _mangkok.Get());
}

void UITutorial::SetTutoria_DragAyam() {
  Step("SetTutoria_DragAyam", {false, false, false, true, false}, ACTION_TYPE::TOPPING_READY,
       ACTION_TYPE::TOPPING_READY, &_AyamSuwirImage, PlaceOf(_ayam), _mangkok.Get());
}

void UITutorial::SetTutoria_DragToCustomer() {
  Step("SetTutoria_DragToCustomer", {false, false, false, false, false}, ACTION_TYPE::TOPPING_READY,
       ACTION_TYPE::FOOD_SERVED, &_foodImage, _mangkok.Get(), _customer.Get());
}

// The same place given twice makes Step choose the tap, and the null picture removes the hand's
// image.
void UITutorial::SetTutoria_CollectCoin() {
  Step("SetTutoria_CollectCoin", {false, false, false, false, false}, ACTION_TYPE::BASE_FOOD_READY,
       ACTION_TYPE::COIN_COLLECT, nullptr, _coinTap.Get(), _coinTap.Get());
}

void UITutorial::EndTutorial() {
  StopHand();
  ShowHand(false);
  GameController::_isTutorialMode = false;
  SetAllTouches(true);
  _tutorialWait = false;
  _startAction = ACTION_TYPE::NULL_;
  _stopAction = ACTION_TYPE::NULL_;
  _currentStep = nullptr;
}

void UITutorial::StartDragGesture(engine::Transform* target, engine::Transform* endTarget) {
  _gestures = TUTORIAL_GESTURE::DRAG_DROP;
  if (engine::Animator* anim = _anim.Get()) anim->SetTrigger("SetDrag");
  engine::Transform* hand = _mt.Get();
  if (hand != nullptr && target != nullptr) hand->SetPosition(target->position());
  _startDragPos = target;
  _endDragPos = endTarget;
  // Ends any earlier loop before the new one takes over the handle, which holds just one routine.
  StopCoroutine(_gesture);
  _gesture = StartCoroutine(DragRoutine());
}

void UITutorial::StartTapGesture(engine::Transform* target) {
  if (engine::Animator* anim = _anim.Get()) anim->SetTrigger("SetTap");
  _gestures = TUTORIAL_GESTURE::TAP;
  engine::Transform* hand = _mt.Get();
  if (hand != nullptr && target != nullptr) hand->SetPosition(target->position());
}

void UITutorial::OnEndDrag() {
  StopCoroutine(_gesture);
  _gesture = StartCoroutine(DropRoutine());
}

engine::Routine UITutorial::DragRoutine() {
  co_await Yielders::Get(_longWait);
  engine::Transform* hand = _mt.Get();
  // Read after the wait, as the places can vanish during it; a missing one ends the loop here.
  engine::Transform* end = _endDragPos.Get();
  if (hand == nullptr || end == nullptr) co_return;
  // The move can outlast this object, so its callback holds a handle instead of this.
  const engine::Ref<UITutorial> self(this);
  // One round of the loop takes _longWait, 2 seconds of movement and 1 second at the drop.
  engine::DOMove(*hand, end->position(), 2.0f).OnComplete([self] {
    if (UITutorial* tutorial = self.Get()) tutorial->OnEndDrag();
  });
}

engine::Routine UITutorial::DropRoutine() {
  _gestures = TUTORIAL_GESTURE::DRAG_DROP;
  if (engine::Animator* anim = _anim.Get()) anim->SetTrigger("SetEndDrag");
  engine::Transform* hand = _mt.Get();
  if (engine::Transform* end = _endDragPos.Get(); hand != nullptr && end != nullptr) {
    hand->SetPosition(end->position());
  }
  co_await Yielders::Get(1.0f);
  // Must stay the last step: StartDragGesture stops the routine held in _gesture, which is this
  // one.
  StartDragGesture(_startDragPos.Get(), _endDragPos.Get());
}

// _tutorialWait falls 5 seconds after the start: 2 before the customer is spawned and 3 more after
// it.
engine::Routine UITutorial::StartTutorial() {
  co_await Yielders::Get(2.0f);
  if (CustomerManager* customers = CustomerManager::Instance) customers->SpawnCustomerTutorial();
  co_await Yielders::Get(3.0f);
  _tutorialWait = false;
}

engine::Routine UITutorial::NextTutorial() {
  co_await Yielders::Get(0.5f);
  // The flag falls and the id rises with no wait in between, so the two change together. The
  // blocker goes half a second later, one second after the start.
  _tutorialWait = false;
  _tutorialId += 1;
  co_await Yielders::Get(0.5f);
  if (engine::GameObject* blocker = _tutorialBlocker.Get()) blocker->SetActive(false);
}
