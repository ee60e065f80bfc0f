/*
 * Plays the game through the same pointer events a finger would cause. Update() first carries on a
 * gesture under way, then lets a pause run out, and only then has Think() look at the screen for
 * the next move, with the kitchen coming last. Planners describe a move as a Gesture of two screen
 * points and a number of moves, which Play() feeds to engine::Input one event per call. The
 * kitchen planners read the stage's objects directly but act on them only through these events.
 * BuildAutoplayPlayer() has to fill in the references, many of them matched by index, before any
 * of this can work.
 */
#include "app/autoplay_player.h"

#include <algorithm>
#include <cmath>

#include "app/scene_assembly.h"
#include "core/game_controller.h"
#include "core/item_enums.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/paged_scroll_view.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "screens/stage_button.h"
#include "screens/ui_achievement.h"
#include "screens/ui_menu.h"
#include "screens/ui_stage_event.h"
#include "stage/customer_class.h"
#include "stage/customer_manager.h"
#include "stage/customer_slot.h"
#include "stage/drink_slot.h"
#include "stage/food_item_request.h"
#include "stage/food_slot.h"
#include "stage/recycle_bin_slot.h"
#include "stage/serve_desk.h"
#include "stage/serve_item.h"
#include "stage/stage_manager.h"
#include "stage/topping_slot.h"

namespace app {

namespace {

constexpr int kNoSlot = -1;

engine::Vector2 WorldOf(const engine::GameObject* go) { return go->transform().position().xy(); }

// Hidden parents count too: an object that is active itself but sits in a closed panel is not
// usable.
bool Usable(const engine::GameObject* go) { return go != nullptr && go->activeInHierarchy(); }

// For references to components, whose game object decides whether they can be used.
template <class T>
bool Usable(const engine::Ref<T>& ref) {
  const T* t = ref.Get();
  return t != nullptr && t->gameObject().activeInHierarchy();
}

// The desk that holds the container an order's dish comes in.
int DeskFor(FOOD_TYPE base) { return base == FOOD_TYPE::SYROFOAM ? 0 : 1; }

// Without a stage there is no penalty. Decide() asks this before it clears a desk.
bool BinLosesTheStage() {
  const StageManager* stage = StageManager::Instance;
  return stage != nullptr && stage->CurRandomGamePenalty == GAME_PENALTY::RECYCLE_BIN;
}

}  // namespace

// Equal ends and 0 moves mark a tap. target must not be null, and its position is taken now, so a
// target that moves before the press is missed.
void AutoplayPlayer::Tap(engine::GameObject* target, Gesture& out) const {
  const engine::Vector2 p = engine::Camera::main().WorldToScreen(WorldOf(target));
  out = Gesture{p, p, 0};
}

// Asks for at least 2 moves even if _dragMoves is smaller, so the pointer passes a point on the
// way before it reaches the target. Like a tap, both ends are fixed at planning time.
void AutoplayPlayer::Drag(engine::Vector2 fromWorld, engine::Vector2 toWorld, Gesture& out) const {
  const engine::Camera& camera = engine::Camera::main();
  out = Gesture{camera.WorldToScreen(fromWorld), camera.WorldToScreen(toWorld),
                std::max(2, _dragMoves)};
}

void AutoplayPlayer::Update() {
  // Unscaled, so the player keeps acting when the game's time is slowed or stopped.
  const float dt = engine::Time::unscaledDeltaTime();
  // A gesture once begun is played to its release before anything else is considered; otherwise
  // the pointer could stay down.
  if (_step != Step::Idle) {
    Play(dt);
    return;
  }
  if (_wait > 0.0f) {
    _wait -= dt;
    return;
  }
  // Never against someone else's pointer.
  if (engine::Input::pointerDown()) return;
  Think();
}

// Chooses at most one gesture. A planner answers with a gesture, or sets waiting when something on
// screen must finish first; either answer shuts out the planners after it and the kitchen.
void AutoplayPlayer::Think() {
  Gesture next;
  bool planned = false;
  bool waiting = false;
  // What the services put over every screen comes first (the house ad), then the screens
  // around play.
  if (PlanServices(next)) {
    planned = true;
  } else if (_servicesWait) {
    // The flag is used up here, so it delays by one think interval unless PlanServices() raises it
    // again.
    _servicesWait = false;
    _wait = _thinkSeconds;
    return;
  } else {
    // Dialogs over everything, then the medal menu and the story, then shopping: all of them
    // come before the stage path, which always has a stage to press.
    planned = PlanDialog(next, waiting);
    if (!planned && !waiting) planned = PlanMonthlyEvents(next, waiting);
    // WalkScreens() is asked only when PlanShop() has nothing to do.
    if (!planned && !waiting) planned = PlanShop(next) || WalkScreens(next, waiting);
  }
  // The kitchen gets its turn only when nothing above claimed this one. When WatchTutorial()
  // answers true it has set a longer _wait of its own, so Think() returns at once, before the
  // usual interval would overwrite it.
  const bool kitchen = !planned && !waiting && !_idle &&
                       GameController::CurScene == GAME_SCENE::INGAME && !PopupShown();
  // The tutorial's hand is watched before the kitchen is played.
  if (kitchen && WatchTutorial()) return;
  if (kitchen) {
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    // The draw lies in [0, 1), so a chance of 1 errs on every turn. At 0 no number is drawn at
    // all, which leaves the random sequence untouched. The counter goes up for each attempt, even
    // if WrongMove() finds nothing to do.
    if (_wrongMoveChance > 0.0f && chance(_rng) < _wrongMoveChance) {
      // Wrong on purpose; when no wrong move can be made, nothing is done (not a right one).
      ++_wrongMovesDone;
      planned = WrongMove(next);
    } else {
      planned = Decide(next);
    }
  }
  // Set before the gesture starts, but Update() counts it down only once the gesture is over, so
  // the pause follows the release.
  _wait = _thinkSeconds;
  if (!planned) return;
  _gesture = next;
  _moveIndex = 0;
  _moveTime = 0.0f;
  _step = Step::Pressing;
  // Presses in the same frame in which the move was chosen, before the scene can change under it.
  Play(0.0f);
}

// At most one pointer event per frame: press, the moves of a drag spread over its time,
// release.
void AutoplayPlayer::Play(float dt) {
  switch (_step) {
    case Step::Pressing:
      engine::Input::PointerDown(_gesture.from);
      // A tap has no moves and goes straight to its release on the next call.
      _step = _gesture.moves > 0 ? Step::Moving : Step::Releasing;
      break;
    case Step::Moving: {
      _moveTime += dt;
      // With no drag time set all moves are due at once, yet they still go out one per call.
      const float share = _dragSeconds > 0.0f ? _moveTime / _dragSeconds : 1.0f;
      // How many moves should have been made by now. Of 10 moves at a share of 0.35, 1 + 3 = 4 are
      // due; the added 1 makes the first due immediately, and the limit holds once the time is up.
      // After a slow frame the drag lags behind and takes longer rather than skipping points.
      const int due = std::min(_gesture.moves,
                               1 + static_cast<int>(share * static_cast<float>(_gesture.moves)));
      if (_moveIndex >= due) break;  // the finger rests a moment
      ++_moveIndex;
      // The last move gives exactly 1, so the pointer is on the target before the release.
      const float t = static_cast<float>(_moveIndex) / static_cast<float>(_gesture.moves);
      engine::Input::PointerMove(
          engine::Vector2{_gesture.from.x + (_gesture.to.x - _gesture.from.x) * t,
                          _gesture.from.y + (_gesture.to.y - _gesture.from.y) * t});
      if (_moveIndex >= _gesture.moves) _step = Step::Releasing;
      break;
    }
    case Step::Releasing:
      engine::Input::PointerUp(_gesture.to);
      _step = Step::Idle;
      ++_gesturesDone;
      break;
    case Step::Idle:
      break;
  }
}

// Tells whether the player has read the order of the customer at this slot, and notes it when it
// is first seen. A true result also guarantees that slot, bubble and customer exist, which the
// callers rely on when they use them without a test.
bool AutoplayPlayer::OrderKnown(int slot) {
  CustomerSlot* counter = _slots[static_cast<std::size_t>(slot)].Get();
  FoodItemRequest* bubble = _bubbles[static_cast<std::size_t>(slot)].Get();
  const CustomerManager* manager = CustomerManager::Instance;
  if (counter == nullptr || bubble == nullptr || manager == nullptr) return false;
  const CustomerClass* guest = counter->CurrentCustomer();
  if (guest == nullptr || guest->_state != CUSTOMER_STATE::WAITING_ORDER) return false;
  // The id belongs to the customer, not the slot: when someone new steps up it no longer matches
  // the remembered one, and the order has to be read again.
  const std::string& id = manager->_customerSlotsUniqueId[static_cast<std::size_t>(slot)];
  std::string& seen = _orderSeenFor[static_cast<std::size_t>(slot)];
  // An empty id never counts as remembered, since it would match a blank entry.
  if (seen == id && !id.empty()) return true;
  // Read once the bubble has popped up with the order in view; remembered while a
  // forgetful customer hides it.
  const engine::Animator* anim = bubble->_anim.Get();
  const engine::GameObject* forget = bubble->_forgetBaloon.Get();
  // The bubble must have finished popping up, and the forgetful customer's balloon must not cover
  // it.
  const bool shown = anim != nullptr && anim->IsInState("Shown") && !Usable(forget);
  if (!shown) return false;
  seen = id;
  return true;
}

// True while the dish can still become this order: a topping too many rules it out, a missing one
// does not. With toppings 0 and 2 ordered, a dish holding only topping 0 fits, but one holding
// topping 1 does not. The base food is left to DishComplete().
bool AutoplayPlayer::DishFits(const ServeItem& dish, const FoodItemRequest& order) const {
  if (dish._baseType != order._base || dish._foodType != order._foodItem) return false;
  for (std::size_t k = 0; k < dish._topping.size(); ++k) {
    if (dish._topping[k] == FOOD_TYPE::NONE) continue;
    // Toppings are matched by position, and one beyond the order's list was not asked for.
    if (k >= order._toppings.size() || order._toppings[k] != 1) return false;
  }
  return true;
}

// Adds to DishFits() that the base food is in and that no ordered topping is missing; together
// they demand exactly the ordered set.
bool AutoplayPlayer::DishComplete(const ServeItem& dish, const FoodItemRequest& order) const {
  if (!dish._isBaseFoodActive || !DishFits(dish, order)) return false;
  for (std::size_t k = 0; k < order._toppings.size(); ++k) {
    if (order._toppings[k] == 1 &&
        (k >= dish._topping.size() || dish._topping[k] == FOOD_TYPE::NONE)) {
      return false;
    }
  }
  return true;
}

// Picks the most urgent kitchen move: a waiting coin, an empty pot, the next step of an order, and
// last a desk to clear. False means that nothing useful can be done now, and the player looks
// again after its pause.
bool AutoplayPlayer::Decide(Gesture& out) {
  // Coins first: a happy customer whose coin waits still loses patience.
  for (std::size_t s = 0; s < _slots.size(); ++s) {
    const CustomerSlot* slot = _slots[s].Get();
    engine::GameObject* coin = _payCoins[s].Get();
    if (slot != nullptr && slot->_isCoinReady && Usable(coin)) {
      Tap(coin, out);
      return true;
    }
  }
  FoodSlot* pot = _pot.Get();
  // Comes before the orders because PlanDish() can take the base food only from a pot that has
  // finished cooking and has soup in it.
  if (Usable(_pot) && pot->_soupCount <= 0.0f && pot->_cookPhase == COOK_TYPE::IDLE) {
    Tap(&pot->gameObject(), out);
    return true;
  }
  // The customers whose orders are known, the least patient first.
  std::array<int, 3> order{kNoSlot, kNoSlot, kNoSlot};
  std::array<float, 3> patience{};
  int count = 0;
  for (int s = 0; s < 3; ++s) {
    if (!OrderKnown(s)) continue;
    const CustomerClass* guest = _slots[static_cast<std::size_t>(s)]->CurrentCustomer();
    // The share left counts, not the seconds: 6 of 20 (0.3) is served before 5 of 10 (0.5). A
    // customer without a maximum gets 0 and goes first.
    patience[static_cast<std::size_t>(s)] =
        guest->_cooldownMax > 0.0f ? guest->_cooldown / guest->_cooldownMax : 0.0f;
    order[static_cast<std::size_t>(count++)] = s;
  }
  // Least patient first; three entries at most (std::sort here trips g++'s bounds warning at -O3).
  for (int i = 1; i < count; ++i) {
    // Insertion sort over slot numbers; the strict comparison leaves customers with equal patience
    // in slot order.
    for (int j = i;
         j > 0 && patience[static_cast<std::size_t>(order[static_cast<std::size_t>(j)])] <
                      patience[static_cast<std::size_t>(order[static_cast<std::size_t>(j - 1)])];
         --j) {
      std::swap(order[static_cast<std::size_t>(j)], order[static_cast<std::size_t>(j - 1)]);
    }
  }
  for (int i = 0; i < count; ++i) {
    // If nothing can be done for the most urgent customer at the moment, the next one gets the
    // turn.
    if (PlanOrder(order[static_cast<std::size_t>(i)], out)) return true;
  }
  // A dish that nobody can take blocks its desk: throw it away when that costs nothing.
  const ServeDesk* desks = _desks.Get();
  // Clearing a desk needs the setting, a usable bin and a stage in which binning is not the losing
  // condition.
  if (desks == nullptr || !_binUnwantedDishes || BinLosesTheStage() || !Usable(_bin)) return false;
  for (int p = 0; p < ServeDesk::kDeskCount; ++p) {
    const ServeItem* dish = desks->DishOn(p);
    if (dish == nullptr) continue;
    bool used = false;
    for (std::size_t k = 0; k < dish->_topping.size(); ++k)
      used = used || dish->_topping[k] != FOOD_TYPE::NONE;
    // A dish with neither base food nor toppings is still empty and blocks nobody.
    if (!used && !dish->_isBaseFoodActive) continue;
    bool wanted = false;
    for (int s = 0; s < 3 && !wanted; ++s) {
      const FoodItemRequest* bubble = _bubbles[static_cast<std::size_t>(s)].Get();
      // DishFits() rather than DishComplete(), so that a half-made dish someone is waiting for is
      // kept. OrderKnown() goes first because it also vouches for the bubble.
      wanted = OrderKnown(s) && bubble->_base != FOOD_TYPE::NONE && DishFits(*dish, *bubble);
    }
    if (wanted) continue;
    // Keep it while a customer still to order might want it: only bin it when every slot
    // is taken by a customer who has ordered.
    bool allOrdered = true;
    for (int s = 0; s < 3 && allOrdered; ++s) allOrdered = OrderKnown(s);
    if (!allOrdered) continue;
    Drag(WorldOf(&dish->gameObject()), WorldOf(&_bin->gameObject()), out);
    return true;
  }
  return false;
}

// Plans one step of this customer's order, drinks before the dish since they need no preparation.
// False when no step is possible now.
bool AutoplayPlayer::PlanOrder(int slot, Gesture& out) {
  const FoodItemRequest* bubble = _bubbles[static_cast<std::size_t>(slot)].Get();
  engine::GameObject* drop = _dropAreas[static_cast<std::size_t>(slot)].Get();
  if (bubble == nullptr || !Usable(drop)) return false;
  for (const FOOD_TYPE drink : {bubble->_drinkItem, bubble->_drinkItem2, bubble->_drinkItem3}) {
    if (drink == FOOD_TYPE::NONE) continue;
    // Drinks are numbered on from TEMPE_MENDOAN, and the distance from it is the station's index:
    // that value itself means station 0.
    const int d = static_cast<int>(drink) - static_cast<int>(FOOD_TYPE::TEMPE_MENDOAN);
    if (d < 0 || d >= static_cast<int>(_drinkStations.size())) continue;
    const auto& station = _drinkStations[static_cast<std::size_t>(d)];
    // A closed station does not hold up the order; the next drink or the dish is tried.
    if (!Usable(station)) continue;
    Drag(WorldOf(&station->gameObject()), WorldOf(drop), out);
    return true;
  }
  if (bubble->_base == FOOD_TYPE::NONE) return false;
  return PlanDish(slot, DeskFor(bubble->_base), out);
}

// Moves the dish one step on: serve it if complete, otherwise add the base food, otherwise the
// first missing topping. It expects PlanOrder() to have checked the bubble and the drop area.
bool AutoplayPlayer::PlanDish(int slot, int desk, Gesture& out) {
  const FoodItemRequest* bubble = _bubbles[static_cast<std::size_t>(slot)].Get();
  const ServeDesk* desks = _desks.Get();
  const ServeItem* dish = desks != nullptr ? desks->DishOn(desk) : nullptr;
  // Customers whose orders use the same container share a desk, so the dish on it may have been
  // started for someone else. It is then left alone.
  if (dish == nullptr || !DishFits(*dish, *bubble)) return false;
  const engine::Vector2 dishAt = WorldOf(&dish->gameObject());
  if (DishComplete(*dish, *bubble)) {
    Drag(dishAt, WorldOf(_dropAreas[static_cast<std::size_t>(slot)].Get()), out);
    return true;
  }
  if (!dish->_isBaseFoodActive) {
    const FoodSlot* pot = _pot.Get();
    // When the pot is not ready the code falls through to the toppings, which can go on while the
    // soup cooks.
    if (Usable(_pot) && pot->_cookPhase == COOK_TYPE::COOKING_FINISH && pot->_soupCount > 0.0f) {
      Drag(WorldOf(&pot->gameObject()), dishAt, out);
      return true;
    }
  }
  for (std::size_t k = 0; k < bubble->_toppings.size() && k < _toppingStations.size(); ++k) {
    // The order's entry, the dish's place and the station all share the index k.
    if (bubble->_toppings[k] != 1 || dish->_topping[k] != FOOD_TYPE::NONE) continue;
    const auto& station = _toppingStations[k];
    if (!Usable(station)) continue;
    Drag(WorldOf(&station->gameObject()), dishAt, out);
    return true;
  }
  return false;  // waiting for the pot
}

// Tries one of four kinds of mistake, each equally likely. If the chosen kind is impossible just
// now it returns false and does not try another.
bool AutoplayPlayer::WrongMove(Gesture& out) {
  std::uniform_int_distribution<int> pick(0, 3);
  const ServeDesk* desks = _desks.Get();
  // The customers whose orders are known, and the drop areas they stand at.
  std::array<int, 3> known{};
  int count = 0;
  for (int s = 0; s < 3; ++s) {
    // Packs the usable slots at the front: with slots 0 and 2 known, known begins 0, 2 and count
    // is 2.
    if (OrderKnown(s) && Usable(_dropAreas[static_cast<std::size_t>(s)].Get())) known[count++] = s;
  }
  // The lower limit of 0 keeps the range valid when nobody is known; the cases that use it return
  // first when count is 0.
  std::uniform_int_distribution<int> whom(0, std::max(count - 1, 0));
  switch (pick(_rng)) {
    case 0: {  // a drink the customer did not ask for
      if (count == 0) return false;
      const int slot = known[static_cast<std::size_t>(whom(_rng))];
      const FoodItemRequest* bubble = _bubbles[static_cast<std::size_t>(slot)].Get();
      for (std::size_t d = 0; d < _drinkStations.size(); ++d) {
        if (!Usable(_drinkStations[d])) continue;
        // The reverse of the step in PlanOrder(): from station index back to drink.
        const auto type = static_cast<FOOD_TYPE>(static_cast<int>(FOOD_TYPE::TEMPE_MENDOAN) +
                                                 static_cast<int>(d));
        if (type == bubble->_drinkItem || type == bubble->_drinkItem2 ||
            type == bubble->_drinkItem3) {
          continue;
        }
        Drag(WorldOf(&_drinkStations[d]->gameObject()),
             WorldOf(_dropAreas[static_cast<std::size_t>(slot)].Get()), out);
        return true;
      }
      return false;
    }
    case 1: {  // a dish the customer's order does not match
      if (count == 0 || desks == nullptr) return false;
      const int slot = known[static_cast<std::size_t>(whom(_rng))];
      const FoodItemRequest* bubble = _bubbles[static_cast<std::size_t>(slot)].Get();
      for (int p = 0; p < ServeDesk::kDeskCount; ++p) {
        const ServeItem* dish = desks->DishOn(p);
        // An unfinished dish counts as wrong too, and for a customer who ordered only drinks any
        // dish does.
        if (dish == nullptr || (bubble->_base != FOOD_TYPE::NONE && DishComplete(*dish, *bubble))) {
          continue;
        }
        Drag(WorldOf(&dish->gameObject()),
             WorldOf(_dropAreas[static_cast<std::size_t>(slot)].Get()), out);
        return true;
      }
      return false;
    }
    case 2: {  // a dish thrown away
      // Neither the bin penalty nor whether anyone wants the dish is considered here, unlike in
      // Decide().
      if (desks == nullptr || !Usable(_bin)) return false;
      for (int p = 0; p < ServeDesk::kDeskCount; ++p) {
        if (const ServeItem* dish = desks->DishOn(p)) {
          Drag(WorldOf(&dish->gameObject()), WorldOf(&_bin->gameObject()), out);
          return true;
        }
      }
      return false;
    }
    default:  // the customers are left waiting, the coins untapped
      return false;
  }
}

// Creates the player in the engine's scene and hands it the objects it watches and presses. The
// scene must be assembled first, since the references are copied at this moment and later changes
// to StallScene do not reach the player.
engine::Ref<AutoplayPlayer> BuildAutoplayPlayer(engine::Engine& engine, StallScene& scene,
                                                std::uint64_t seed) {
  engine::GameObject* go = engine.scene().CreateObject("AutoplayPlayer");
  auto* player = go->AddComponent<AutoplayPlayer>();
  // The same seed gives the same sequence of random draws.
  player->Seed(seed);
  // Slots, bubbles, drop areas and coins are read with one common index, so all four lists must be
  // in the same counter order.
  player->_slots = scene.counterSlots;
  player->_bubbles = scene.orderBubbles;
  player->_dropAreas = scene.dropAreas;
  player->_payCoins = scene.payCoins;
  // The order of both station lists matters: a topping's position and a drink's distance from
  // TEMPE_MENDOAN are used as indices into them.
  player->_toppingStations = scene.toppingStations;
  player->_drinkStations = scene.drinkStations;
  player->_pot = scene.pot;
  player->_desks = scene.serveDesk;
  player->_bin = scene.recycleBin;
  player->_shop.confirmBackButton = scene.confirmBackButton;
  player->_shop.openButton = scene.shopButton;
  player->_shop.shop = scene.shop;
  player->_shop.backButton = scene.shopBackButton;
  player->_houseAdPanel = scene.houseAdPanel;
  player->_houseAdClose = scene.houseAdCloseButton;
  player->_extraTime.openButton = scene.addTimeButton;
  // Without a menu these two panels stay unset.
  if (const UIMenu* menu = scene.menu) {
    player->_extraTime.panel = menu->_UIAddTime;
    player->_extraTime.rewardPanel = menu->_UIPopUpRewards;
  }
  player->_extraTime.adButton = scene.adTimeButton;
  player->_extraTime.rewardOk = scene.rewardOkButton;
  player->_screens.title = scene.titleScreen;
  player->_screens.titlePanel = scene.titlePanel;
  player->_screens.playButton = scene.playButton;
  player->_screens.resumeButton = scene.resumeButton;
  player->_screens.languagePanel = scene.languagePanel;
  player->_screens.languageOk = scene.languageOkButton;
  player->_screens.stagePath = scene.stagePath;
  player->_screens.confirmStart = scene.confirmStartButton;
  player->_screens.resultNext = scene.resultNextButton;
  player->_screens.review = {scene.reviewRateButton, scene.reviewFeedbackButton,
                             scene.reviewMailButton, scene.reviewLaterButton};
  player->_screens.pauseButton = scene.pauseButton;
  player->_screens.leaveButton = scene.leaveButton;
  player->_screens.leaveConfirm = scene.leaveConfirmButton;
  player->_screens.pauseResume = scene.pauseResumeButton;
  player->_savings.openBoard = scene.savingsButton;
  player->_savings.confirmBack = scene.confirmBackButton;
  player->_savings.board = scene.savingsPanel;
  player->_savings.openConfirm = scene.savingsOpenButton;
  player->_savings.back = scene.savingsBackButton;
  player->_savings.confirm = scene.savingsConfirm;
  player->_savings.multiplier = scene.savingsMultiplierButton;
  if (UIAchievement* savings = scene.savings.Get()) {
    player->_savings.multiplierLabel = savings->_textMultiplier;
  }
  player->_savings.deposit = scene.savingsDepositButton;
  player->_savings.close = scene.savingsCloseButton;
  player->_savings.endings = scene.endingPanels;
  player->_episodes.openList = scene.episodesButton;
  player->_episodes.confirmBack = scene.confirmBackButton;
  // Indexed by episode number, with the event episode at 2, as WantedEpisode() returns it.
  player->_episodes.cards = scene.episodeCards;
  player->_episodes.stories = {scene.introPanel, scene.intro2Panel};
  player->_episodes.eventList = scene.eventStagesPanel;
  if (UIStageEvent* list = scene.stageEvent.Get()) {
    // PlanEventStages() uses a button's position both to find its save record and to work out its
    // page, 20 to a page: the button at index 20 is the first on page 1.
    for (const engine::Ref<StageButton>& button : list->_lsStageButton) {
      if (StageButton* b = button.Get())
        player->_episodes.eventButtons.emplace_back(&b->gameObject());
    }
  }
  if (engine::GameObject* pages = scene.eventStagePages.Get()) {
    // May come back null, in which case PlanEventStages() taps the stage without turning pages.
    player->_episodes.eventPages = pages->GetComponent<engine::PagedScrollView>();
  }
  player->_episodes.eventBack = scene.eventEpisodesButton;
  player->_episodes.eventPrevious = scene.eventPreviousPage;
  player->_episodes.eventNext = scene.eventNextPage;
  player->_episodes.claim = scene.eventClaimButton;
  for (const StallScene::PopupClose& popup : scene.popupCloses) {
    player->_screens.popups.push_back({popup.panel, popup.close});
  }
  player->_screens.questWidget = scene.questWidget;
  player->_screens.storyButton = scene.storyButton;
  player->_screens.medalPanel = scene.medalPanel;
  player->_screens.medalBack = scene.medalBackButton;
  player->_screens.medalNext = scene.medalNextButton;
  player->_screens.dialogs = scene.dialogs;
  player->_screens.dialogDim = scene.dialogDim;
  player->_tutorial = scene.tutorial;
  // Leaves the scene a reference to the player, so it can be reached later without the returned
  // one.
  scene.autoplay = player;
  return player;
}

}  // namespace app
