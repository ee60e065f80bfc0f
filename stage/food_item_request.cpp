/*
 * Runs one slot's order bubble, from rolling the order to clearing it away. A request event for
 * the slot triggers the show animation, and an animation event rolls the food and drinks and
 * spawns their entries into the containers. _base and the three _drinkItem fields hold what is
 * still owed: the served methods set them to NONE, and CheckRequest announces the customer as
 * served once all four are NONE. The end-request event recycles the entries and hides the bubble.
 */
#include "stage/food_item_request.h"

#include <cstddef>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/item_index_rules.h"
#include "core/object_pool.h"
#include "core/scene_wiring.h"
#include "engine/log.h"
#include "engine/random.h"
#include "stage/customer_manager.h"
#include "stage/customer_request_manager.h"
#include "stage/item_request.h"
#include "stage/particle_icon.h"
#include "stage/stage_manager.h"

namespace {

constexpr int kMinToppings = 3;

FOOD_TYPE DrinkFoodType(int drinkIndex) {
  return static_cast<FOOD_TYPE>(ItemIndexRules::DrinkFoodType(drinkIndex));
}

}  // namespace

void FoodItemRequest::Awake() {
  if (!_anim) _anim = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
  _toppings.reserve(10);
  _toppings.assign(kToppingFlags, 0);
  _clearBuffer.reserve(8);
  ShowOrderView();
}

void FoodItemRequest::OnEnable() {
  EventManager::onGameStartEvent.Add<&FoodItemRequest::OnGameStart>(this);
  EventManager::onCustomerRequestEvent.Add<&FoodItemRequest::OnCustomerRequest>(this);
  EventManager::onUpdateCustomerWaitingUIEvent.AddFor<&FoodItemRequest::OnUpdateCustomerWaitingUI>(
      this, &_slotId);
  EventManager::onCustomerForgetEvent.Add<&FoodItemRequest::OnCustomerForget>(this);
  EventManager::onCustomerEndRequestEvent.Add<&FoodItemRequest::OnCustomerEndRequest>(this);
  // Events are missed while the component is disabled, so the view is rebuilt from the order
  // fields.
  ShowOrderView();
}

void FoodItemRequest::OnDisable() {
  EventManager::onGameStartEvent.Remove<&FoodItemRequest::OnGameStart>(this);
  EventManager::onCustomerRequestEvent.Remove<&FoodItemRequest::OnCustomerRequest>(this);
  EventManager::onUpdateCustomerWaitingUIEvent.Remove<&FoodItemRequest::OnUpdateCustomerWaitingUI>(
      this);
  EventManager::onCustomerForgetEvent.Remove<&FoodItemRequest::OnCustomerForget>(this);
  EventManager::onCustomerEndRequestEvent.Remove<&FoodItemRequest::OnCustomerEndRequest>(this);
}

void FoodItemRequest::OnAnimationEvent(std::string_view handlerName) {
  // The order is rolled only if an animation event carries exactly this name; other names are
  // ignored.
  if (handlerName == "SetupRequestedItem") SetupRequestedItem();
}

// --- views -----------------------------------------------------------------

void FoodItemRequest::ShowOrderView() {
  if (engine::Image* b = _baloon.Get()) b->color = engine::Color::white();
  engine::SetShown(_forgetBaloon, false);
  // _base is tested rather than _foodItem because serving the dish clears only _base.
  engine::SetShown(_primaryItemContainer, _base != FOOD_TYPE::NONE);
  engine::SetShown(_secondaryItemContainer, _drinkItem != FOOD_TYPE::NONE);
  engine::SetShown(_secondaryItemContainer2, _drinkItem2 != FOOD_TYPE::NONE);
  engine::SetShown(_thirdItemContainer, _drinkItem3 != FOOD_TYPE::NONE);
}

void FoodItemRequest::ShowForgetView() {
  // Zero alpha makes the balloon picture invisible while its object stays active; ShowOrderView
  // restores opaque white.
  if (engine::Image* b = _baloon.Get()) b->color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
  engine::SetShown(_forgetBaloon, true);
  engine::SetShown(_primaryItemContainer, false);
  engine::SetShown(_primaryItemContainer2, false);
  engine::SetShown(_primaryItemContainer3, false);
  engine::SetShown(_secondaryItemContainer, false);
  engine::SetShown(_secondaryItemContainer2, false);
  engine::SetShown(_thirdItemContainer, false);
}

// --- hub handlers ------------------------------------------------------------

void FoodItemRequest::OnGameStart() {
  if (engine::Animator* a = _anim.Get()) a->SetTrigger("Disable");
  ClearContainer();
  ShowOrderView();
}

void FoodItemRequest::OnCustomerRequest(int id) {
  if (id != _slotId) return;
  AudioManager::Play("sfxMenuFadeIn");
  if (engine::Animator* a = _anim.Get()) a->SetTrigger("Show");
  ShowOrderView();
}

void FoodItemRequest::OnUpdateCustomerWaitingUI(int id, float value, float maxValue) {
  if (id != _slotId) return;
  engine::Image* gauge = _gauge.Get();
  if (!SceneWiring::Wired(gauge, "FoodItemRequest", "_gauge")) return;
  // The gauge shows value / maxValue held to 0..1: 5 of 20 gives 0.25, 25 of 20 is cut to 1, and a
  // zero or negative maximum gives 0 without dividing.
  float fill = maxValue > 0.0f ? value / maxValue : 0.0f;
  if (!(fill > 0.0f)) fill = 0.0f;  // also catches NaN
  if (fill > 1.0f) fill = 1.0f;
  gauge->fillAmount = fill;
}

void FoodItemRequest::OnCustomerForget(int id, bool forget) {
  if (id != _slotId) return;
  // True brings the order back into view; false covers it with the forget balloon.
  if (forget) {
    ShowOrderView();
  } else {
    ShowForgetView();
  }
}

void FoodItemRequest::OnCustomerEndRequest(int id, CUSTOMER_STATE state) {
  if (id != _slotId) return;
  if (state == CUSTOMER_STATE::ANGRY) SpawnAngryCustomerParticle();
  ClearContainer();
  ShowOrderView();
  if (engine::Animator* a = _anim.Get()) a->SetTrigger("Hide");
}

// --- the order -------------------------------------------------------------

void FoodItemRequest::SetupRequestedItem() {
  // Recycles the previous order's entries so that new ones don't pile up on them.
  ClearContainer();
  // ShowOrderView may have hidden containers whose fields were NONE, so all four are shown again
  // before entries go into them.
  engine::SetShown(_primaryItemContainer, true);
  engine::SetShown(_secondaryItemContainer, true);
  engine::SetShown(_secondaryItemContainer2, true);
  engine::SetShown(_thirdItemContainer, true);

  // Food must be rolled first, because OrderDrink reads _foodItem to decide whether it may skip
  // the drinks.
  OrderFood(false);
  OrderDrink(false);
  CustomerManager::_customerId += 1;

  // Both rolls can come up empty, and CheckRequest would take an empty order as fully served, so a
  // dish is forced.
  if (_drinkItem == FOOD_TYPE::NONE && _foodItem == FOOD_TYPE::NONE &&
      _drinkItem2 == FOOD_TYPE::NONE && _drinkItem3 == FOOD_TYPE::NONE) {
    OrderFood(true);
  }
}

void FoodItemRequest::OrderFood(bool forceOrder) {
  for (int& t : _toppings) t = 0;
  _base = FOOD_TYPE::NONE;
  _foodItem = FOOD_TYPE::NONE;

  // Values 0 to 99 mean no dish, 100 out of 1100. A forced order starts at 100 and so cannot land
  // there.
  const int a = forceOrder ? engine::Random::RangeInclusive(100, 1099)
                           : engine::Random::RangeInclusive(0, 1099);
  if (a <= 99) return;

  const StageManager* stage = StageManager::Instance;
  const int curStage = stage ? stage->_curStage : 1;
  // From stage 2 on, 100 to 499 gives the SYROFOAM dish and 500 to 1099 the bowl. A roll of 300 is
  // thus SYROFOAM in stage 3 but a bowl in stage 1, and a missing stage manager counts as stage 1.
  const bool bowl = a > 499 || curStage <= 1;
  _base = bowl ? FOOD_TYPE::MANGKOK : FOOD_TYPE::SYROFOAM;
  _foodItem = bowl ? FOOD_TYPE::MORQUEL_MANGKOK : FOOD_TYPE::MORQUEL_BUNGKUS;

  _toppings.assign(kToppingFlags, 0);
  bool unlocked[kToppingFlags] = {};
  for (int k = 0; k < kToppingFlags; ++k) {
    // Without a stage manager every topping stays locked and the dish is ordered plain.
    unlocked[k] = stage && stage->_toppingUnlock[static_cast<std::size_t>(k)] >= 1;
  }
  int requested = 0;
  for (int k = 0; k < kToppingFlags; ++k) {
    if (!unlocked[k]) continue;
    _toppings[static_cast<std::size_t>(k)] = engine::Random::RangeInclusive(0, 1);
    requested += _toppings[static_cast<std::size_t>(k)];
  }
  // Top up to three toppings from 1..6; when fewer are unlocked, the dish asks
  // for every one there is rather than drawing forever.
  int open = 0;
  // Counts what the top-up can still add. With 0, 2 and 5 unlocked and only 0 drawn so far,
  // requested is 1 and open is 2, so the loop adds 2 and 5 to reach three. With only 0 and 2
  // unlocked it stops at two.
  for (int k = 1; k < kToppingFlags; ++k) {
    open += (unlocked[k] && _toppings[static_cast<std::size_t>(k)] == 0) ? 1 : 0;
  }
  while (requested < kMinToppings && open > 0) {
    // Draws that hit a locked or already requested topping are repeated; open > 0 guarantees that
    // a valid one is left.
    const int k = engine::Random::RangeInclusive(1, kToppingFlags - 1);
    if (unlocked[k] && _toppings[static_cast<std::size_t>(k)] == 0) {
      _toppings[static_cast<std::size_t>(k)] = 1;
      ++requested;
      --open;
    }
  }

  ItemRequest* entry =
      SpawnEntry(bowl ? ITEM_REQUEST_TYPE::PULZEN_MANGKOK : ITEM_REQUEST_TYPE::PULZEN_BUNGKUS,
                 _primaryItemContainer.Get());
  primaryItemRequest = engine::Ref<ItemRequest>(entry);
  // If no entry could be spawned the order still stands, only without its picture.
  if (entry) entry->SetUpEnableToppingImage(_toppings);
}

void FoodItemRequest::OrderDrink(bool forceOrder) {
  (void)forceOrder;
  const int a = engine::Random::RangeInclusive(0, 999);
  // Cleared before the early returns, so drinks of an earlier order don't carry over.
  _drinkItem = FOOD_TYPE::NONE;
  _drinkItem2 = FOOD_TYPE::NONE;
  _drinkItem3 = FOOD_TYPE::NONE;
  // With a dish ordered, 300 of 1000 values skip the drinks. Without one this skip doesn't apply,
  // though b == 0 below can still leave no drinks.
  if (_foodItem != FOOD_TYPE::NONE && a <= 299) return;

  const int b = engine::Random::RangeInclusive(0, 3);
  if (b == 0) return;

  const StageManager* stage = StageManager::Instance;
  int unlocks[7] = {};
  if (stage) {
    for (std::size_t i = 0; i < 7; ++i) unlocks[i] = stage->_drinkUnlock[i];
  }

  const int r = engine::Random::RangeInclusive(0, 99);
  // 39 of 100 values (61 to 99) add a drink in the third container. It is not compared with the
  // other two, so it may repeat one of them.
  if (r >= 61) {
    _drink3 = GetRandomUnlockedDrinkIndex(unlocks, 7);
    AddDrink(_drink3, _drinkItem3, secondaryItemRequest3, _thirdItemContainer.Get());
  }
  _drink = GetRandomUnlockedDrinkIndex(unlocks, 7);
  AddDrink(_drink, _drinkItem, secondaryItemRequest1, _secondaryItemContainer.Get());
  if (b >= 2) {
    _drink2 = GetRandomUnlockedDrinkIndex(unlocks, 7);
    // A repeat of the first drink is dropped, not redrawn, so with a single drink unlocked the
    // second container stays empty.
    if (_drink2 != _drink) {
      AddDrink(_drink2, _drinkItem2, secondaryItemRequest2, _secondaryItemContainer2.Get());
    }
  }
}

void FoodItemRequest::AddDrink(int index, FOOD_TYPE& field, engine::Ref<ItemRequest>& entry,
                               engine::GameObject* container) {
  if (index < 0) return;  // nothing unlocked: no drink rather than a bogus item
  ItemRequest* item = SpawnEntry(ITEM_REQUEST_TYPE::SNACK, container);
  entry = engine::Ref<ItemRequest>(item);
  if (item) item->SetUpDrinkItemImage(DrinkFoodType(index));
  // Set even when no entry was spawned, so the drink is still owed.
  field = DrinkFoodType(index);
}

// Gathers the unlocked indexes and picks one: unlocks 1,0,1,1,0,0,0 give candidates 0, 2, 3. Only
// the exact value 1 counts as unlocked, and -1 means there is none.
int FoodItemRequest::GetRandomUnlockedDrinkIndex(const int* drinkUnlocks, int count) {
  int candidates[16];
  int n = 0;
  for (int i = 0; i < count && n < 16; ++i) {
    if (drinkUnlocks[i] == 1) candidates[n++] = i;
  }
  if (n == 0) {
    engine::Log::Warning("No drinks are unlocked!");
    return -1;
  }
  return candidates[engine::Random::Range(0, n)];
}

ItemRequest* FoodItemRequest::SpawnEntry(ITEM_REQUEST_TYPE type, engine::GameObject* container) {
  CustomerRequestManager* manager = CustomerRequestManager::Instance;
  ItemRequest* entry = manager ? manager->SpawnItemRequest(type) : nullptr;
  if (!entry) return nullptr;
  engine::Transform& t = entry->transform();
  if (container) t.SetParent(&container->transform(), false);
  // Set after parenting, so the entry sits at the container's origin at normal scale whatever its
  // previous transform was.
  t.SetLocalScale(engine::Vector3::one());
  t.SetLocalPosition(engine::Vector3{});
  return entry;
}

void FoodItemRequest::PrimaryRequestServed() {
  // Only the debt is cleared; the entry stays in its container, replaying its tween, until
  // ClearContainer recycles it.
  _base = FOOD_TYPE::NONE;
  if (ItemRequest* e = primaryItemRequest.Get()) {
    if (auto* tw = e->tween.Get()) tw->DORestart();
  }
}

void FoodItemRequest::SecondaryRequestServed() {
  _drinkItem = FOOD_TYPE::NONE;
  if (ItemRequest* e = secondaryItemRequest1.Get()) {
    if (auto* tw = e->tween.Get()) tw->DORestart();
  }
}

void FoodItemRequest::Secondary2RequestServed() {
  _drinkItem2 = FOOD_TYPE::NONE;
  if (ItemRequest* e = secondaryItemRequest2.Get()) {
    if (auto* tw = e->tween.Get()) tw->DORestart();
  }
}

void FoodItemRequest::ThirdRequestServed() {
  _drinkItem3 = FOOD_TYPE::NONE;
  if (ItemRequest* e = secondaryItemRequest3.Get()) {
    if (auto* tw = e->tween.Get()) tw->DORestart();
  }
}

// More than a query: each call that finds nothing owed raises the served event, so calling it
// again on a finished order raises it again.
bool FoodItemRequest::CheckRequest() {
  if (_drinkItem == FOOD_TYPE::NONE && _drinkItem2 == FOOD_TYPE::NONE &&
      _drinkItem3 == FOOD_TYPE::NONE && _base == FOOD_TYPE::NONE) {
    EventManager::CustomerServedCorrectMethod(_slotId);
    return true;
  }
  return false;
}

void FoodItemRequest::ClearContainer() {
  // Children are collected before any is recycled, since an entry leaving its parent during the
  // walk would shift the child indexes and get others skipped.
  _clearBuffer.clear();
  const engine::Ref<engine::GameObject>* containers[] = {
      &_primaryItemContainer,   &_primaryItemContainer2,   &_primaryItemContainer3,
      &_secondaryItemContainer, &_secondaryItemContainer2, &_thirdItemContainer};
  for (const auto* c : containers) {
    engine::GameObject* go = c->Get();
    if (!go) continue;
    engine::Transform& t = go->transform();
    for (int i = 0; i < t.childCount(); ++i) _clearBuffer.push_back(&t.GetChild(i)->gameObject());
  }
  for (engine::GameObject* go : _clearBuffer) {
    // Children without an ItemRequest are left in place. The order fields are not touched here.
    if (auto* entry = go->GetComponent<ItemRequest>()) ObjectPool::Recycle(entry);
  }
  _clearBuffer.clear();
}

void FoodItemRequest::SpawnAngryCustomerParticle() {
  const StageManager* stage = StageManager::Instance;
  // The icon appears only while the stage's current penalty is the angry-customer one.
  if (!stage || stage->CurRandomGamePenalty != GAME_PENALTY::ANGRY_CUSTOMER) return;
  engine::Transform* anchor = ParticleIconAngryCustomerSpawnPos.Get();
  if (!SceneWiring::Wired(ParticleIconAngryCustomer, "FoodItemRequest",
                          "ParticleIconAngryCustomer") ||
      !SceneWiring::Wired(anchor, "FoodItemRequest", "ParticleIconAngryCustomerSpawnPos")) {
    return;
  }
  ObjectPool::CreatePool(*ParticleIconAngryCustomer);
  ParticleIcon* icon = ObjectPool::Spawn(*ParticleIconAngryCustomer, anchor->position(),
                                         engine::Quaternion::identity());
  if (!icon) return;
  icon->transform().SetParent(anchor, false);
  icon->transform().SetLocalPosition(engine::Vector3{});
  icon->transform().SetLocalScale(engine::Vector3::one());
}

// A fixed order with no random rolls: a bowl with topping 0 alone, below the usual minimum of
// three. Drink fields are left as they are.
void FoodItemRequest::SetTutorialOrder() {
  _base = FOOD_TYPE::MANGKOK;
  _foodItem = FOOD_TYPE::MORQUEL_MANGKOK;
  _toppings.assign(10, 0);
  _toppings[0] = 1;
  ItemRequest* entry = SpawnEntry(ITEM_REQUEST_TYPE::PULZEN_MANGKOK, _primaryItemContainer.Get());
  primaryItemRequest = engine::Ref<ItemRequest>(entry);
  if (entry) entry->SetUpEnableToppingImage(_toppings);
}
