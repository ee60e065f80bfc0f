/*
 * Builds a complete playable kitchen in code and gives tests the moves of a player. The
 * constructor creates and wires the objects, StartStage() runs a stage that tests cannot end by
 * accident, and Seat() places a customer with a chosen order. BuildDish() and DragToPoint() go
 * through Drag(), which also checks that nothing stays held after the drop. A test has to start
 * the stage before it seats anyone. Indices of slots, desks and stations mean the same in the
 * fixture's arrays and in the lists given to the game objects.
 */
#include "tests/stage/kitchen_scene.h"

#include <cmath>
#include <numeric>

#include "core/event_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/item_catalog.h"
#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "core/object_pool.h"
#include "engine/animator.h"
#include "engine/tween_animation.h"
#include "engine/ui.h"
#include "screens/monthly_event_controller.h"
#include "stage/coin_class.h"
#include "stage/coin_text_class.h"
#include "stage/customer_class.h"
#include "stage/customer_manager.h"
#include "stage/customer_scene_timing.h"
#include "stage/customer_slot.h"
#include "stage/drink_item.h"
#include "stage/drink_slot.h"
#include "stage/drink_upgrade_sprite.h"
#include "stage/food_item.h"
#include "stage/food_item_request.h"
#include "stage/food_slot.h"
#include "stage/helper_guide.h"
#include "stage/particle_icon.h"
#include "stage/pedestrian_class.h"
#include "stage/recycle_bin_slot.h"
#include "stage/serve_desk.h"
#include "stage/serve_helper.h"
#include "stage/serve_item.h"
#include "stage/stage_manager.h"
#include "stage/stage_rules.h"
#include "stage/topping_item.h"
#include "stage/topping_slot.h"
#include "stage/topping_upgrade_sprite.h"

namespace test {

// Drinks follow each other in FOOD_TYPE from 16 on, so station 5 gives the value 21.
FOOD_TYPE Drink(int d) { return static_cast<FOOD_TYPE>(d + 16); }

// Turns topping indices into the seven flags an order holds: {1, 4} becomes 0,1,0,0,1,0,0. An
// index given twice changes nothing. Indices must lie in 0..6, as they are used unchecked.
std::vector<int> Flags(const std::vector<int>& slots) {
  std::vector<int> flags(7, 0);
  for (int k : slots) flags[static_cast<std::size_t>(k)] = 1;
  return flags;
}

// The events are static and are given this object's address, so the recorder must stay at one
// place in memory while it listens.
KitchenHubRecorder::KitchenHubRecorder() {
  EventManager::onUpdateActionEvent.Add<&KitchenHubRecorder::OnAction>(this);
  EventManager::onPlayCustomerAnimationEvent.Add<&KitchenHubRecorder::OnReaction>(this);
  EventManager::onAddCoinEvent.Add<&KitchenHubRecorder::OnCoin>(this);
  EventManager::onCustomerPayEvent.Add<&KitchenHubRecorder::OnPay>(this);
}

// Each Add in the constructor needs its Remove here; a handler left behind would be called on a
// destroyed recorder by the next test that raises the event.
KitchenHubRecorder::~KitchenHubRecorder() {
  EventManager::onUpdateActionEvent.Remove<&KitchenHubRecorder::OnAction>(this);
  EventManager::onPlayCustomerAnimationEvent.Remove<&KitchenHubRecorder::OnReaction>(this);
  EventManager::onAddCoinEvent.Remove<&KitchenHubRecorder::OnCoin>(this);
  EventManager::onCustomerPayEvent.Remove<&KitchenHubRecorder::OnPay>(this);
}

int KitchenHubRecorder::Count(ACTION_TYPE a) const {
  int n = 0;
  for (ACTION_TYPE x : actions) n += x == a ? 1 : 0;
  return n;
}

// Counts a reaction for one slot only, so the same reaction at a neighbouring slot does not
// disturb a test.
int KitchenHubRecorder::Count(int slot, CUSTOMER_ANIMATION r) const {
  int n = 0;
  for (const auto& [s, x] : reactions) n += (s == slot && x == r) ? 1 : 0;
  return n;
}

// The float start value makes the sum run in float; without any coins the result is 0.
float KitchenHubRecorder::CoinTotal() const {
  return std::accumulate(coins.begin(), coins.end(), 0.0f);
}

namespace {

using engine::Vector2;
using engine::Vector3;

// Shared by the customers' standing places and the counter slots, which keeps each customer in
// line with its own bubble and drop area.
constexpr float kSpotX[3] = {-3.6f, 0.0f, 3.6f};

engine::GameObject* Node(engine::Scene& scene, const char* name, engine::GameObject* parent,
                         Vector3 at = {}) {
  engine::GameObject* go = scene.CreateObject(name, parent);
  go->transform().SetLocalPosition(at);
  return go;
}

// catchesHits decides whether the pointer can meet the picture. Gauges, icons and balloons pass
// false so that they do not cover the station or drop area they lie on.
engine::Image* Picture(engine::Scene& scene, const char* name, engine::GameObject* parent,
                       Vector3 at, Vector2 size, bool catchesHits) {
  engine::GameObject* go = Node(scene, name, parent, at);
  go->SetRectSize(size);
  auto* image = go->AddComponent<engine::Image>();
  image->raycastTarget = catchesHits;
  return image;
}

}  // namespace

// Later parts use pointers made by earlier ones, so the order of the blocks matters: templates,
// then kitchen and counter, then the idle hint, which refers to both.
KitchenSceneTest::KitchenSceneTest() {
  engine::Scene& s = world.scene();
  {
    engine::BuildScope build(s);
    catalog = Node(s, "Catalog", nullptr)->AddComponent<ItemManager>();
    ItemCatalog::FillPictures(*catalog);
    // The game's own templates: tokens, dishes, icons, customers and coins.
    kitchenTemplates = app::MakeKitchenTemplates(catalog);
    customerTemplates = app::MakeCustomerTemplates(catalog);
    const app::KitchenTemplates& kt = *kitchenTemplates;
    const app::CustomerTemplates& ct = *customerTemplates;
    // The catalog receives addresses inside the template objects, not copies, so the templates
    // have to live as long as anything may spawn from it.
    catalog->_foodItem = &kt.baseFood;
    catalog->_toppingItem = &kt.topping;
    catalog->_drinkItem = &kt.drink;
    // The table starts with 22 empty entries and the loops fill in the six dishes; entries they do
    // not reach stay null.
    catalog->_serveItems.assign(22, nullptr);
    for (int e = 0; e < 3; ++e) {
      for (int p = 0; p < 2; ++p) {
        // The index rule takes p before e, while the dishes are stored by e first and then p;
        // swapping either pair would put the wrong dish under an index.
        catalog->_serveItems[static_cast<std::size_t>(ItemIndexRules::DishTemplate(p, e))] =
            &kt.dishes[static_cast<std::size_t>(e)][static_cast<std::size_t>(p)];
      }
    }

    collector = &Node(s, "CoinCollector", nullptr, {-5.7f, 3.25f})->transform();
    stage->_coinCollector = collector;
    stage->_goalIconAttractorTarget = &Node(s, "GoalTarget", nullptr, {-4.5f, 3.25f})->transform();
    stage->_penaltyIconAttractorTarget =
        &Node(s, "PenaltyTarget", nullptr, {4.7f, 3.25f})->transform();
    stage->_eventIconAttractorTarget = &Node(s, "EventTarget", nullptr, {3.5f, 3.25f})->transform();

    engine::GameObject* managerGo = Node(s, "CustomerManager", nullptr);
    customers = managerGo->AddComponent<CustomerManager>();
    customers->_customerPrefab = &ct.customer;
    customers->_coinSatterPrefab = &ct.coin;
    customers->_customerSatterPrefab = &ct.happyCoin;
    customers->_coinSpawn = &ct.coinText;
    customers->_PedestrianPrefab = &ct.pedestrian;
    customers->_customerContainer = Node(s, "Customers", managerGo);
    customers->_pedestrianContainer = Node(s, "Walkers", managerGo);
    // Seat() spawns its customers here too, so they walk in from the same point as the manager's
    // own.
    entry = &Node(s, "Entry", managerGo, {7.4f, 0.42f})->transform();
    customers->_customerSpawnPosition = {entry};
    customers->_pSpawnPos = {entry, entry};

    // The kitchen, on the worktop.
    engine::GameObject* kitchen = Node(s, "Kitchen", nullptr);
    engine::Image* potImage = Picture(s, "Pot", kitchen, {-5.0f, -2.3f}, Vector2{1.4f, 1.4f}, true);
    engine::GameObject* potGo = &potImage->gameObject();
    auto* potAnim = potGo->AddComponent<engine::Animator>();
    // Each state has a condition named after it, such as IsStart for Start, so the names in this
    // list must match those the pot uses.
    for (const char* state : {"Finish", "Idle", "Start", "Progress"}) {
      potAnim->AddState(state, 1.0f, true);
      potAnim->AddTransition("", state, std::string("Is") + state);
    }
    pot = potGo->AddComponent<FoodSlot>();
    pot->_anim = potAnim;
    // A local copy lets the listener capture the component itself instead of the whole fixture.
    FoodSlot* cook = pot;
    potGo->AddComponent<engine::Button>()->onClick.AddListener(
        [cook] { cook->OnCookButtonPressed(); });
    pot->_santan = Picture(s, "Portions", potGo, {0.5f, -0.5f}, Vector2{0.4f, 0.3f}, false);
    // Six pictures, pot/0 to pot/5, so the index equals the number in the name.
    for (int n = 0; n <= 5; ++n) pot->_morquelImageSequence.push_back("pot/" + std::to_string(n));
    pot->_isiUlang = Node(s, "Refill", potGo);
    pot->_cookTimeImage = Node(s, "Gauge", potGo);
    pot->_cookTimeGauge =
        Picture(s, "Fill", pot->_cookTimeImage.Get(), {}, Vector2{1.2f, 0.1f}, false);

    engine::GameObject* desksGo = Node(s, "Desks", kitchen);
    desks = desksGo->AddComponent<ServeDesk>();
    helper = desksGo->AddComponent<ServeHelper>();
    // The order gives the desk numbers: desk 0 stands at x -3.3 and desk 1 at x -1.65.
    for (float x : {-3.3f, -1.65f}) {
      desks->_serveDesks.emplace_back(&Node(s, "Desk", desksGo, {x, -2.35f})->transform());
    }

    engine::Image* binImage = Picture(s, "Bin", kitchen, {0.0f, -3.0f}, Vector2{0.8f, 0.8f}, true);
    bin = binImage->gameObject().AddComponent<RecycleBinSlot>();
    bin->ParticleIconRecycleBin = &kt.recycleBinIcon;
    bin->ParticleIconRecycleBinSpawnPos = &Node(s, "BinIcon", &binImage->gameObject())->transform();

    for (int i = 0; i < 7; ++i) {
      // The stations run from x 0.9 to 5.7. At a width of 0.7 and a distance of 0.8 a gap of 0.1
      // remains, so a drag aimed at one station cannot hit its neighbour.
      const float x = 0.9f + 0.8f * static_cast<float>(i);
      engine::GameObject* t =
          &Picture(s, "Topping", kitchen, {x, -1.75f}, Vector2{0.7f, 0.7f}, true)->gameObject();
      auto* topping = t->AddComponent<ToppingSlot>();
      topping->_foodType = static_cast<FOOD_TYPE>(ItemIndexRules::ToppingFoodType(i));
      topping->_toppingItemType = static_cast<TOPPING_FOOD_ITEM>(i);
      auto* toppingArt = t->AddComponent<ToppingUpgradeSprite>();
      toppingArt->_id = i;
      toppingArt->_image = t->GetComponent<engine::Image>();
      toppingStations[static_cast<std::size_t>(i)] = topping;
      // Appended in station order, because the position in this list is the topping's index; the
      // drink list below works the same way.
      helper->toppingPosList.emplace_back(&t->transform());

      engine::GameObject* d =
          &Picture(s, "Drink", kitchen, {x, -2.95f}, Vector2{0.7f, 0.7f}, true)->gameObject();
      auto* drink = d->AddComponent<DrinkSlot>();
      drink->_foodType = static_cast<FOOD_TYPE>(ItemIndexRules::DrinkFoodType(i));
      drink->_drinkItemType = static_cast<DRINK_ITEM>(i);
      auto* drinkArt = d->AddComponent<DrinkUpgradeSprite>();
      drinkArt->_id = i;
      drinkArt->_image = d->GetComponent<engine::Image>();
      drinkStations[static_cast<std::size_t>(i)] = drink;
      helper->snackPosList.emplace_back(&d->transform());
    }
    // Has no picture and so catches no hits itself: a drag that ends here meets only what lies at
    // that point.
    floorPoint = Node(s, "Floor", nullptr, {-6.1f, -3.4f});

    // The counter slots, each with its bubble, drop area and pay coin.
    for (int i = 0; i < 3; ++i) {
      const auto si = static_cast<std::size_t>(i);
      // The spot is where the customer stands; the counter slot created below is a separate object
      // that holds the bubble, drop area and coin.
      spots[si] = &Node(s, "Spot", managerGo, {kSpotX[si], 0.42f})->transform();
      customers->_customerSlotPosition[si] = spots[si];
      engine::GameObject* slotGo = Node(s, "CounterSlot", nullptr, {kSpotX[si], -0.85f});
      // At 2.9 wide with 3.6 between the slots, neighbouring drop areas stay 0.7 apart, so a drop
      // belongs to one customer at most.
      dropAreas[si] =
          &Picture(s, "DropArea", slotGo, {0.0f, 1.05f}, Vector2{2.9f, 2.3f}, true)->gameObject();
      auto* slot = slotGo->AddComponent<CustomerSlot>();
      slot->_slotId = i;
      engine::GameObject* coin =
          &Picture(s, "PayCoin", slotGo, {0.95f, 0.55f}, Vector2{0.7f, 0.7f}, true)->gameObject();
      // The slot pointer is captured by value, so each coin keeps calling its own slot after the
      // loop has moved on.
      coin->AddComponent<engine::Button>()->onClick.AddListener(
          [slot] { slot->OnCoinCollectButtonPressed(); });
      slot->_coinCollectGoal = Node(s, "RewardCoins", coin);
      slot->_customerCollectGoal = Node(s, "RewardCustomer", coin);
      slot->_eventPointCollectGoal = Node(s, "RewardEvent", coin);
      slot->_eventPointIcon = Picture(s, "EventIcon", slot->_eventPointCollectGoal.Get(), {},
                                      Vector2{0.3f, 0.3f}, false);
      // Hidden from the start, so that a test can take a visible coin as proof that an order was
      // completed.
      coin->SetActive(false);
      slot->_coinCollect = coin;
      payCoins[si] = coin;
      slot->_coinSpawnPos = &Node(s, "CoinFrom", slotGo, {0.95f, 0.55f})->transform();
      slot->ParticleIcoHappyCustomerSpawnPos =
          &Node(s, "IconFrom", slotGo, {0.95f, 0.55f})->transform();
      slot->ParticleIconHappyCustomer = &kt.happyCustomerIcon;
      slot->ParticleIconEventPoint = &kt.eventPointIcon;

      engine::GameObject* bubbleGo = Node(s, "Bubble", slotGo, {0.0f, 2.8f});
      auto* bubble = bubbleGo->AddComponent<FoodItemRequest>();
      bubble->_slotId = i;
      bubble->_baloon = Picture(s, "Balloon", bubbleGo, {}, Vector2{2.0f, 1.0f}, false);
      bubble->_forgetBaloon = Node(s, "Forget", bubbleGo);
      bubble->_gauge = Picture(s, "Gauge", bubbleGo, {}, Vector2{2.0f, 0.1f}, false);
      bubble->_primaryItemContainer = Node(s, "Dish", bubbleGo);
      bubble->_primaryItemContainer2 = Node(s, "Dish2", bubbleGo);
      bubble->_primaryItemContainer3 = Node(s, "Dish3", bubbleGo);
      bubble->_secondaryItemContainer = Node(s, "Drink1", bubbleGo);
      bubble->_secondaryItemContainer2 = Node(s, "Drink2", bubbleGo);
      bubble->_thirdItemContainer = Node(s, "Drink3", bubbleGo);
      slots[si] = slot;
      bubbles[si] = bubble;
      customers->_customerSlotList[si] = slot;
      helper->customerPosList.emplace_back(spots[si]);
    }

    // The idle hint.
    helper->desk = desks;
    // Assigned after both desks have been added, so the helper's list has the same entries under
    // the same numbers.
    helper->serveItemPosList = desks->_serveDesks;
    helper->baseFoodItemPos = &pot->transform();
    helper->dummyDragA = &Node(s, "HintFrom", nullptr)->transform();
    helper->dummyDragB = &Node(s, "HintTo", nullptr)->transform();
    helper->hideDummyPos = &Node(s, "HintParked", nullptr, {999.0f, 999.0f, 999.0f})->transform();
    // Starts at the same far-off coordinates as the parking point, so a guide that was never used
    // also reads as parked.
    engine::GameObject* guideGo = Node(s, "HintGuide", nullptr, {999.0f, 999.0f, 999.0f});
    guide = guideGo->AddComponent<HelperGuide>();
    guide->dragContentImage = Picture(s, "Carried", guideGo, {}, Vector2{0.5f, 0.5f}, false);
    guide->baseFUllSet = Node(s, "FullDish", guideGo);
    helper->helperguide = guide;

    // Whatever is dragged rides on top.
    dragContainer = Node(s, "DragContainer", nullptr);
    catalog->_dragContainer = &dragContainer->transform();
  }
  customers->_pSpawn = 0.0f;
  // Gives the new components one frame before a test touches them.
  world.StepFrames(1);
}

// These references are static and outlive the scene. A test that stops in the middle of a drag
// would otherwise hand the next one a reference to an object of this scene.
KitchenSceneTest::~KitchenSceneTest() {
  FoodSlot::_foodBeingDragged = nullptr;
  ToppingSlot::_toppingBeingDragged = nullptr;
  DrinkSlot::_drinkBeingDragged = nullptr;
  ServeItem::itemBeingDragged = nullptr;
}

// Stores a stage with all toppings and drinks unlocked, starts it, and then lifts its limits. The
// stored goals only serve the start, since they are overwritten afterwards; the time is replaced
// only in timed modes, so a mode without a limit keeps its own value.
void KitchenSceneTest::StartStage(const Rules& rules) {
  StoredRules stored;
  stored.variety = "FULL";
  stored.mode = std::string(StageRules::NameOf(rules.mode));
  stored.penalty = std::string(StageRules::NameOf(rules.penalty));
  stored.toppings = "1,1,1,1,1,1,1";
  stored.drinks = "1,1,1,1,1,1,1";
  stored.time = 599.0f;
  stored.maxGoal = 79999.0f;
  stored.servedGoal = 7;
  StoreRulesForReplay(stored);
  // Set before the stage is requested, so that whatever depends on the stage number during the
  // start already sees it.
  stage->_curStage = rules.curStage;
  customers->SetEnabled(true);  // it resets the slot registry at the start
  RequestStage();
  // Longer and higher than any draw: a kitchen test never ends its stage by reaching it.
  if (StageRules::IsTimed(rules.mode)) stage->_time = 1000.0f;
  stage->_maxGoal = 1000000.0f;
  stage->_customerServedGoal = 1000;
  // Tests seat their own customers.
  customers->SetEnabled(false);
  // Runs the intro to its end, so the caller gets a stage that is already being played.
  world.Step(StageManager::kPlayStartDelay);
}

// Walks a customer to the counter and then gives the bubble the wanted order. It takes the place
// of the disabled manager, so the slot must be registered and linked to the customer before
// SetUp() runs. The call moves game time forward by the whole walk, which tests that measure
// delays have to allow for.
CustomerClass* KitchenSceneTest::Seat(int slot, const Order& order) {
  customers->RegisterSlot(slot, 1);
  CustomerClass* customer = ObjectPool::Spawn(customerTemplates->customer, entry->position());
  customer->transform().SetParent(&customers->_customerContainer->transform(), true);
  slots[static_cast<std::size_t>(slot)]->customer = customer;
  customer->SetUp(slot, 0);
  // The extra 0.1 s takes the clock safely past the arrival.
  world.Step(customer_timing::kCustomerWalkSeconds + 0.1);
  // The order is written only now, so nothing that happens during the arrival can replace it.
  FoodItemRequest* bubble = Bubble(slot);
  bubble->_base = order.base;
  // The dish follows from the base: NONE gives no dish, SYROFOAM the take-away dish, and any other
  // base the bowl.
  bubble->_foodItem = order.base == FOOD_TYPE::NONE       ? FOOD_TYPE::NONE
                      : order.base == FOOD_TYPE::SYROFOAM ? FOOD_TYPE::MORQUEL_BUNGKUS
                                                          : FOOD_TYPE::MORQUEL_MANGKOK;
  // Without a base there is no dish to put toppings on, so the flags are cleared even if the order
  // lists some.
  bubble->_toppings = order.base == FOOD_TYPE::NONE ? std::vector<int>(7, 0) : order.toppings;
  bubble->_drinkItem = order.drink1;
  bubble->_drinkItem2 = order.drink2;
  bubble->_drinkItem3 = order.drink3;
  return customer;
}

// Makes one full drag and then checks that it left no traces, so every test using it also tests
// the clean-up. A null object ends only this function, not the calling test, which goes on after
// the reported failure.
void KitchenSceneTest::Drag(engine::GameObject* from, engine::GameObject* to) {
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  world.Drag(from, to);
  EXPECT_FALSE(FoodSlot::_foodBeingDragged) << "a portion is still referenced";
  EXPECT_FALSE(ToppingSlot::_toppingBeingDragged) << "a topping is still referenced";
  EXPECT_FALSE(DrinkSlot::_drinkBeingDragged) << "a drink is still referenced";
  EXPECT_FALSE(ServeItem::itemBeingDragged) << "a dish is still referenced";
  int held = 0;
  for (int i = 0; i < dragContainer->transform().childCount(); ++i) {
    // A destroyed object can still hang under the container for a while, so those already marked
    // for destruction are not counted as held.
    held += dragContainer->transform().GetChild(i)->gameObject().destroyPending() ? 0 : 1;
  }
  EXPECT_EQ(held, 0) << "something is left under the drag container";
}

// Moves the one floor point to the given world position and drags to it. What the drop hits
// depends on the coordinates, so choose a place clear of stations and drop areas when nothing
// should take the item.
void KitchenSceneTest::DragToPoint(engine::GameObject* from, float x, float y) {
  floorPoint->transform().SetPosition(engine::Vector3{x, y, 0.0f});
  Drag(from, floorPoint);
}

void KitchenSceneTest::Tap(engine::GameObject* target) { world.Tap(target); }

// Builds the dish as a player would, one drag for each part: base food first if wanted, then the
// toppings in the given order. The dish is looked up again for each drag, and an empty desk makes
// Drag() report a failure.
void KitchenSceneTest::BuildDish(int desk, const std::vector<int>& toppingSlots, bool baseFood) {
  if (baseFood) Drag(Pot(), DishObject(desk));
  for (int k : toppingSlots) Drag(ToppingStation(k), DishObject(desk));
  world.StepFrames(2);  // the pictures come a frame later
}

engine::GameObject* KitchenSceneTest::Pot() const { return &pot->gameObject(); }
engine::GameObject* KitchenSceneTest::ToppingStation(int k) const {
  return &toppingStations[static_cast<std::size_t>(k)]->gameObject();
}
engine::GameObject* KitchenSceneTest::DrinkStation(int d) const {
  return &drinkStations[static_cast<std::size_t>(d)]->gameObject();
}
ServeItem* KitchenSceneTest::Dish(int desk) const { return desks->DishOn(desk); }
// Returns null for a desk without a dish instead of taking the address of a missing component;
// Drag() turns that null into a test failure.
engine::GameObject* KitchenSceneTest::DishObject(int desk) const {
  ServeItem* dish = Dish(desk);
  return dish ? &dish->gameObject() : nullptr;
}
engine::GameObject* KitchenSceneTest::Bin() const { return &bin->gameObject(); }

// Adds the pool counts of portions, toppings and drinks. Dishes are left out, so a test can
// compare the sum before and after a drag to see whether a token came back.
int KitchenSceneTest::FreeTokens() const {
  const app::KitchenTemplates& t = *kitchenTemplates;
  return ObjectPool::Count(t.baseFood) + ObjectPool::Count(t.topping) + ObjectPool::Count(t.drink);
}

}  // namespace test
