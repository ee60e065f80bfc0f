#include "app/build_customers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "app/look_writes.h"
#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "core/game_enums.h"
#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/skeleton.h"
#include "engine/time.h"
#include "engine/tween_animation.h"
#include "engine/ui.h"
#include "stage/coin_class.h"
#include "stage/coin_text_class.h"
#include "stage/customer_class.h"
#include "stage/customer_manager.h"
#include "stage/customer_request_manager.h"
#include "stage/customer_scene_timing.h"
#include "stage/customer_slot.h"
#include "stage/food_item_request.h"
#include "stage/item_request.h"
#include "stage/particle_icon.h"
#include "stage/pedestrian_class.h"

namespace app {

namespace {

using engine::Vector2;
using engine::Vector3;

// An order bubble's parts, in world units from its centre: the dish at the left, the wanted
// toppings in two rows of four beside it, up to three drinks at the right. Toppings are
// 42 px icons 45 px apart, drinks about as large (a little more once upgraded) 50 px apart:
// the largest order (seven toppings, three drinks) fits without overlap.
struct BubbleLayout {
  static constexpr float kW = 3.56f;
  static constexpr float kH = 1.45f;
  static constexpr float kIcon = 0.42f;
  static constexpr float kCell = 0.45f;
  static constexpr float kDishPlaceX = -0.7f;  // the entry's place; the dish and the
  static constexpr float kDishX = -0.67f;      // toppings stand from it
  static constexpr float kDishSize = 0.7f;
  static constexpr float kToppingsX = -0.08f;
  static constexpr float kDrinksX = 1.03f;
  static constexpr float kDrinkCell = 0.5f;
  // Drink pictures take their size from the picture (0.7, larger once upgraded); their
  // places draw them a little over half of it.
  static constexpr float kDrinkPicture = 0.7f;
  static constexpr float kDrinkScale = 0.58f;
};

// --- looks that the scene gives its animators ---------------------------------

// The bubble's animator states drawn as a pop-in, a shrink-out, or nothing.
class OrderBubbleLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::CanvasGroup> group;

 protected:
  // Asked every frame, and most frames the bubble holds still, shown or hidden. The rest
  // (the names looked up once per animator, a pop-in or shrink-out under way) is out of line
  // and called last, so a still frame keeps no registers for its calls.
  void LateUpdate() override {
    engine::Animator* a = anim.Get();
    engine::CanvasGroup* g = group.Get();
    if (!a || !g) return;
    if (!(a->objectId() == _states)) return LearnAndDraw(*a, *g);
    Draw(*a, *g);
  }

 private:
  void Draw(const engine::Animator& a, engine::CanvasGroup& g) {
    if (a.IsInState(_show) || a.IsInState(_hide)) return DrawMoving(a, g);
    Place(g, a.IsInState(_shown) ? 1.0f : 0.0f);
  }
  [[gnu::noinline]] void DrawMoving(const engine::Animator& a, engine::CanvasGroup& g) {
    float scale = 0.0f;
    if (a.IsInState(_show)) {
      const float t = std::min(a.stateTime() / customer_timing::kBubbleShowSeconds, 1.0f);
      scale = engine::Evaluate(engine::Ease::OutBack, t);
    } else {
      const float t = std::min(a.stateTime() / customer_timing::kBubbleHideSeconds, 1.0f);
      scale = 1.0f - engine::Evaluate(engine::Ease::InQuad, t);
    }
    Place(g, scale);
  }
  void Place(engine::CanvasGroup& g, float scale) {
    g.alpha = scale > 0.0f ? 1.0f : 0.0f;
    SetLocalScaleIfChanged(transform(), Vector3{scale, scale, 1.0f});
  }
  [[gnu::noinline]] void LearnAndDraw(const engine::Animator& a, engine::CanvasGroup& g) {
    _states = a.objectId();
    _show = a.StateIndex("Show");
    _shown = a.StateIndex("Shown");
    _hide = a.StateIndex("Hide");
    Draw(a, g);
  }

  engine::ObjectId _states;
  int _show = -1;
  int _shown = -1;
  int _hide = -1;
};

// Packs the icons an order shows (those whose picture is on) in rows, from the top left, so
// the wanted toppings stand side by side whichever they are. It moves them only when the
// shown set changes: a new order, not every frame.
class ShownIconsLayout : public engine::Component {
 public:
  int _columns = 4;
  float _cell = 0.42f;

 protected:
  void LateUpdate() override {
    engine::Transform& t = transform();
    const int count = std::min(t.childCount(), 32);
    std::uint32_t shown = 0;
    for (int i = 0; i < count; ++i) {
      if (Shown(*t.GetChild(i))) shown |= 1u << static_cast<unsigned>(i);
    }
    if (shown == _laidOut && _valid) return;
    _laidOut = shown;
    _valid = true;
    int placed = 0;
    for (int i = 0; i < count; ++i) {
      if ((shown & (1u << static_cast<unsigned>(i))) == 0) continue;
      const float x = static_cast<float>(placed % _columns) * _cell;
      const float y = -static_cast<float>(placed / _columns) * _cell;
      t.GetChild(i)->SetLocalPosition(Vector3{x, y, 0.0f});
      ++placed;
    }
  }

 private:
  static bool Shown(engine::Transform& child) {
    const auto* icon = child.gameObject().GetComponent<engine::Image>();
    return icon != nullptr && icon->enabled() && child.gameObject().activeSelf();
  }

  std::uint32_t _laidOut = 0;
  bool _valid = false;
};

// The customer's mood as a tint, and a little bob while walking.
class CustomerLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> body;
  engine::Ref<engine::Animator> walk;
  engine::Ref<engine::Skeleton> skeleton;

 protected:
  // Asked every frame. The rare work (the names looked up once per animator, the mood once
  // it is first set, the frame's bob sine) is out of line and called last, so the frames
  // without it keep no registers for its calls.
  void LateUpdate() override {
    engine::Animator* b = body.Get();
    engine::Skeleton* s = skeleton.Get();
    if (!b || !s) return;
    if (!(b->objectId() == _bodyStates) || _mood < 0) return LearnBodyAndDraw(*b, *s);
    Draw(*b, *s);
  }

 private:
  // Walkers bob in step, all on the game clock: one sine a frame, however many walk. The
  // clock's bits are kept, a NaN the clock never reads until the first sine.
  static inline std::uint32_t s_bobAt = 0x7f800001u;
  static inline float s_bob = 0.0f;

  void Draw(const engine::Animator& b, engine::Skeleton& s) {
    engine::Color tint = engine::Color::white();
    if (b.IsInState(_angry) || b.IsInState(_angryOnce)) {
      tint = engine::Color{1.0f, 0.55f, 0.55f, 1.0f};
    } else if (b.IsInState(_happy)) {
      tint = engine::Color{1.0f, 1.0f, 0.75f, 1.0f};
    } else if (b.GetInteger(_mood) == 2) {
      tint = engine::Color{1.0f, 0.8f, 0.75f, 1.0f};
    }
    s.color = tint;
    engine::Animator* w = walk.Get();
    if (w && !(w->objectId() == _walkStates)) return LearnWalkAndPlace(*w, s);
    Place(w, s);
  }
  void Place(const engine::Animator* w, engine::Skeleton& s) {
    const bool walking = w && w->IsInState(_walking);
    float bob = 0.0f;
    if (walking) {
      const float now = engine::Time::time();
      if (std::bit_cast<std::uint32_t>(now) != s_bobAt) return PlaceWithNewBob(s, now);
      bob = s_bob;
    }
    SetLocalPositionIfChanged(s.transform(), Vector3{0.0f, bob, 0.0f});
  }
  [[gnu::noinline]] static void PlaceWithNewBob(engine::Skeleton& s, float now) {
    s_bobAt = std::bit_cast<std::uint32_t>(now);
    s_bob = 0.06f * std::fabs(std::sin(now * 9.0f));
    SetLocalPositionIfChanged(s.transform(), Vector3{0.0f, s_bob, 0.0f});
  }
  [[gnu::noinline]] void LearnBodyAndDraw(const engine::Animator& b, engine::Skeleton& s) {
    if (!(b.objectId() == _bodyStates)) {
      _bodyStates = b.objectId();
      _angry = b.StateIndex("Angry");
      _angryOnce = b.StateIndex("AngryOnce");
      _happy = b.StateIndex("Happy");
      _mood = -1;
    }
    if (_mood < 0) _mood = b.IntegerIndex("mood");
    Draw(b, s);
  }
  [[gnu::noinline]] void LearnWalkAndPlace(const engine::Animator& w, engine::Skeleton& s) {
    _walkStates = w.objectId();
    _walking = w.StateIndex("Walk");
    Place(&w, s);
  }

  engine::ObjectId _bodyStates;
  engine::ObjectId _walkStates;
  int _angry = -1;
  int _angryOnce = -1;
  int _happy = -1;
  int _mood = -1;
  int _walking = -1;
};

// --- templates --------------------------------------------------------------

CustomerClass* BuildCustomer(engine::Scene& scene) {
  engine::GameObject* root = scene.CreateObject("Customer");
  auto* walk = root->AddComponent<engine::Animator>();
  walk->AddState("Idle", 1.0f, true);
  walk->AddState("Walk", 0.7f, true);
  walk->AddTransition("", "Walk", "IsWalk");
  walk->AddTransition("", "Idle", "IsIdle");

  engine::GameObject* bodyGo = Node(scene, "Body", root);
  bodyGo->SetRectSize(Vector2{CustomerLayout::kCustomerHeight, CustomerLayout::kCustomerHeight});
  auto* skeleton = bodyGo->AddComponent<engine::Skeleton>();
  skeleton->skeletonData = "customers";
  auto* body = bodyGo->AddComponent<engine::Animator>();
  body->AddState("Idle", 1.0f, true);
  body->AddState("Happy", 0.8f, false);
  body->AddState("Angry", 1.0f, true);
  body->AddState("AngryOnce", 0.6f, false);
  body->AddTransition("", "Idle", "IsIdle");
  body->AddTransition("", "Happy", "IsHappy");
  body->AddTransition("", "Angry", "IsAngry");
  body->AddTransition("", "AngryOnce", "IsAngryOnce");
  body->AddExitTransition("Happy", "Idle");
  body->AddExitTransition("AngryOnce", "Idle");

  auto* customer = root->AddComponent<CustomerClass>();
  customer->_skeletonAnim = skeleton;
  customer->_bodyAnim = body;
  customer->_movementAnim = walk;
  auto* look = root->AddComponent<CustomerLook>();
  look->body = body;
  look->walk = walk;
  look->skeleton = skeleton;
  return customer;
}

PedestrianClass* BuildPedestrian(engine::Scene& scene) {
  engine::GameObject* root = scene.CreateObject("Pedestrian");
  // Walkers are farther away; the spawner resets the root's scale, so shrink a level below.
  engine::GameObject* distance = Node(scene, "Distance", root);
  distance->transform().SetLocalScale(
      Vector3{CustomerLayout::kWalkerScale, CustomerLayout::kWalkerScale, 1.0f});
  engine::GameObject* graphicGo = Node(scene, "Graphic", distance);
  graphicGo->SetRectSize(Vector2{CustomerLayout::kCustomerHeight, CustomerLayout::kCustomerHeight});
  auto* graphic = graphicGo->AddComponent<engine::Skeleton>();
  graphic->color = engine::Color{0.85f, 0.85f, 0.95f, 1.0f};  // a little hazy: background
  auto* walker = root->AddComponent<PedestrianClass>();
  walker->_UI = true;
  walker->PedestrianGrap = graphic;
  walker->PedestrianData = "pedestrians";
  return walker;
}

CoinClass* BuildCoin(engine::Scene& scene, const char* name, const char* sprite, float size) {
  engine::GameObject* root = scene.CreateObject(name);
  root->SetRectSize(Vector2{size, size});
  auto* image = root->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->raycastTarget = false;
  return root->AddComponent<CoinClass>();
}

CoinTextClass* BuildCoinText(engine::Scene& scene) {
  using customer_timing::kCoinTextSeconds;
  engine::GameObject* root = scene.CreateObject("CoinText");
  root->SetRectSize(Vector2{2.0f, 0.4f});
  auto* text = root->AddComponent<engine::Text>();
  text->fontSize = 30;
  text->color = engine::Color{1.0f, 0.92f, 0.3f, 1.0f};
  text->alignment = engine::TextAlignment::Center;
  auto* rise = root->AddComponent<engine::TweenAnimation>();
  rise->kind = engine::TweenAnimation::Kind::Move;
  rise->endValue = Vector3{0.0f, 1.1f, 0.0f};
  rise->duration = kCoinTextSeconds;
  rise->ease = engine::Ease::OutCubic;
  rise->autoPlay = true;
  auto* fade = root->AddComponent<engine::TweenAnimation>();
  fade->kind = engine::TweenAnimation::Kind::Fade;
  fade->endAlpha = 0.0f;
  fade->delay = kCoinTextSeconds * 0.6f;
  fade->duration = kCoinTextSeconds * 0.4f;
  fade->autoPlay = true;
  auto* anim = root->AddComponent<engine::Animator>();
  anim->AddState("Idle", 1.0f, true);
  anim->AddState("Coin", kCoinTextSeconds + 0.1f, false);
  anim->AddState("Tips", kCoinTextSeconds + 0.1f, false);
  anim->AddTransition("", "Coin", "triggerCoin");
  anim->AddTransition("", "Tips", "triggerTips");
  anim->AddEvent("Coin", kCoinTextSeconds, "EndAnimation");
  anim->AddEvent("Tips", kCoinTextSeconds, "EndAnimation");
  auto* coinText = root->AddComponent<CoinTextClass>();
  coinText->_text = text;
  coinText->_anim = anim;
  return coinText;
}

// The scene's catalog is passed in, not looked up: builders run before anything wakes.
std::string CatalogPicture(const ItemManager* catalog, int foodType, int episode,
                           const char* fallback) {
  if (catalog) {
    const std::string& name = ItemManager::PictureAt(
        catalog->_foodSprites, ItemIndexRules::FoodPicture(foodType, episode));
    if (!name.empty()) return name;
  }
  return fallback;
}

// An order entry: a dish with its wanted toppings in a row above it, or one drink.
ItemRequest* BuildEntry(engine::Scene& scene, const ItemManager* catalog, ITEM_REQUEST_TYPE kind,
                        int episode) {
  engine::GameObject* root = scene.CreateObject("OrderEntry");
  root->AddComponent<engine::CanvasGroup>();
  auto* served = root->AddComponent<engine::TweenAnimation>();
  served->kind = engine::TweenAnimation::Kind::Fade;  // a served item dims
  served->endAlpha = 0.3f;
  served->duration = 0.25f;
  auto* entry = root->AddComponent<ItemRequest>();
  entry->tween = served;

  if (kind == ITEM_REQUEST_TYPE::SNACK) {
    engine::Image* drink =
        Picture(scene, "Drink", root, "order/drink", {},
                Vector2{BubbleLayout::kDrinkPicture, BubbleLayout::kDrinkPicture});
    entry->_itemImageList.emplace_back(drink);
    auto* pop = drink->gameObject().AddComponent<engine::TweenAnimation>();
    pop->kind = engine::TweenAnimation::Kind::PunchScale;
    pop->punch = Vector3{0.25f, 0.25f, 0.0f};
    pop->duration = 0.3f;
    return entry;
  }

  const bool bowl = kind == ITEM_REQUEST_TYPE::PULZEN_MANGKOK;
  const int dish =
      ItemIndexRules::ToFoodType(bowl ? FOOD_TYPE::MORQUEL_MANGKOK : FOOD_TYPE::MORQUEL_BUNGKUS);
  entry->baseImage =
      Picture(scene, "Dish", root,
              CatalogPicture(catalog, dish, episode, bowl ? "order/bowl" : "order/pack"),
              Vector3{BubbleLayout::kDishX, 0.0f, 0.0f},
              Vector2{BubbleLayout::kDishSize, BubbleLayout::kDishSize});
  // The wanted toppings beside the dish, packed four to a row: room for all seven, each as
  // large as a drink, none over another.
  engine::GameObject* grid = Node(
      scene, "Toppings", root, Vector3{BubbleLayout::kToppingsX, BubbleLayout::kCell * 0.5f, 0.0f});
  auto* layout = grid->AddComponent<ShownIconsLayout>();
  layout->_columns = 4;
  layout->_cell = BubbleLayout::kCell;
  for (int k = 0; k < FoodItemRequest::kToppingFlags; ++k) {
    engine::Image* topping = Picture(
        scene, "Topping", grid,
        CatalogPicture(catalog, ItemIndexRules::ToppingFoodType(k), episode, "order/topping"),
        Vector3{}, Vector2{BubbleLayout::kIcon, BubbleLayout::kIcon});
    entry->_itemImageList.emplace_back(topping);
    auto* pop = topping->gameObject().AddComponent<engine::TweenAnimation>();
    pop->kind = engine::TweenAnimation::Kind::PunchScale;
    pop->punch = Vector3{0.3f, 0.3f, 0.0f};
    pop->duration = 0.3f;
    pop->delay = 0.04f * static_cast<float>(k);
  }
  return entry;
}

// --- scene objects ----------------------------------------------------------

FoodItemRequest* BuildBubble(engine::Scene& scene, engine::GameObject* slot, int slotId,
                             const CustomerTemplates& templates) {
  using customer_timing::kBubbleHideSeconds;
  using customer_timing::kBubbleShowSeconds;
  engine::GameObject* root =
      Node(scene, "OrderBubble", slot,
           Vector3{0.0f, CustomerLayout::kBubbleY - slot->transform().localPosition().y, 0.0f});
  auto* group = root->AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts = false;
  group->alpha = 0.0f;
  auto* anim = root->AddComponent<engine::Animator>();
  anim->AddState("Hidden", 1.0f, true);
  anim->AddState("Show", kBubbleShowSeconds, false);
  anim->AddState("Shown", 1.0f, true);
  anim->AddState("Hide", kBubbleHideSeconds, false);
  anim->AddState("Disable", 0.0f, false);
  anim->AddTransition("", "Show", "Show");
  anim->AddTransition("", "Hide", "Hide");
  anim->AddTransition("", "Disable", "Disable");
  anim->AddExitTransition("Show", "Shown");
  anim->AddExitTransition("Hide", "Hidden");
  anim->AddExitTransition("Disable", "Hidden");
  anim->AddEvent("Show", customer_timing::kOrderDrawEventSeconds, "SetupRequestedItem");

  auto* bubble = root->AddComponent<FoodItemRequest>();
  bubble->_slotId = slotId;
  bubble->_anim = anim;
  Picture(scene, "Tail", root, "bubble/tail", Vector3{0.0f, -BubbleLayout::kH * 0.5f - 0.08f, 0.0f},
          Vector2{0.3f, 0.3f});
  bubble->_baloon = Picture(scene, "Balloon", root, "bubble/balloon", {},
                            Vector2{BubbleLayout::kW, BubbleLayout::kH});
  engine::GameObject* forget =
      &Picture(scene, "Forget", root, "bubble/forget", {}, Vector2{0.9f, 0.9f})->gameObject();
  forget->SetActive(false);
  bubble->_forgetBaloon = forget;
  const Vector3 dishAt{BubbleLayout::kDishPlaceX, 0.08f, 0.0f};
  bubble->_primaryItemContainer = Node(scene, "Dish", root, dishAt);
  bubble->_primaryItemContainer2 = Node(scene, "Dish2", root, dishAt);
  bubble->_primaryItemContainer3 = Node(scene, "Dish3", root, dishAt);
  // Up to three drinks in a column pair at the right, as large as the toppings.
  const float dx = BubbleLayout::kDrinksX;
  const float c = BubbleLayout::kDrinkCell;
  bubble->_secondaryItemContainer =
      Node(scene, "Drink1", root, Vector3{dx, 0.08f + c * 0.5f, 0.0f});
  bubble->_secondaryItemContainer2 =
      Node(scene, "Drink2", root, Vector3{dx, 0.08f - c * 0.5f, 0.0f});
  bubble->_thirdItemContainer = Node(scene, "Drink3", root, Vector3{dx + c, 0.08f, 0.0f});
  for (const auto* place : {&bubble->_secondaryItemContainer, &bubble->_secondaryItemContainer2,
                            &bubble->_thirdItemContainer}) {
    (*place)->transform().SetLocalScale(
        Vector3{BubbleLayout::kDrinkScale, BubbleLayout::kDrinkScale, 1.0f});
  }
  const float gaugeY = -BubbleLayout::kH * 0.5f + 0.14f;
  const Vector2 gaugeSize{BubbleLayout::kW - 0.4f, 0.12f};
  Picture(scene, "GaugeBack", root, "bubble/gauge_back", Vector3{0.0f, gaugeY, 0.0f}, gaugeSize);
  engine::Image* gauge =
      Picture(scene, "Gauge", root, "bubble/gauge", Vector3{0.0f, gaugeY, 0.0f}, gaugeSize);
  gauge->fillMethod = engine::FillMethod::Horizontal;
  bubble->_gauge = gauge;
  bubble->ParticleIconAngryCustomerSpawnPos = &Node(scene, "AngryIconFrom", root)->transform();
  bubble->ParticleIconAngryCustomer = &templates.angryCustomerIcon;

  auto* look = root->AddComponent<OrderBubbleLook>();
  look->anim = anim;
  look->group = group;
  return bubble;
}

}  // namespace

std::shared_ptr<CustomerTemplates> MakeCustomerTemplates(const engine::Ref<ItemManager>& catalog) {
  auto templates = std::make_shared<CustomerTemplates>();
  CustomerTemplates& t = *templates;
  t.customer.SetBuilder([](engine::Scene& sc) { return BuildCustomer(sc); });
  t.pedestrian.SetBuilder([](engine::Scene& sc) { return BuildPedestrian(sc); });
  t.coin.SetBuilder([](engine::Scene& sc) { return BuildCoin(sc, "Coin", "coin/pickup", 0.38f); });
  t.happyCoin.SetBuilder(
      [](engine::Scene& sc) { return BuildCoin(sc, "HappyCoin", "coin/happy", 0.5f); });
  t.idleCoin.SetBuilder(
      [](engine::Scene& sc) { return BuildCoin(sc, "IdleCoin", "coin/pickup", 0.38f); });
  t.coinText.SetBuilder([](engine::Scene& sc) { return BuildCoinText(sc); });
  t.angryCustomerIcon.SetBuilder([](engine::Scene& sc) {
    return FlyingIcon(sc, "ParticleIcon", PARTICLE_ICON_TYPE::PENALTY, "icon/angry_customer",
                      Vector2{0.45f, 0.45f}, customer_timing::kIconTravelSeconds,
                      &ParticleIcon::AngryCustomerCompleteAnimation);
  });
  for (int e = 0; e < 3; ++e) {
    for (int k = 0; k < 3; ++k) {
      const auto kind = static_cast<ITEM_REQUEST_TYPE>(k);
      t.entries[static_cast<std::size_t>(e)][static_cast<std::size_t>(k)].SetBuilder(
          [kind, e, catalog](engine::Scene& sc) { return BuildEntry(sc, catalog.Get(), kind, e); });
    }
  }
  return templates;
}

void BuildCustomers(engine::Engine& engine, StallScene& scene) {
  engine::Scene& s = engine.scene();
  std::shared_ptr<CustomerTemplates> templates = MakeCustomerTemplates(scene.itemManager);
  CustomerTemplates& t = *templates;

  // The order entries' pools.
  auto* requests =
      Node(s, "CustomerRequestManager", nullptr)->AddComponent<CustomerRequestManager>();
  for (int e = 0; e < 3; ++e) {
    for (int k = 0; k < 3; ++k) {
      requests->_itemRequestPrefab[static_cast<std::size_t>(
          k + CustomerRequestManager::kTemplatesPerEpisode * e)] =
          &t.entries[static_cast<std::size_t>(e)][static_cast<std::size_t>(k)];
    }
  }

  // Street walkers behind the customers, both on the street layer (the counter,
  // drawn after it, hides the customers' feet).
  engine::GameObject* street = scene.streetLayer.Get();
  engine::GameObject* walkers = Node(s, "Pedestrians", street);
  engine::GameObject* customers = Node(s, "Customers", street);

  engine::GameObject* managerGo = Node(s, "CustomerManager", nullptr);
  auto* manager = managerGo->AddComponent<CustomerManager>();
  manager->_customerPrefab = &t.customer;
  manager->_coinSatterPrefab = &t.coin;
  manager->_customerSatterPrefab = &t.happyCoin;
  manager->_coinIdlePrefab = &t.idleCoin;
  manager->_coinSpawn = &t.coinText;
  manager->_PedestrianPrefab = &t.pedestrian;
  manager->_customerContainer = customers;
  manager->_pedestrianContainer = walkers;
  const float y = CustomerLayout::kCustomerY;
  manager->_customerSpawnPosition = {
      &Node(s, "CustomerEntryLeft", managerGo, Vector3{-CustomerLayout::kEntryX, y, 0.0f})
           ->transform(),
      &Node(s, "CustomerEntryRight", managerGo, Vector3{CustomerLayout::kEntryX, y, 0.0f})
           ->transform()};
  const float wy = CustomerLayout::kStreetWalkY;
  manager->_pSpawnPos = {
      &Node(s, "StreetLeft", managerGo, Vector3{-CustomerLayout::kEntryX, wy, 0.0f})->transform(),
      &Node(s, "StreetRight", managerGo, Vector3{CustomerLayout::kEntryX, wy, 0.0f})->transform()};

  // Three stand spots along the counter, each with its counter slot and order bubble
  // (drawn above the stall so a bubble is never hidden).
  engine::GameObject* slots = Node(s, "CounterSlots", scene.inGame.Get());
  for (int i = 0; i < 3; ++i) {
    const float x = CustomerLayout::kSpotX[static_cast<std::size_t>(i)];
    engine::Transform* spot =
        &Node(s, "StandSpot" + std::to_string(i), managerGo, Vector3{x, y, 0.0f})->transform();
    manager->_customerSlotPosition[static_cast<std::size_t>(i)] = spot;

    engine::GameObject* slotGo =
        Node(s, "CounterSlot" + std::to_string(i), slots, Vector3{x, -0.85f, 0.0f});
    auto* slot = slotGo->AddComponent<CustomerSlot>();
    slot->_slotId = i;
    FoodItemRequest* bubble = BuildBubble(s, slotGo, i, t);
    slot->_food = bubble;
    manager->_customerSlotList[static_cast<std::size_t>(i)] = slot;

    scene.standSpots[static_cast<std::size_t>(i)] = spot;
    scene.counterSlots[static_cast<std::size_t>(i)] = slot;
    scene.orderBubbles[static_cast<std::size_t>(i)] = bubble;
  }

  scene.customerManager = manager;
  scene.customerRequestManager = requests;
  scene.customerTemplates = std::move(templates);
}

}  // namespace app
