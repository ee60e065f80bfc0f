/*
 * Builds the kitchen's objects and wires them to the catalog, the HUD, the counter slots and the
 * drag hint. MakeKitchenTemplates prepares builders for what is spawned in play: tokens, dishes
 * and flying icons. BuildKitchen hands out the addresses of those templates and makes the fixed
 * objects, from the pot and desks to the stations, the counter parts and the hint. The scene ends
 * up owning the template set, because the wired objects keep pointers into it. The item manager,
 * stall, counter slots, stand spots, drag container and HUD are read during the build, so they
 * must be set before it.
 */
#include "app/build_kitchen.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "core/game_enums.h"
#include "core/item_enums.h"
#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/tween_animation.h"
#include "engine/ui.h"
#include "screens/ui_in_game.h"
#include "stage/customer_scene_timing.h"
#include "stage/customer_slot.h"
#include "stage/drink_item.h"
#include "stage/drink_slot.h"
#include "stage/drink_upgrade_sprite.h"
#include "stage/food_item.h"
#include "stage/food_slot.h"
#include "stage/helper_guide.h"
#include "stage/particle_icon.h"
#include "stage/recycle_bin_slot.h"
#include "stage/serve_desk.h"
#include "stage/serve_helper.h"
#include "stage/serve_item.h"
#include "stage/topping_item.h"
#include "stage/topping_slot.h"
#include "stage/topping_upgrade_sprite.h"

namespace app {

namespace {

using engine::Vector2;
using engine::Vector3;
using L = KitchenLayout;

// The scene's catalog is passed in, not looked up: builders run before anything wakes.
const std::string& CatalogFood(const ItemManager* catalog, int foodType, int episode) {
  // The result is a reference, so the empty fallback for a missing catalog has to be a static that
  // outlives the call.
  static const std::string kNone;
  return catalog ? ItemManager::PictureAt(catalog->_foodSprites,
                                          ItemIndexRules::FoodPicture(foodType, episode))
                 : kNone;
}

// --- looks the scene gives its animators ---

// The pot's flame burns while the animator is in a cooking state.
class PotLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::GameObject> flame;

 protected:
  void LateUpdate() override {
    engine::Animator* a = anim.Get();
    engine::GameObject* f = flame.Get();
    if (!a || !f) return;
    // Asked every frame: the names are looked up once per animator, out of line and called
    // last, so the other frames keep no registers for its calls.
    if (!(a->objectId() == _states)) return LearnAndShow(*a, *f);
    Show(*a, *f);
  }

 private:
  // The flame is on in Start and Progress and off in Finish and Idle. SetActive is called only
  // when the answer changes, not on each frame.
  void Show(const engine::Animator& a, engine::GameObject& f) {
    const bool cooking = a.IsInState(_start) || a.IsInState(_progress);
    if (f.activeSelf() != cooking) f.SetActive(cooking);
  }
  [[gnu::noinline]] void LearnAndShow(const engine::Animator& a, engine::GameObject& f) {
    _states = a.objectId();
    _start = a.StateIndex("Start");
    _progress = a.StateIndex("Progress");
    Show(a, f);
  }

  // The animator whose state indices are cached. If the pot is given another animator the id no
  // longer matches and both names are looked up again.
  engine::ObjectId _states;
  int _start = -1;
  int _progress = -1;
};

// --- templates ---

template <class Token>
Token* BuildToken(engine::Scene& scene, const char* name) {
  engine::GameObject* root = scene.CreateObject(name);
  root->SetRectSize(Vector2{0.7f, 0.7f});
  // A token is carried under the pointer. If its image took rays, it would cover the slot or desk
  // below and the drop would hit the token itself.
  root->AddComponent<engine::Image>()->raycastTarget = false;
  return root->AddComponent<Token>();
}

// One builder serves both dishes: desk 0 is the take-away pack, any other value the bowl, and
// episode only picks the topping pictures. Base food, toppings and steam are made hidden, so a
// fresh dish looks empty until something is put in it.
ServeItem* BuildDish(engine::Scene& scene, const ItemManager* catalog, int desk, int episode) {
  engine::GameObject* root = scene.CreateObject(desk == 0 ? "TakeAwayDish" : "BowlDish");
  root->SetRectSize(Vector2{L::kDishSize, L::kDishSize});
  auto* plate = root->AddComponent<engine::Image>();  // the dish's hit area
  auto* dish = root->AddComponent<ServeItem>();
  dish->_baseType = desk == 0 ? FOOD_TYPE::SYROFOAM : FOOD_TYPE::MANGKOK;
  dish->_foodType = desk == 0 ? FOOD_TYPE::MORQUEL_BUNGKUS : FOOD_TYPE::MORQUEL_MANGKOK;
  dish->_piringImage = plate;

  engine::Image* mie =
      Picture(scene, "BaseFood", root, "", Vector3{0.0f, 0.05f, 0.0f}, Vector2{0.95f, 0.95f});
  mie->gameObject().SetActive(false);
  dish->_mieImage = mie;
  // Place 0 is the broth, spread over the base; every topping, the broth too, shows around
  // the rim as the icon its order bubble shows, seven places evenly spaced.
  auto rim = [](int k) {
    // Place 0 is a quarter turn round, at the top of the rim (0, 0.34), and each step goes a
    // seventh of a turn counterclockwise: k = 1 is at about (-0.33, 0.21). The divisor fixes the
    // count at seven; k = 7 would land on place 0 again.
    const float angle = 6.2831853f * static_cast<float>(k) / 7.0f + 1.5707963f;
    return Vector3{0.42f * std::cos(angle), 0.34f * std::sin(angle), 0.0f};
  };
  for (int k = 0; k < ServeItem::kToppingPlaces; ++k) {
    const std::string& sprite = CatalogFood(catalog, ItemIndexRules::ToppingFoodType(k), episode);
    engine::Image* topping = nullptr;
    if (k == 0) {
      const Vector3 at{0.0f, 0.02f, 0.0f};
      topping = Picture(scene, "Broth", root, sprite, at, Vector2{0.9f, 0.5f});
      // The icon hangs under the broth, so the two appear and hide together. Subtracting the
      // broth's own place turns the rim point into a local one: (0, 0.34) - (0, 0.02) = (0, 0.32).
      Picture(scene, "BrothIcon", &topping->gameObject(), sprite, rim(0) - at,
              Vector2{L::kRimIcon, L::kRimIcon});
    } else {
      topping = Picture(scene, "Topping", root, sprite, rim(k), Vector2{L::kRimIcon, L::kRimIcon});
    }
    topping->gameObject().SetActive(false);
    dish->_toppingImage[static_cast<std::size_t>(k)] = topping;
  }
  engine::Image* steam = Picture(scene, "Steam", root, "kitchen/steam", Vector3{0.0f, 0.6f, 0.0f},
                                 Vector2{0.4f, 0.4f});
  steam->gameObject().SetActive(false);
  dish->_animAsap = steam;

  auto* bounce = root->AddComponent<engine::TweenAnimation>();
  bounce->kind = engine::TweenAnimation::Kind::PunchScale;
  bounce->punch = Vector3{0.15f, 0.15f, 0.0f};
  bounce->duration = 0.25f;
  dish->tween = bounce;

  if (desk == 0) {
    // A fresh pack is torn open as it lands on its desk.
    auto* anim = root->AddComponent<engine::Animator>();
    // Unwrap plays once for 0.3 s and gives way to the looping Idle, so the foil event is not
    // repeated while the pack lies on its desk. The bowl gets no animator, so code that handles
    // dishes can't count on one.
    anim->AddState("Unwrap", 0.3f, false);
    anim->AddState("Idle", 1.0f, true);
    anim->AddExitTransition("Unwrap", "Idle");
    anim->AddEvent("Unwrap", 0.05f, "PlayFoilRipped");
  }
  return dish;
}

ParticleIcon* BuildIcon(engine::Scene& scene, PARTICLE_ICON_TYPE type, const char* sprite,
                        bool endsStage) {
  // The flag picks what runs when the flight ends: RecycleThis for an icon that ends the stage,
  // which is the bin's penalty icon, and AnimationFinish for the happy customer and event point
  // icons.
  return FlyingIcon(scene, "ParticleIcon", type, sprite, Vector2{0.45f, 0.45f},
                    customer_timing::kIconTravelSeconds,
                    endsStage ? &ParticleIcon::RecycleThis : &ParticleIcon::AnimationFinish);
}

// --- scene objects ---

FoodSlot* BuildPot(engine::Scene& s, engine::GameObject* kitchen) {
  engine::Image* potImage =
      Picture(s, "Pot", kitchen, "kitchen/pot", Vector3{L::kPotX, L::kPotY, 0.0f},
              Vector2{L::kPotSize, L::kPotSize}, true);
  engine::GameObject* potGo = &potImage->gameObject();
  auto* anim = potGo->AddComponent<engine::Animator>();
  anim->AddState("Finish", 1.0f, true);
  anim->AddState("Idle", 1.0f, true);
  // PotLook finds Start and Progress by these exact names, so renaming either one here means
  // renaming it there, or the flame no longer follows the cooking.
  anim->AddState("Start", 1.0f, true);
  anim->AddState("Progress", 1.0f, true);
  anim->AddTransition("", "Start", "IsStart");
  anim->AddTransition("", "Progress", "IsProgress");
  anim->AddTransition("", "Finish", "IsFinish");
  anim->AddTransition("", "Idle", "IsIdle");
  auto* pot = potGo->AddComponent<FoodSlot>();
  pot->_anim = anim;
  auto* button = potGo->AddComponent<engine::Button>();
  button->onClick.AddListener([pot] { pot->OnCookButtonPressed(); });

  engine::GameObject* flame =
      &Picture(s, "Flame", potGo, "kitchen/flame", Vector3{0.0f, -0.72f, 0.0f}, Vector2{0.5f, 0.5f})
           ->gameObject();
  flame->SetActive(false);
  pot->_santan = Picture(s, "Portions", potGo, "kitchen/porridge_5", Vector3{0.55f, -0.5f, 0.0f},
                         Vector2{0.5f, 0.34f});
  // The end is inclusive, for six pictures. The index is the number in the name, so entry 0 is
  // porridge_0 and entry 5 is porridge_5, the picture the pot starts with.
  for (int n = 0; n <= 5; ++n)
    pot->_morquelImageSequence.push_back("kitchen/porridge_" + std::to_string(n));
  engine::GameObject* refill = &Picture(s, "RefillHint", potGo, "kitchen/refill_hint",
                                        Vector3{0.0f, 0.92f, 0.0f}, Vector2{1.0f, 0.34f})
                                    ->gameObject();
  pot->_isiUlang = refill;
  engine::GameObject* gaugeFrame = &Picture(s, "CookGauge", potGo, "kitchen/gauge_frame",
                                            Vector3{0.0f, 0.92f, 0.0f}, Vector2{1.3f, 0.2f})
                                        ->gameObject();
  // The fill is a child of the frame, so switching the frame switches both. It is 0.06 smaller
  // each way, which leaves an even border of 0.03 around it.
  engine::Image* gauge =
      Picture(s, "CookGaugeFill", gaugeFrame, "kitchen/gauge_fill", {}, Vector2{1.24f, 0.14f});
  gauge->fillMethod = engine::FillMethod::Horizontal;
  gauge->fillAmount = 0.0f;
  pot->_cookTimeImage = gaugeFrame;
  pot->_cookTimeGauge = gauge;

  auto* look = potGo->AddComponent<PotLook>();
  look->anim = anim;
  look->flame = flame;
  return pot;
}

// Used for both rows. Station is the slot component on the tile; Picture_ is the component on the
// picture and must have _id and _image. Tiles stand one step apart, starting at kStationX, and are
// named after the row and the index, as in ToppingStation2.
template <class Station, class Picture_>
Station* BuildStation(engine::Scene& s, engine::GameObject* row, int index, float y,
                      const char* tile, const std::string& picture) {
  const float x = L::kStationX + L::kStationStep * static_cast<float>(index);
  // The tile is the station's own image and its hit area; the picture sits on it.
  engine::Image* tileImage =
      Picture(s, std::string(row->name()) + std::to_string(index), row, tile, Vector3{x, y, 0.0f},
              Vector2{L::kStationSize, L::kStationSize}, true);
  engine::GameObject* go = &tileImage->gameObject();
  auto* station = go->AddComponent<Station>();
  engine::Image* art = Picture(s, "Picture", go, picture, {}, Vector2{0.6f, 0.6f});
  auto* upgrade = art->gameObject().AddComponent<Picture_>();
  upgrade->_id = index;
  upgrade->_image = art;
  return station;
}

// Adds a drop area and a pay coin to a slot that already exists. The slot keeps the addresses of
// two templates in t, so t has to outlive it. i is the counter's number and must be a valid index
// in the scene's arrays.
void BuildCounterSlot(engine::Scene& s, CustomerSlot& slot, const KitchenTemplates& t,
                      StallScene& scene, std::size_t i) {
  engine::GameObject* slotGo = &slot.gameObject();
  engine::GameObject* drop =
      &Picture(s, "DropArea", slotGo, "kitchen/drop_area", Vector3{0.0f, L::kDropAreaRise, 0.0f},
               Vector2{L::kDropAreaWidth, L::kDropAreaHeight}, true)
           ->gameObject();
  drop->transform().SetAsFirstSibling();  // the bubble draws over it

  const Vector3 coinAt{L::kCoinX, L::kCoinRise, 0.0f};
  engine::Image* coinImage = Picture(s, "PayCoin", slotGo, "kitchen/pay_coin", coinAt,
                                     Vector2{L::kCoinSize, L::kCoinSize}, true);
  engine::GameObject* coin = &coinImage->gameObject();
  auto* button = coin->AddComponent<engine::Button>();
  CustomerSlot* target = &slot;
  button->onClick.AddListener([target] { target->OnCoinCollectButtonPressed(); });
  // The three rewards share one corner of the coin and would overlap if shown together, so only
  // the coins start switched on. The coin itself starts hidden, which hides its badges too,
  // whatever their own state.
  const Vector3 badge{0.22f, 0.22f, 0.0f};
  slot._coinCollectGoal =
      &Picture(s, "RewardCoins", coin, "kitchen/reward_coins", badge, Vector2{0.32f, 0.32f})
           ->gameObject();
  slot._customerCollectGoal =
      &Picture(s, "RewardCustomer", coin, "kitchen/reward_customer", badge, Vector2{0.32f, 0.32f})
           ->gameObject();
  engine::GameObject* eventBadge =
      &Picture(s, "RewardEventPoint", coin, "kitchen/reward_event", badge, Vector2{0.36f, 0.36f})
           ->gameObject();
  slot._eventPointCollectGoal = eventBadge;
  slot._eventPointIcon =
      Picture(s, "EventIcon", eventBadge, "kitchen/icon_event", {}, Vector2{0.28f, 0.28f});
  slot._customerCollectGoal->SetActive(false);
  eventBadge->SetActive(false);
  coin->SetActive(false);
  slot._coinCollect = coin;

  // The start points hang under the slot at the coin's place, not under the coin, so they don't
  // depend on the coin being shown.
  slot._coinSpawnPos = &Node(s, "CoinFrom", slotGo, coinAt)->transform();
  slot.ParticleIcoHappyCustomerSpawnPos = &Node(s, "IconFrom", slotGo, coinAt)->transform();
  slot.ParticleIconHappyCustomer = &t.happyCustomerIcon;
  slot.ParticleIconEventPoint = &t.eventPointIcon;

  scene.dropAreas[i] = drop;
  scene.payCoins[i] = coin;
}

HelperGuide* BuildHintGuide(engine::Scene& s, engine::GameObject* view,
                            const ItemManager* catalog) {
  // The guide stays active and is parked far outside the 12.8 x 7.2 screen instead of being
  // switched off. The Parked point made in BuildKitchen has the same coordinates.
  engine::GameObject* root = Node(s, "HintGuide", view, Vector3{999.0f, 999.0f, 999.0f});
  auto* guide = root->AddComponent<HelperGuide>();
  guide->dragContentImage =
      Picture(s, "Carried", root, "", Vector3{0.0f, 0.1f, 0.0f}, Vector2{0.6f, 0.6f});
  guide->dragContentImage->gameObject().SetActive(false);
  // A missing catalog or picture gives an empty name, and the steam picture then stands in so that
  // the image has something to draw.
  const std::string& fullDish =
      CatalogFood(catalog, static_cast<int>(FOOD_TYPE::MORQUEL_MANGKOK), 0);
  engine::GameObject* full =
      &Picture(s, "FullDish", root, fullDish.empty() ? "kitchen/steam" : fullDish,
               Vector3{0.0f, 0.1f, 0.0f}, Vector2{0.8f, 0.8f})
           ->gameObject();
  full->SetActive(false);
  guide->baseFUllSet = full;
  Picture(s, "Hand", root, "kitchen/hint_hand", Vector3{0.18f, -0.3f, 0.0f}, Vector2{0.55f, 0.55f});
  return guide;
}

}  // namespace

// The builders run later, so they capture by value. The catalog goes in as a Ref and is resolved
// only when a dish is built; if it is gone by then, the dish is still built, with empty picture
// names.
std::shared_ptr<KitchenTemplates> MakeKitchenTemplates(const engine::Ref<ItemManager>& catalog) {
  auto templates = std::make_shared<KitchenTemplates>();
  KitchenTemplates& t = *templates;
  t.baseFood.SetBuilder(
      [](engine::Scene& sc) { return BuildToken<FoodItem>(sc, "BaseFoodToken"); });
  t.topping.SetBuilder(
      [](engine::Scene& sc) { return BuildToken<ToppingItem>(sc, "ToppingToken"); });
  t.drink.SetBuilder([](engine::Scene& sc) { return BuildToken<DrinkItem>(sc, "DrinkToken"); });
  for (int e = 0; e < 3; ++e) {
    for (int p = 0; p < 2; ++p) {
      // Stored by episode first and desk second, while BuildDish takes the desk first; mixing up
      // the two orders would hand out the wrong dish.
      t.dishes[static_cast<std::size_t>(e)][static_cast<std::size_t>(p)].SetBuilder(
          [p, e, catalog](engine::Scene& sc) { return BuildDish(sc, catalog.Get(), p, e); });
    }
  }
  t.happyCustomerIcon.SetBuilder([](engine::Scene& sc) {
    return BuildIcon(sc, PARTICLE_ICON_TYPE::GOAL, "kitchen/icon_happy", false);
  });
  t.eventPointIcon.SetBuilder([](engine::Scene& sc) {
    return BuildIcon(sc, PARTICLE_ICON_TYPE::EVENT_POINT, "kitchen/icon_event", false);
  });
  t.recycleBinIcon.SetBuilder([](engine::Scene& sc) {
    return BuildIcon(sc, PARTICLE_ICON_TYPE::PENALTY, "kitchen/icon_bin", true);
  });
  return templates;
}

// The order inside matters: templates come first, since the catalog and the slots take addresses
// from them, and desks come before the hint, which copies their anchors. Run it after BuildHud, or
// the HUD's station entries are not filled.
void BuildKitchen(engine::Engine& engine, StallScene& scene) {
  engine::Scene& s = engine.scene();
  std::shared_ptr<KitchenTemplates> templates = MakeKitchenTemplates(scene.itemManager);
  KitchenTemplates& t = *templates;

  // The catalog's tokens and dishes.
  if (ItemManager* catalog = scene.itemManager.Get()) {
    catalog->_foodItem = &t.baseFood;
    catalog->_toppingItem = &t.topping;
    catalog->_drinkItem = &t.drink;
    // The index of desk 1 in episode 2 is taken as the highest, so the list ends right after it.
    // Indices that no dish uses stay null, and assign drops whatever the list held.
    catalog->_serveItems.assign(static_cast<std::size_t>(ItemIndexRules::DishTemplate(1, 2) + 1),
                                nullptr);
    for (int e = 0; e < 3; ++e) {
      for (int p = 0; p < 2; ++p) {
        catalog->_serveItems[static_cast<std::size_t>(ItemIndexRules::DishTemplate(p, e))] =
            &t.dishes[static_cast<std::size_t>(e)][static_cast<std::size_t>(p)];
      }
    }
  }

  engine::GameObject* kitchen = Node(s, "Kitchen", scene.stall.Get());
  FoodSlot* pot = BuildPot(s, kitchen);

  // The desks and the hint share one object.
  engine::GameObject* desksGo = Node(s, "ServeDesks", kitchen);
  auto* desks = desksGo->AddComponent<ServeDesk>();
  auto* helper = desksGo->AddComponent<ServeHelper>();
  for (std::size_t p = 0; p < 2; ++p) {
    engine::Image* mat =
        Picture(s, p == 0 ? "TakeAwayDesk" : "BowlDesk", desksGo, "kitchen/desk_mat",
                Vector3{L::kDeskX[p], L::kDeskY, 0.0f}, Vector2{L::kDeskSize, L::kDeskSize});
    // The position in this list is the desk number that BuildDish uses: 0 for the take-away pack,
    // 1 for the bowl.
    desks->_serveDesks.emplace_back(&mat->transform());
  }
  if (engine::GameObject* container = scene.dragContainer.Get()) {
    desks->_dragContainer = &container->transform();
  }

  engine::Image* binImage =
      Picture(s, "RecycleBin", kitchen, "kitchen/bin", Vector3{L::kBinX, L::kBinY, 0.0f},
              Vector2{L::kBinSize, L::kBinSize}, true);
  auto* bin = binImage->gameObject().AddComponent<RecycleBinSlot>();
  bin->ParticleIconRecycleBin = &t.recycleBinIcon;
  bin->ParticleIconRecycleBinSpawnPos =
      &Node(s, "IconFrom", &binImage->gameObject(), Vector3{0.0f, 0.5f, 0.0f})->transform();

  engine::GameObject* toppings = Node(s, "ToppingStation", kitchen);
  engine::GameObject* drinks = Node(s, "DrinkStation", kitchen);
  // k is the topping's number in several places at once: food type, tile place, enum value, HUD
  // entry and entry in the helper's list. Reordering one without the others would point the HUD or
  // the hint at the wrong station.
  for (int k = 0; k < L::kStations; ++k) {
    const int foodType = ItemIndexRules::ToppingFoodType(k);
    auto* station = BuildStation<ToppingSlot, ToppingUpgradeSprite>(
        s, toppings, k, L::kToppingRowY, "kitchen/topping_tile",
        CatalogFood(scene.itemManager.Get(), foodType, 0));
    station->_foodType = static_cast<FOOD_TYPE>(foodType);
    station->_toppingItemType = static_cast<TOPPING_FOOD_ITEM>(k);
    scene.toppingStations[static_cast<std::size_t>(k)] = station;
    // The HUD turns on the stations of the toppings the stage puts in play.
    if (UIInGame* hud = scene.inGameHud.Get()) {
      hud->_topping[static_cast<std::size_t>(k)] = &station->gameObject();
    }
    helper->toppingPosList.emplace_back(&station->transform());
  }
  // Drinks follow the same rule with their own numbering, and their positions go to snackPosList
  // in drink order.
  for (int d = 0; d < L::kStations; ++d) {
    const int foodType = ItemIndexRules::DrinkFoodType(d);
    auto* station = BuildStation<DrinkSlot, DrinkUpgradeSprite>(
        s, drinks, d, L::kDrinkRowY, "kitchen/drink_tile",
        CatalogFood(scene.itemManager.Get(), foodType, 0));
    station->_foodType = static_cast<FOOD_TYPE>(foodType);
    station->_drinkItemType = static_cast<DRINK_ITEM>(d);
    scene.drinkStations[static_cast<std::size_t>(d)] = station;
    if (UIInGame* hud = scene.inGameHud.Get()) {
      hud->_drinks[static_cast<std::size_t>(d)] = &station->gameObject();
    }
    helper->snackPosList.emplace_back(&station->transform());
  }

  for (std::size_t i = 0; i < 3; ++i) {
    if (CustomerSlot* slot = scene.counterSlots[i].Get()) BuildCounterSlot(s, *slot, t, scene, i);
    // Added even when the slot is missing, so the index in the list stays equal to the counter's
    // number: with no slot at counter 1, counter 2 is still entry 2.
    helper->customerPosList.emplace_back(scene.standSpots[i].Get());
  }

  // The hint: its glide points, where they are parked, and the gliding picture.
  helper->desk = desks;
  // Reads the list filled by the desk loop above, so it must stay after it; both lists then use
  // the same desk numbers.
  for (const auto& deskAnchor : desks->_serveDesks) helper->serveItemPosList.push_back(deskAnchor);
  helper->baseFoodItemPos = &pot->transform();
  engine::GameObject* hintPoints = Node(s, "HintPoints", kitchen);
  helper->dummyDragA = &Node(s, "From", hintPoints)->transform();
  helper->dummyDragB = &Node(s, "To", hintPoints)->transform();
  helper->hideDummyPos =
      &Node(s, "Parked", hintPoints, Vector3{999.0f, 999.0f, 999.0f})->transform();
  helper->helperguide = BuildHintGuide(s, scene.inGame.Get(), scene.itemManager.Get());

  scene.pot = pot;
  scene.serveDesk = desks;
  scene.serveHelper = helper;
  scene.recycleBin = bin;
  scene.hintGuide = helper->helperguide;
  // Moving hands ownership to the scene but leaves the set itself where it is, so the addresses
  // given out above stay valid. Without this the set would be destroyed on return and those
  // pointers would dangle.
  scene.kitchenTemplates = std::move(templates);
}

}  // namespace app
