/*
 * Runs a guided lesson as a state machine that Update drives. A game start arms it, Update then
 * starts the tutorial, waits until PlanLesson finds a customer with a visible order, and shows the
 * planned steps one at a time until Finish. The event handlers only set the phase or a flag;
 * moving to another step happens in Update. Done is final, so later game starts do not bring the
 * lesson back.
 */
#include "app/tutorial_demo.h"

#include "app/scene_assembly.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "screens/ui_tutorial.h"
#include "stage/customer_class.h"
#include "stage/customer_slot.h"
#include "stage/food_item_request.h"

namespace app {

void TutorialDemo::OnEnable() {
  EventManager::onGameStartEvent.Add<&TutorialDemo::OnGameStart>(this);
  EventManager::onUpdateActionEvent.Add<&TutorialDemo::OnUpdateAction>(this);
}

void TutorialDemo::OnDisable() {
  EventManager::onGameStartEvent.Remove<&TutorialDemo::OnGameStart>(this);
  EventManager::onUpdateActionEvent.Remove<&TutorialDemo::OnUpdateAction>(this);
}

void TutorialDemo::OnGameStart() {
  // A stage that starts mid-lesson has just put the stations back: the lesson starts over.
  if (_phase != Phase::Done) _phase = Phase::Starting;
}

void TutorialDemo::OnUpdateAction(ACTION_TYPE action) {
  const UITutorial* tutorial = _tutorial.Get();
  // Only the stop action of the step being shown counts; the player's other actions leave the step
  // running.
  if (_phase == Phase::Teaching && tutorial != nullptr && action == tutorial->_stopAction) {
    _stepDone = true;
  }
}

// Takes the first slot whose customer is waiting with the order bubble shown. Until there is one
// it returns false and changes nothing, so Update can call it again every frame.
bool TutorialDemo::PlanLesson() {
  for (std::size_t s = 0; s < _slots.size(); ++s) {
    const CustomerSlot* slot = _slots[s].Get();
    const FoodItemRequest* bubble = _bubbles[s].Get();
    const CustomerClass* guest = slot != nullptr ? slot->CurrentCustomer() : nullptr;
    if (guest == nullptr || bubble == nullptr || guest->_state != CUSTOMER_STATE::WAITING_ORDER) {
      continue;
    }
    const engine::Animator* anim = bubble->_anim.Get();
    if (anim == nullptr || !anim->IsInState("Shown")) continue;
    _slot = static_cast<int>(s);
    _steps.clear();
    const bool dish = bubble->_base != FOOD_TYPE::NONE;
    // A topping index beyond the list counts as not wanted.
    auto wants = [bubble](std::size_t k) {
      return k < bubble->_toppings.size() && bubble->_toppings[k] == 1;
    };
    // Toppings 1, 0, 1 give five steps: DragPulzen, DragKuah, DragAyam, DragToCustomer and
    // CollectCoin. An order without a dish leaves only the coin step.
    if (dish) {
      _steps.push_back(&UITutorial::SetTutoria_DragPulzen);
      if (wants(0)) _steps.push_back(&UITutorial::SetTutoria_DragKuah);
      if (wants(1)) _steps.push_back(&UITutorial::SetTutoria_DragKecap);
      if (wants(2)) _steps.push_back(&UITutorial::SetTutoria_DragAyam);
      _steps.push_back(&UITutorial::SetTutoria_DragToCustomer);
    }
    // The coin step must stay last in every plan, because Update jumps to the last step when the
    // customer pays.
    _steps.push_back(&UITutorial::SetTutoria_CollectCoin);
    // The hand goes to this customer's place and coin.
    if (UITutorial* tutorial = _tutorial.Get()) {
      // These targets are set before Update shows the first step, so the hand has this customer's
      // places to point at.
      if (engine::GameObject* drop = _dropAreas[s].Get()) tutorial->_customer = &drop->transform();
      if (engine::GameObject* coin = _payCoins[s].Get()) tutorial->_coinTap = &coin->transform();
    }
    return true;
  }
  return false;
}

void TutorialDemo::ShowStep() {
  UITutorial* tutorial = _tutorial.Get();
  if (tutorial == nullptr || _step >= _steps.size()) return;
  // Cleared before the step begins, so an action that ended the previous step cannot end this one
  // as well.
  _stepDone = false;
  (tutorial->*_steps[_step])();
  ++_stepsShown;
}

void TutorialDemo::Finish() {
  if (UITutorial* tutorial = _tutorial.Get()) tutorial->EndTutorial();
  _phase = Phase::Done;
}

void TutorialDemo::Update() {
  UITutorial* tutorial = _tutorial.Get();
  if (tutorial == nullptr || _phase == Phase::Done || _phase == Phase::BeforeStage) return;
  if (_phase == Phase::Starting) {
    // After the stage start: one customer is called in while the stage waits.
    GameController::_isTutorialMode = true;
    // The phase changes in the same frame, so the coroutine is started once for each arming by a
    // game start.
    tutorial->StartCoroutine(tutorial->StartTutorial());
    _phase = Phase::WaitingOrder;
    return;
  }
  // Outside the in-game scene the lesson stands still and keeps its phase and step.
  if (GameController::CurScene != GAME_SCENE::INGAME) return;
  if (_phase == Phase::WaitingOrder) {
    if (!PlanLesson()) return;
    _step = 0;
    _phase = Phase::Teaching;
    ShowStep();
    return;
  }
  const CustomerSlot* slot = _slot >= 0 ? _slots[static_cast<std::size_t>(_slot)].Get() : nullptr;
  // A customer whose order is complete pays: that ends every step before the coin.
  const bool paying = slot != nullptr && slot->_isCoinReady && _step + 1 < _steps.size();
  if (_stepDone || paying) {
    // With five steps, a customer who pays during step 1 moves the lesson straight to step 4. On
    // the coin step itself paying is false, so that step ends only on its stop action.
    _step = paying ? _steps.size() - 1 : _step + 1;
    if (_step >= _steps.size()) {
      Finish();
    } else {
      ShowStep();
    }
    return;
  }
  // With neither a customer nor a coin left in the slot, the remaining steps have no one to serve,
  // so the lesson ends early. A ready coin keeps it going after the customer has gone.
  if (slot == nullptr || (slot->CurrentCustomer() == nullptr && !slot->_isCoinReady)) {
    engine::Log::Warning("tutorial demo: the customer left before the lesson ended");
    Finish();
  }
}

void BuildTutorialDemo(engine::Engine& engine, StallScene& scene) {
  engine::GameObject* go = engine.scene().CreateObject("TutorialDemo");
  auto* demo = go->AddComponent<TutorialDemo>();
  // The references are copied now, so the scene's slots, bubbles, drop areas and coins must be
  // filled in before this call.
  demo->_tutorial = scene.tutorial;
  demo->_slots = scene.counterSlots;
  demo->_bubbles = scene.orderBubbles;
  demo->_dropAreas = scene.dropAreas;
  demo->_payCoins = scene.payCoins;
}

}  // namespace app
