/*
 * Works out the next useful action for one customer and marks it with two points, from and to,
 * handed to the guide. Update counts down while a game runs, and ShowHelper fires at zero.
 * ShowHelper picks the customer, compares the order with the dish on the matching desk, and passes
 * a state to SetUpHelperPos, which turns it into anchors. The customer's id is kept between hints
 * so that the next one stays with the same customer.
 */
#include "stage/serve_helper.h"

#include <charconv>
#include <string>

#include "core/event_manager.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "stage/customer_class.h"
#include "stage/customer_manager.h"
#include "stage/customer_slot.h"
#include "stage/food_item_request.h"
#include "stage/helper_guide.h"
#include "stage/item_names.h"
#include "stage/serve_desk.h"
#include "stage/serve_item.h"
#include "stage/stage_manager.h"

namespace {

constexpr float kEarlyStagesDelay = 2.0f;  // the first stages hint sooner
constexpr float kLaterStagesDelay = 5.0f;
constexpr int kEarlyStagesBelow = 4;

void Append(std::string& line, std::string_view text) { line.append(text); }

void Append(std::string& line, int v) {
  // A 32-bit int needs at most 11 characters, as in -2147483648, so the buffer is large enough and
  // the error result is not read.
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  line.append(digits, end);
}

}  // namespace

// Joins the parts inside the callable given to the log, reusing one member string. The returned
// view points into _line, so it is good only until the next Say rewrites it.
template <typename... Parts>
void ServeHelper::Say(const Parts&... parts) {
  engine::Log::Info([&]() -> std::string_view {
    _line.clear();
    (Append(_line, parts), ...);
    return _line;
  });
}

ServeHelper::ServeHelper() {
  _line.reserve(160);
  helperCustomerUniqueId.reserve(64);  // a customer's id (a GUID's 36 characters)
}

void ServeHelper::Awake() { Instance.Register(this); }

void ServeHelper::Start() {
  // A desk set in the scene wins; otherwise the one on this same object is used.
  if (!desk) desk = GetComponent<ServeDesk>();
}

void ServeHelper::OnEnable() {
  EventManager::onGameStartEvent.Add<&ServeHelper::OnGameStart>(this);
  EventManager::onGameEndEvent.Add<&ServeHelper::OnGameEnd>(this);
}

void ServeHelper::OnDisable() {
  EventManager::onGameStartEvent.Remove<&ServeHelper::OnGameStart>(this);
  EventManager::onGameEndEvent.Remove<&ServeHelper::OnGameEnd>(this);
}

void ServeHelper::OnGameStart() {
  const StageManager* stage = StageManager::Instance;
  // Stage 3 gets 2 seconds and stage 4 gets 5; with no stage manager the longer delay applies.
  const bool early = stage && stage->_curStage < kEarlyStagesBelow;
  cdHelperDelay = early ? kEarlyStagesDelay : kLaterStagesDelay;
  cdHelper = cdHelperDelay;
  _isActive = true;
}

void ServeHelper::OnGameEnd() { _isActive = false; }

// ServeItem calls this when a drag begins or ends and when something is dropped on a dish, so a
// hint needs a full delay without such handling.
void ServeHelper::ResetHelperCD() { cdHelper = cdHelperDelay; }

void ServeHelper::Update() {
  if (!_isActive) return;
#if PULZEN_DEV_BUILD
  // The key shows a hint at once and leaves the countdown as it was.
  if (engine::Input::GetKeyDown(engine::KeyCode::H)) ShowHelper();
#endif
  cdHelper -= engine::Time::deltaTime();
  if (cdHelper <= 0.0f) {
    ShowHelper();
    // Restarts from the full delay, so an idle player gets the hint worked out anew each time it
    // runs out.
    cdHelper = cdHelperDelay;
  }
}

engine::Transform* ServeHelper::At(const std::vector<engine::Ref<engine::Transform>>& list,
                                   int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].Get();
}

void ServeHelper::ShowHelper() {
  // Cleared first, so a return before a state is chosen does not leave the previous hint's state
  // behind.
  heplerState = HELPER_STATE::NONE;
  int s = 0;
  const CustomerManager* customers = CustomerManager::Instance;
  if (!customers) return;

  // The followed customer while it is still at the counter; otherwise (also when none is
  // followed yet) the first customer at the counter who is waiting or paying.
  int a = -1;
  if (!helperCustomerUniqueId.empty() &&
      customers->IsAttendedSlotWithUniqueIdExist(helperCustomerUniqueId)) {
    a = customers->GetAttendedSlotWithUniqueId(helperCustomerUniqueId);
  } else {
    a = customers->GetAttendedSlot();
  }
  const int last = static_cast<int>(customers->_customerSlotsUniqueId.size()) - 1;
  if (a > last) return;
  // Forces the index into 0 to 2: -1 (nobody found) becomes 0, 1 stays 1 and 5 would become 2.
  // Slot 0 may then hold nobody, which the customer check below handles.
  const int c = a < 0 ? 0 : (a > 2 ? 2 : a);
  Say("slotSelect ", c);
  const auto ci = static_cast<std::size_t>(c);
  // Remembered even if no hint follows, so the next call looks for this customer first.
  helperCustomerUniqueId = customers->_customerSlotsUniqueId[ci];
  const CustomerSlot* slot = customers->_customerSlotList[ci].Get();
  const FoodItemRequest* order = slot ? slot->_food.Get() : nullptr;
  if (!order) return;
  helperType = order->_foodItem;

  const CustomerClass* customer = slot->CurrentCustomer();
  if (!customer) return;  // nobody placed in this slot
  switch (customer->_state) {
    case CUSTOMER_STATE::HAPPY:
      heplerState = HELPER_STATE::TAKE_PAYMENT;
      engine::Log::Info("Order Complete Take payment ");
      // The third snack's value travels in the topping parameter; SetUpHelperPos casts it back to
      // a food type for the guide.
      SetUpHelperPos(s, HELPER_STATE::TAKE_PAYMENT,
                     static_cast<TOPPING_FOOD_ITEM>(order->_drinkItem3), c);
      return;
    case CUSTOMER_STATE::WAITING_ORDER:
      CustomerOrderType = HELPER_ORDER_TYPE::NONE;
      break;
    default:
      NoOrderToHint(c, ItemNames::Of(customer->_state));
      return;
  }

  // The dish comes before the snacks: while the order still has a base, the snack fields below are
  // not looked at.
  if (order->_base != FOOD_TYPE::NONE) {
    const ServeDesk* desks = desk.Get();
    if (!desks) return;
    const ServeItem* dish = desks->DishOn(0);
    // s must name the same desk as the dish, because it later picks the anchor in
    // serveItemPosList. A bowl order gives desk 1, a take-away order desk 0.
    if (helperType == FOOD_TYPE::MORQUEL_MANGKOK) {
      dish = desks->DishOn(1);
      s = 1;
    } else if (helperType == FOOD_TYPE::MORQUEL_BUNGKUS) {
      dish = desks->DishOn(0);
      s = 0;
    }
    if (!dish) return;
    if (helperType == FOOD_TYPE::NONE) {
      heplerState = HELPER_STATE::NONE;
      SetUpHelperPos(s, HELPER_STATE::NONE, TOPPING_FOOD_ITEM::NONE, 0);
    }
    const TOPPING_FOOD_ITEM t = GetToppingHelper(dish->_topping, order->_toppings);
    // A missing base is tested before the topping result, so an empty dish gets the BASE hint even
    // if its toppings are incomplete or wrong. Only with the base in place does t choose between
    // serving, binning and adding a topping.
    if (!dish->_isBaseFoodActive) {
      heplerState = HELPER_STATE::BASE;
      SetUpHelperPos(s, HELPER_STATE::BASE, t, c);
    } else if (t == TOPPING_FOOD_ITEM::TOPPING_COMPLETED) {
      heplerState = HELPER_STATE::SERVE;
      SetUpHelperPos(s, HELPER_STATE::SERVE, TOPPING_FOOD_ITEM::TOPPING_COMPLETED, c);
    } else if (t == TOPPING_FOOD_ITEM::TOPPING_MISSPLACED) {
      heplerState = HELPER_STATE::TRASHED;
    } else {
      heplerState = HELPER_STATE::TOPPING;
      SetUpHelperPos(s, HELPER_STATE::TOPPING, t, c);
    }
    Say("Hint slot ", c, " dish ", ItemNames::Of(helperType),
        heplerState == HELPER_STATE::TRASHED ? " throw to recyclebin " : "", " state ",
        static_cast<int>(heplerState), " topping ", ItemNames::Of(t));
    return;
  }

  FOOD_TYPE drink = FOOD_TYPE::NONE;
  // The first filled field wins: with _drinkItem empty and both others set, the hint is for
  // _drinkItem2.
  if (order->_drinkItem != FOOD_TYPE::NONE) {
    engine::Log::Info("Customer order snack 1");
    drink = order->_drinkItem;
  } else if (order->_drinkItem2 != FOOD_TYPE::NONE) {
    engine::Log::Info("Customer order snack 2");
    drink = order->_drinkItem2;
  } else if (order->_drinkItem3 != FOOD_TYPE::NONE) {
    engine::Log::Info("Customer order snack 3");
    drink = order->_drinkItem3;
  }
  if (drink == FOOD_TYPE::NONE) {
    NoOrderToHint(c, ItemNames::Of(customer->_state));
    return;
  }
  heplerState = HELPER_STATE::SERVE_SNACK;
  // The drink passes through the topping parameter as a plain number; the SERVE_SNACK case reads
  // it as a food type again.
  SetUpHelperPos(s, HELPER_STATE::SERVE_SNACK, static_cast<TOPPING_FOOD_ITEM>(drink), c);
  Say("Hint slot ", c, " snack ", ItemNames::Of(drink));
}

void ServeHelper::NoOrderToHint(int slot, std::string_view stateName) {
  Say("CUstomer not yet have order ,customer slot id = ", slot, " ", stateName);
  heplerState = HELPER_STATE::NONE;
  // State NONE moves both points to the parking place, so an earlier hint does not stay on show.
  SetUpHelperPos(0, HELPER_STATE::NONE, TOPPING_FOOD_ITEM::NONE, 0);
}

// Walks the requested slots in order and stops at the first mismatch. With wanted {1, 0, 1} and
// served {5, 0, 0}, slots 0 and 1 agree and slot 2 is returned. With wanted {0, 1} and served {5,
// 0}, slot 0 gives TOPPING_MISSPLACED before the missing slot 1 is seen.
TOPPING_FOOD_ITEM ServeHelper::GetToppingHelper(std::span<const FOOD_TYPE> toppingServe,
                                                std::span<const int> toppingRequested) {
  for (std::size_t k = 0; k < toppingRequested.size(); ++k) {
    // A served list shorter than the request counts as empty from there on, so the index never
    // runs past its end.
    const int served = k < toppingServe.size() ? static_cast<int>(toppingServe[k]) : 0;
    const int wanted = toppingRequested[k];
    Say("Seller food container [", static_cast<int>(k), "] ", served,
        " Customer Request topping  [", static_cast<int>(k), "] ", wanted);
    const auto slot = static_cast<TOPPING_FOOD_ITEM>(k);
    if (wanted > 0 && served <= 0) {
      Say("Customer topping Request ", ItemNames::Of(slot));
      return slot;
    }
    if (wanted == 0 && served > 0) {
      Say("TOPPING_MISSPLACED customer doesn't request topping  ", ItemNames::Of(slot));
      return TOPPING_FOOD_ITEM::TOPPING_MISSPLACED;
    }
  }
  return TOPPING_FOOD_ITEM::TOPPING_COMPLETED;
}

void ServeHelper::SetUpHelperPos(int serveid, HELPER_STATE state,
                                 TOPPING_FOOD_ITEM toppingFoodItemRequested, int slotSelect) {
  // The meaning of this number depends on the state: a topping slot for TOPPING, a food type for
  // SERVE_SNACK and TAKE_PAYMENT.
  const int value = static_cast<int>(toppingFoodItemRequested);
  engine::Transform* from = nullptr;
  engine::Transform* to = nullptr;
  switch (state) {
    case HELPER_STATE::NONE:
      if (engine::Transform* park = hideDummyPos.Get()) {
        if (engine::Transform* pointA = dummyDragA.Get()) pointA->SetPosition(park->position());
        if (engine::Transform* pointB = dummyDragB.Get()) pointB->SetPosition(park->position());
      }
      return;
    case HELPER_STATE::BASE:
      from = baseFoodItemPos.Get();
      to = At(serveItemPosList, serveid);
      break;
    case HELPER_STATE::TOPPING:
      from = At(toppingPosList, value);
      to = At(serveItemPosList, serveid);
      break;
    case HELPER_STATE::SERVE:
      from = At(serveItemPosList, serveid);
      to = At(customerPosList, slotSelect);
      break;
    case HELPER_STATE::SERVE_SNACK:
      // Type 18 gives entry 2; a type below 16 gives a negative index, for which At returns null,
      // ending in the warning below.
      from = At(snackPosList, value - 16);  // the drink's food type: the drink index + 16
      to = At(customerPosList, slotSelect);
      break;
    case HELPER_STATE::TAKE_PAYMENT:
      from = At(customerPosList, slotSelect);
      // Payment is a tap in one place, so both points share the customer's anchor.
      to = from;
      break;
    case HELPER_STATE::TRASHED:
      return;
  }
  engine::Transform* pointA = dummyDragA.Get();
  engine::Transform* pointB = dummyDragB.Get();
  HelperGuide* guide = helperguide.Get();
  // Everything is checked before either point moves, so a missing anchor leaves the earlier
  // positions whole instead of half updated.
  if (!from || !to || !pointA || !pointB || !guide) {
    engine::Log::Warning("ServeHelper: a hint anchor is missing");
    return;
  }
  pointA->SetPosition(from->position());
  pointB->SetPosition(to->position());
  guide->SetUp(static_cast<FOOD_TYPE>(value), state, pointA, pointB);
}
