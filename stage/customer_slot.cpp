/*
 * Handles one place at the counter: it checks what the player drops, adds up the earnings, pays
 * them out and frees the place. OnDrop compares the dragged dish or drink with the order in _food,
 * and each match adds to _cointocollect. The customer's pay event then arms the coin, and tapping
 * it pays out and starts the freeing. If the customer ends angry, the earnings are dropped and the
 * place is freed all the same. _canAcceptOrder stays false during that wait, and _isCoinReady
 * makes a second tap do nothing.
 */
#include "stage/customer_slot.h"

#include <charconv>
#include <string>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/item_index_rules.h"
#include "core/object_pool.h"
#include "core/scene_wiring.h"
#include "core/yielders.h"
#include "engine/log.h"
#include "engine/random.h"
#include "screens/monthly_event_controller.h"
#include "services/google_play_service_controller.h"
#include "stage/customer_class.h"
#include "stage/customer_manager.h"
#include "stage/drink_slot.h"
#include "stage/food_item_request.h"
#include "stage/particle_icon.h"
#include "stage/serve_item.h"
#include "stage/stage_manager.h"

namespace {

using Prices = GameContentManager;

// Shortest text that reads back as the same float (1000 -> "1000", 12.5 -> "12.5").
std::string Number(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  // to_chars writes no terminating zero, so the end comes from result.ptr. The shortest form of a
  // float fits easily into 32 characters, so the error code is not checked.
  return std::string(buffer, result.ptr);
}

bool IsCoinMode() {
  const StageManager* stage = StageManager::Instance;
  // Without a stage manager the slot behaves as in coin mode, so coins are the default for both
  // the goal image and the payout.
  if (!stage) return true;
  return stage->CurRandomGameModeVariety == GAME_MODE_VARIETY::COIN_inf_TIME ||
         stage->CurRandomGameModeVariety == GAME_MODE_VARIETY::COIN_limited_TIME;
}

const MonthlyEventData* CurrentMonthlyEvent() {
  const MonthlyEventController* events = MonthlyEventController::Instance;
  return events ? events->currentMonthlyEventData : nullptr;
}

// Places a spawned icon at its anchor, as the anchor's child.
void SpawnIconAt(const engine::Template<ParticleIcon>* iconTemplate, const char* templateField,
                 engine::Transform* anchor) {
  if (!SceneWiring::Wired(iconTemplate, "CustomerSlot", templateField) ||
      !SceneWiring::Wired(anchor, "CustomerSlot", "ParticleIcoHappyCustomerSpawnPos")) {
    return;
  }
  ObjectPool::CreatePool(*iconTemplate);
  ParticleIcon* icon = ObjectPool::Spawn(*iconTemplate, anchor->position());
  if (!icon) return;
  engine::Transform& t = icon->transform();
  // Parenting comes first because the position and scale set next are relative to the anchor.
  t.SetParent(anchor, true);
  t.SetLocalPosition(engine::Vector3::zero());
  t.SetLocalScale(engine::Vector3::one());
}

}  // namespace

void CustomerSlot::Awake() {
  // A reference that is already set is kept; the search only fills an empty one.
  if (!_food) _food = gameObject().GetComponentInChildren<FoodItemRequest>(true);
}

void CustomerSlot::OnEnable() {
  EventManager::onGameStartEvent.Add<&CustomerSlot::OnGameStart>(this);
  EventManager::onGameEndEvent.Add<&CustomerSlot::OnGameEnd>(this);
  EventManager::onCustomerPayEvent.Add<&CustomerSlot::OnCustomerPay>(this);
  EventManager::onCustomerEndRequestEvent.Add<&CustomerSlot::OnCustomerEndRequest>(this);
}

void CustomerSlot::OnDisable() {
  EventManager::onGameStartEvent.Remove<&CustomerSlot::OnGameStart>(this);
  EventManager::onGameEndEvent.Remove<&CustomerSlot::OnGameEnd>(this);
  EventManager::onCustomerPayEvent.Remove<&CustomerSlot::OnCustomerPay>(this);
  EventManager::onCustomerEndRequestEvent.Remove<&CustomerSlot::OnCustomerEndRequest>(this);
}

CustomerClass* CustomerSlot::CurrentCustomer() const {
  CustomerClass* placed = customer.Get();
  // The reference outlasts the customer's stay, and the pooled object may since be inactive or
  // serve another place. If slot 0's last customer now stands at slot 2, its _slotId is 2 and slot
  // 0 gets null.
  if (!placed || !placed->gameObject().activeInHierarchy() || placed->_slotId != _slotId) {
    return nullptr;
  }
  return placed;
}

void CustomerSlot::WrongItem() {
  AudioManager::Play("sfxIngameWrongItem");
  EventManager::PlayCustomerAnimationMethod(_slotId, CUSTOMER_ANIMATION::ANGRY_ONCE);
}

// --- the drop check ---

void CustomerSlot::OnDrop(const engine::PointerEventData&) {
  if (!_canAcceptOrder) return;
  // Only a customer standing here and waiting for its order is served; nothing is taken
  // for one still walking in, paying, or gone.
  const CustomerClass* guest = CurrentCustomer();
  if (!guest || guest->_state != CUSTOMER_STATE::WAITING_ORDER || !_food) return;
  // With patience used up the refusal is only a sound, without the ANGRY_ONCE reaction that
  // WrongItem would request.
  if (guest->_cooldown <= 0.0f) {
    AudioManager::Play("sfxIngameWrongItem");
    return;
  }
  if (ServeItem::itemBeingDragged) {
    if (CheckDish()) return;
    WrongItem();  // the dish stays with the player and returns to its desk
  }
  _drink1Served = false;
  _drink2Served = false;
  _drink3Served = false;
  if (DrinkSlot::_drinkBeingDragged) {
    // All three checks run, yet one drink fills one place: a match clears _drinkBeingDragged, and
    // the later checks then fail for lack of a token. If the first two places want the same drink,
    // the first gets it.
    _drink1Served = CheckSecondaryRequest();
    _drink2Served = CheckSecondary2Request();
    _drink3Served = checkThirdRequest();
  }
  if (!_drink1Served && !_drink2Served && !_drink3Served) WrongItem();
}

bool CustomerSlot::CheckDish() {
  FoodItemRequest* order = _food.Get();
  engine::GameObject* dishObject = ServeItem::itemBeingDragged.Get();
  ServeItem* dish = dishObject ? dishObject->GetComponent<ServeItem>() : nullptr;
  if (!order || !dish) return false;
  if (dish->_baseType != order->_base || dish->_foodType != order->_foodItem) return false;

  const int e = GameController::EpisodeSelectId;
  int wanted = 0;
  // Adding the flags gives the number of toppings ordered, which relies on each flag being 0 or 1.
  for (int flag : order->_toppings) wanted += flag;
  int present = 0;
  for (FOOD_TYPE place : dish->_topping) {
    if (static_cast<int>(place) > 0) ++present;
  }
  int matched = 0;
  float toppingTotal = 0.0f;
  // Order and dish are compared place by place. Up to the verdict below only sounds and local
  // totals change, so a refused dish leaves the earnings as they were.
  for (std::size_t k = 0; k < order->_toppings.size(); ++k) {
    const bool flagSet = order->_toppings[k] > 0;
    // A dish with fewer places than the order counts as empty there, which also keeps the index in
    // range.
    const FOOD_TYPE place = k < dish->_topping.size() ? dish->_topping[k] : FOOD_TYPE::NONE;
    const bool placeHolds = static_cast<int>(place) > 0;
    if (flagSet && placeHolds) {
      AudioManager::Play("sfxIngameCorrect");
      toppingTotal += Prices::PriceAt(
          Prices::FoodPrices(), ItemIndexRules::ToppingPriceIndex(static_cast<int>(place), e));
      ++matched;
    } else if (flagSet != placeHolds) {
      AudioManager::Play("sfxIngameWrongItem");
    }
  }
  // Equal counts alone are not enough. An order of 1, 0, 1 against a dish filled as 1, 1, 0 has
  // wanted 2 and present 2 but matched 1, so it is refused.
  if (wanted != present || present != matched || !dish->_isBaseFoodActive) return false;

  const int baseIndex = ItemIndexRules::BaseDishPriceIndex(e);
  const float base = Prices::PriceAt(Prices::FoodPrices(), baseIndex);
  engine::Log::Info(
      [&] { return "BaseFood Price id " + std::to_string(baseIndex) + " = " + Number(base); });
  // Added rather than assigned, because the dish and the drinks of one order are served in
  // separate drops and paid together.
  _cointocollect += toppingTotal + base;
  // The tool entry is a percentage of the base price alone. With base 1000, toppings 200 and an
  // entry of 15, the bonus is 150 and the dish earns 1350.
  if (order->_base == FOOD_TYPE::SYROFOAM) {
    _cointocollect +=
        base * Prices::PriceAt(Prices::ToolPrices(), ItemIndexRules::TOOL_TAKE_AWAY_BONUS) * 0.01f;
  } else if (order->_base == FOOD_TYPE::MANGKOK) {
    _cointocollect +=
        base * Prices::PriceAt(Prices::ToolPrices(), ItemIndexRules::TOOL_BOWL_BONUS) * 0.01f;
  }

  // The desk position is read while the dish is still in use; Recycle, further down, has to stay
  // after this and after the drag reference is cleared.
  EventManager::ServeItemDeskMethod(dish->_deskPosition);
  order->PrimaryRequestServed();
  ServeItem::itemBeingDragged = nullptr;
  EventManager::PlayCustomerAnimationMethod(_slotId, CUSTOMER_ANIMATION::HAPPY);
  dish->Recycle();
  if (order->CheckRequest()) EventManager::UpdateActionMethod(ACTION_TYPE::FOOD_SERVED);
  return true;
}

// Shared by the three drink places, which differ in the drink wanted, the sound, and the member
// function that marks that place as served.
bool CustomerSlot::CheckDrink(FOOD_TYPE orderDrink, void (FoodItemRequest::*served)(),
                              const char* sound) {
  DrinkItem* token = DrinkSlot::_drinkBeingDragged.Get();
  FoodItemRequest* order = _food.Get();
  // A place holding NONE is refused before the comparison, so a token whose type is NONE cannot
  // match an empty place.
  if (!token || !order || orderDrink == FOOD_TYPE::NONE || orderDrink != token->_itemType) {
    return false;
  }
  AudioManager::Play(sound);
  // Cleared at once so that the following drink checks find nothing; the local token still reaches
  // the object for its price and for recycling.
  DrinkSlot::_drinkBeingDragged = nullptr;
  EventManager::PlayCustomerAnimationMethod(_slotId, CUSTOMER_ANIMATION::HAPPY);
  const float price = Prices::PriceAt(
      Prices::DrinkPrices(), ItemIndexRules::DrinkPriceIndex(static_cast<int>(token->_itemType),
                                                             GameController::EpisodeSelectId));
  _cointocollect += price;
  // The bonus is a percentage of this drink's price: 500 with an entry of 10 adds 50, for 550 in
  // all.
  _cointocollect +=
      price * Prices::PriceAt(Prices::ToolPrices(), ItemIndexRules::TOOL_DRINK_BONUS) * 0.01f;
  (order->*served)();
  ObjectPool::Recycle(token);
  order->CheckRequest();
  return true;
}

bool CustomerSlot::CheckSecondaryRequest() {
  const FoodItemRequest* order = _food.Get();
  return order &&
         CheckDrink(order->_drinkItem, &FoodItemRequest::SecondaryRequestServed, "sfxItemCorrect");
}

bool CustomerSlot::CheckSecondary2Request() {
  const FoodItemRequest* order = _food.Get();
  return order && CheckDrink(order->_drinkItem2, &FoodItemRequest::Secondary2RequestServed,
                             "sfxItemCorrect");
}

bool CustomerSlot::checkThirdRequest() {
  const FoodItemRequest* order = _food.Get();
  return order &&
         CheckDrink(order->_drinkItem3, &FoodItemRequest::ThirdRequestServed, "sfxIngameCorrect");
}

// --- paying ---

void CustomerSlot::OnCustomerPay(int id) {
  if (id != _slotId) return;
  AudioManager::Play("sfxIngameCoinTap");
  _isCoinReady = true;
  engine::SetShown(_coinCollect, true);
  RandomSetCoinEvent();
}

void CustomerSlot::RandomSetCoinEvent() {
  _isEventPoint = false;
  const MonthlyEventData* month = CurrentMonthlyEvent();
  if (month && !month->isGoalComplete) {
    const int n = engine::Random::RangeInclusive(1, 99);
    engine::Log::Info([&] { return "randomEventPoint " + std::to_string(n); });
    // 81 to 99 are 19 of the 99 possible draws, so about one payment in five turns into an event
    // point while the month's goal is open.
    if (n >= 81) {
      _isEventPoint = true;
      engine::Log::Info([&] { return "_isEventPoint Customer id " + std::to_string(_slotId); });
    }
  }
  // All three images are hidden first, because the choice of an earlier payment may still be
  // showing; exactly one kind is then turned on.
  engine::SetShown(_coinCollectGoal, false);
  engine::SetShown(_customerCollectGoal, false);
  engine::SetShown(_eventPointCollectGoal, false);
  if (_isEventPoint) {
    engine::SetShown(_eventPointCollectGoal, true);
  } else {
    ShowGoalImage();
  }
}

void CustomerSlot::ShowGoalImage() {
  const bool coins = IsCoinMode();
  engine::SetShown(_coinCollectGoal, coins);
  engine::SetShown(_customerCollectGoal, !coins);
}

void CustomerSlot::OnCoinCollectButtonPressed() {
  if (!_isCoinReady) return;
  // An event point has its own sound, played in SpawnCoinCustomerParticle, so the coin sounds are
  // left out.
  if (!_isEventPoint) {
    AudioManager::Play("sfxIngameCoinCollect");
    AudioManager::Play("sfxIngameCoinMove");
  }
  _isCoinReady = false;
  engine::SetShown(_coinCollect, false);
  _canAcceptOrder = false;
  // Only starts the wait. The slot stays registered until it ends, so the manager does not send
  // the next customer here yet.
  StartFreeing();
  if (CustomerManager* customers = CustomerManager::Instance) {
    customers->SpawnCoinText(_coinSpawnPos.Get(), _cointocollect, false);
  }
  // Has to run before _cointocollect is set to zero on the next line, since it reads the amount
  // from there.
  SpawnCoinCustomerParticle();
  _cointocollect = 0.0f;
  engine::Log::Info("SignalRecieveMonthlyQuestPoint Coin ++");
  // Counted now, ahead of the delayed UnregisterSlot, whose goal check in the serve modes has to
  // include this customer.
  if (StageManager* stage = StageManager::Instance) stage->_customerServed += 1;
  EventManager::UpdateActionMethod(ACTION_TYPE::COIN_COLLECT);
  // Comes last because the customer answers with HappyFace, which raises the end of the request
  // and so leads back to OnCustomerEndRequest; by then the payout is finished.
  EventManager::CustomerCoinCollectMethod(_slotId);
}

void CustomerSlot::SpawnCoinCustomerParticle() {
  CustomerManager* customers = CustomerManager::Instance;
  // Each branch passes on the whole amount. Event points and the serve modes show an icon and send
  // it as one object, while coin mode splits it over several coins.
  const float v = _cointocollect;
  if (_isEventPoint) {
    AudioManager::Play("sfxEventPointCollect");
    SpawnIconAt(ParticleIconEventPoint, "ParticleIconEventPoint",
                ParticleIcoHappyCustomerSpawnPos.Get());
    if (customers) customers->SpawnCustomerEmoticonSatter(_coinSpawnPos.Get(), v);
  } else if (!IsCoinMode()) {
    SpawnIconAt(ParticleIconHappyCustomer, "ParticleIconHappyCustomer",
                ParticleIcoHappyCustomerSpawnPos.Get());
    if (customers) customers->SpawnCustomerEmoticonSatter(_coinSpawnPos.Get(), v);
  } else if (customers) {
    customers->SpawnCoinSatter(_coinSpawnPos.Get(), v);
  }
}

// --- the end of a customer ---

void CustomerSlot::OnCustomerEndRequest(int id, CUSTOMER_STATE state) {
  if (id != _slotId) return;
  // No freeing is started for HAPPY: the tap on the coin has already done so, and another
  // StartFreeing would begin the wait anew.
  if (state == CUSTOMER_STATE::HAPPY) {
    engine::Log::Info("Update morquel Served");
    if (GameDataManager* data = GameDataManager::Instance.Get()) {
      data->_porridgeServe += 1.0f;
      data->SaveDataServePorridge();
    }
    if (GooglePlayServiceController* games = GooglePlayServiceController::Instance) {
      games->CheckAchievement();
    }
  } else {
    // Patience ran out, also while the coin waited: the customer pays nothing, and its
    // earnings are not carried to the next customer of this slot.
    _isCoinReady = false;
    engine::SetShown(_coinCollect, false);
    _canAcceptOrder = false;
    _cointocollect = 0.0f;
    // No coin will be tapped for this customer, so the place has to be freed from here.
    StartFreeing();
  }
  // The customer is done: nothing more may be served against its order.
  ClearOrder();
}

void CustomerSlot::ClearOrder() {
  FoodItemRequest* order = _food.Get();
  if (!order) return;
  // With NONE in the drink places CheckDrink refuses every token, so a late drop cannot earn
  // anything.
  order->_base = FOOD_TYPE::NONE;
  order->_foodItem = FOOD_TYPE::NONE;
  order->_drinkItem = FOOD_TYPE::NONE;
  order->_drinkItem2 = FOOD_TYPE::NONE;
  order->_drinkItem3 = FOOD_TYPE::NONE;
  for (int& flag : order->_toppings) flag = 0;
}

void CustomerSlot::StartFreeing() {
  // At most one freeing may be pending. An older one left running could unregister the slot after
  // the next customer has taken it.
  StopCoroutine(_freeing);
  _freeing = StartCoroutine(FreeSlotLater());
}

engine::Routine CustomerSlot::FreeSlotLater() {
  co_await Yielders::Get(_shortWaitAfterCoinCollect);
  // UnregisterSlot can complete the stage, so the slot's own flag is settled before that call.
  _canAcceptOrder = true;
  if (CustomerManager* customers = CustomerManager::Instance) customers->UnregisterSlot(_slotId, 0);
}

// --- stage start and end ---

void CustomerSlot::OnGameStart() {
  // A freeing left over from the last stage must not free this stage's customer.
  StopCoroutine(_freeing);
  // The stopped routine's handle is dropped, so the next StartFreeing does not refer to it.
  _freeing = engine::RoutineHandle{};
  _canAcceptOrder = true;
  _isCoinReady = false;
  engine::SetShown(_coinCollect, false);
  engine::SetShown(_eventPointCollectGoal, false);
  _cointocollect = 0.0f;
  // Reads the current game mode, so the stage must have chosen it before raising the start event.
  // RandomSetCoinEvent picks the image again at each payment.
  ShowGoalImage();
  ClearOrder();
  const MonthlyEventData* month = CurrentMonthlyEvent();
  // Without a running monthly event the icon keeps its present sprite; it is shown only for event
  // points, which need such an event.
  if (engine::Image* icon = _eventPointIcon.Get(); icon && month) icon->sprite = month->eventIcon;
}

// Only clears what is on show. Earnings, the coin flag and a pending freeing are left for
// OnGameStart to reset.
void CustomerSlot::OnGameEnd() {
  engine::SetShown(_coinCollectGoal, false);
  engine::SetShown(_customerCollectGoal, false);
  engine::SetShown(_eventPointCollectGoal, false);
  if (FoodItemRequest* order = _food.Get()) order->ClearContainer();
}
