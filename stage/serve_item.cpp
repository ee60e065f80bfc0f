/*
 * Runs a dish's life on a desk: SetUp resets a pooled copy, drops add the base food and toppings,
 * and dragging carries it to a customer or the bin. What the dish contains is recorded at the
 * moment of the drop, while its pictures follow in coroutines that both finish in UpdateKaldu.
 * While a drag is under way Recycle only leaves a mark, and OnEndDrag does the real return to the
 * pool. Handling the dish also restarts the idle hint's countdown.
 */
#include "stage/serve_item.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "core/object_pool.h"
#include "core/yielders.h"
#include "engine/input.h"
#include "engine/log.h"
#include "stage/food_slot.h"
#include "stage/item_names.h"
#include "stage/kitchen_drag.h"
#include "stage/serve_helper.h"
#include "stage/topping_slot.h"

namespace {

constexpr int kEventEpisode = 2;

void ResetHint() {
  if (ServeHelper* helper = ServeHelper::Instance) helper->ResetHelperCD();
}

std::string FoodTypeName(FOOD_TYPE t) { return std::string(ItemNames::Of(t)); }

}  // namespace

void ServeItem::Awake() {
  // Taken before play can change the broth picture; SetUp puts it back for each new life.
  if (engine::Image* broth = _toppingImage[0].Get()) _freshBrothSprite = broth->sprite;
  // A made dish takes the room for the longest picture name its images can show now: the
  // names come later, in frames that make nothing, and a pooled dish keeps the room.
  const ItemManager* catalog = ItemManager::Instance;
  if (!catalog) return;
  std::size_t dish = 0;
  for (const std::string& name : catalog->_foodSprites) dish = std::max(dish, name.size());
  for (const std::string& name : catalog->_sayurLabu) dish = std::max(dish, name.size());
  std::size_t broth = _freshBrothSprite.size();
  for (const std::string& name : catalog->_kalduAyam) broth = std::max(broth, name.size());
  if (engine::Image* mie = _mieImage.Get()) mie->sprite.reserve(dish);
  if (engine::Image* picture = _toppingImage[0].Get()) picture->sprite.reserve(broth);
}

void ServeItem::SetUp(int desk) {
  _deskPosition = desk;
  // A copy back from the pool carries its last life: undo everything play changes.
  startParent = nullptr;
  _startPosition = engine::Vector3{};
  _dragged = false;
  _recycleAtDragEnd = false;
  const ItemManager* catalog = ItemManager::Instance;
  if (engine::Image* plate = _piringImage.Get()) {
    plate->raycastTarget = true;
    if (catalog) {
      // An empty name means there is no picture for this desk, and the plate keeps the one it has.
      const std::string& picture = ItemManager::PictureAt(catalog->_dishBaseSprites, desk);
      if (!picture.empty()) plate->sprite = picture;
    }
  }
  if (engine::Image* mie = _mieImage.Get()) {
    // Clearing the text leaves its reserved room in place, so later names still fit without a new
    // allocation.
    mie->sprite.clear();
    mie->gameObject().SetActive(false);
  }
  _isBaseFoodActive = false;
  _topping.fill(FOOD_TYPE::NONE);
  for (auto& image : _toppingImage) {
    if (engine::Image* picture = image.Get()) picture->gameObject().SetActive(false);
  }
  if (engine::Image* broth = _toppingImage[0].Get()) broth->sprite = _freshBrothSprite;
  if (engine::Image* steam = _animAsap.Get()) steam->gameObject().SetActive(false);
}

void ServeItem::Recycle() {
  // The drag still uses this object, and itemBeingDragged refers to it. Returning it now could let
  // the pool hand it out again in mid-drag, so the return waits for OnEndDrag.
  if (_dragged && engine::Input::dragging()) {
    _recycleAtDragEnd = true;
    return;
  }
  ObjectPool::Recycle(this);
}

void ServeItem::PlayFoilRipped() { AudioManager::Play("sfxTinFoilRipped"); }

void ServeItem::OnAnimationEvent(std::string_view handlerName) {
  if (handlerName == "PlayFoilRipped") PlayFoilRipped();
}

void ServeItem::Bounce() {
  if (engine::TweenAnimation* bounce = tween.Get()) bounce->DORestart();
}

// --- dragging the dish ---

void ServeItem::OnBeginDrag(const engine::PointerEventData&) {
  AudioManager::Play("sfxIngameGrabBowl");
  ResetHint();
  itemBeingDragged = &gameObject();
  _dragged = true;
  // Moves the dish to the drag container first, so startParent below is that container and not the
  // desk. The world position survives the move, so _startPosition is still the place on the desk.
  transform().SetParent(KitchenDrag::DragContainer(), true);
  _startPosition = transform().position();
  startParent = transform().parent();
  // The plate would otherwise catch the pointer itself and hide the drop target beneath it;
  // OnEndDrag turns this back on.
  if (engine::Image* plate = _piringImage.Get()) plate->raycastTarget = false;
}

void ServeItem::OnDrag(const engine::PointerEventData& eventData) {
  if (itemBeingDragged.Get() != &gameObject()) return;
  // Passes the dish's own z along, so the pointer moves it without choosing a new depth.
  transform().SetPosition(KitchenDrag::PointerWorld(eventData, transform().position().z));
}

void ServeItem::OnEndDrag(const engine::PointerEventData&) {
  // Runs also when a customer or the bin took the dish: it goes back to its pool here.
  AudioManager::Play("sfxIngameReturnBowl");
  ResetHint();
  itemBeingDragged = nullptr;
  _dragged = false;
  if (engine::Image* plate = _piringImage.Get()) plate->raycastTarget = true;
  // Tested before the parent check, because a dish that was used up must go to the pool and not
  // back to its desk.
  if (_recycleAtDragEnd) {
    _recycleAtDragEnd = false;
    ObjectPool::Recycle(this);
    return;
  }
  // Still in the drag container means nobody took the dish, so it returns to its old place and
  // then to the desk stored by ServeDesk. Any other parent means it was placed elsewhere and is
  // left there.
  if (transform().parent() == startParent.Get()) {
    transform().SetPosition(_startPosition);
    transform().SetParent(originalParent.Get(), true);
  }
}

// --- what the dish takes ---

void ServeItem::OnDrop(const engine::PointerEventData&) {
  ResetHint();
  const int e = GameController::EpisodeSelectId;
  if (ToppingItem* topping = ToppingSlot::_toppingBeingDragged.Get()) {
    const int place = static_cast<int>(topping->_toppingItemType);
    engine::Log::Info([&] {
      return "Drop " + FoodTypeName(topping->_itemType) + " Into " + FoodTypeName(_baseType);
    });
    // The place indexes _topping and _toppingImage, so it is checked before use; the token is not
    // consumed on this path.
    if (place < 0 || place >= kToppingPlaces) {
      engine::Log::Warning("ServeItem: no topping place " + std::to_string(place));
      return;  // the token goes back to its station
    }
    const auto k = static_cast<std::size_t>(place);
    // A place that is already filled keeps its first topping, but the token is still used up and
    // the sounds and action event still follow.
    if (_topping[k] == FOOD_TYPE::NONE) {
      engine::Log::Info("Set");
      // Recorded at once and not in the coroutine, so the hint and UpdateKaldu see the topping
      // before its picture appears.
      _topping[k] = topping->_itemType;
      StartCoroutine(ShowToppingPicture(place));
    }
    // The broth and the sauce pour; everything else drops.
    if (_topping[k] == FOOD_TYPE::CEKER_AYAM || _topping[k] == FOOD_TYPE::PILUS) {
      AudioManager::Play("sfxIngamePourBottle");
    } else {
      AudioManager::Play("sfxIngameDropFoodOrganic");
    }
    AudioManager::Play("sfxIngameDropFood");
    EventManager::UpdateActionMethod(ACTION_TYPE::TOPPING_READY);
    ObjectPool::Recycle(topping);
    // Cleared so that later drops do not find a token that is already back in its pool.
    ToppingSlot::_toppingBeingDragged = nullptr;
    Bounce();
    return;
  }
  if (FoodItem* portion = FoodSlot::_foodBeingDragged.Get()) {
    StartCoroutine(ShowBasePicture(ItemIndexRules::FoodPicture(static_cast<int>(_foodType), e)));
    // Set without waiting for the picture: ShowBasePicture ends in UpdateKaldu, which reads this
    // flag.
    _isBaseFoodActive = true;
    AudioManager::Play("sfxIngameDropFood");
    EventManager::UpdateActionMethod(ACTION_TYPE::BASE_FOOD_READY);
    ObjectPool::Recycle(portion);
    FoodSlot::_foodBeingDragged = nullptr;
    // Steam starts with the base food, since toppings alone do not switch it on; SetUp turns it
    // off again.
    if (engine::Image* steam = _animAsap.Get()) steam->gameObject().SetActive(true);
    Bounce();
  }
  // A drink or another dish changes nothing; it goes back to where it came from.
}

engine::Routine ServeItem::ShowToppingPicture(int place) {
  co_await Yielders::Get(0.0f);
  if (engine::Image* picture = _toppingImage[static_cast<std::size_t>(place)].Get()) {
    picture->gameObject().SetActive(true);
  }
  // The broth may be the topping that just arrived, and its picture depends on the base food too.
  UpdateKaldu();
}

engine::Routine ServeItem::ShowBasePicture(int foodPicture) {
  co_await Yielders::Get(0.0f);
  engine::Image* mie = _mieImage.Get();
  const ItemManager* catalog = ItemManager::Instance;
  if (mie && catalog) {
    const std::string& picture = ItemManager::PictureAt(catalog->_foodSprites, foodPicture);
    if (!picture.empty()) mie->sprite = picture;
    mie->gameObject().SetActive(true);
  }
  // Comes after the base picture is set, because in the event episode UpdateKaldu replaces that
  // picture.
  UpdateKaldu();
}

// Chooses the pictures that depend on both broth and base food. Each coroutine calls it, so the
// result is the same whichever was dropped first: broth and then base ends with the same broth
// picture as base and then broth.
void ServeItem::UpdateKaldu() {
  const ItemManager* catalog = ItemManager::Instance;
  if (!catalog) return;
  const bool brothIn = _topping[0] != FOOD_TYPE::NONE;
  if (GameController::EpisodeSelectId == kEventEpisode) {
    engine::Log::Info(
        [&] { return std::string("Update Sayur ") + (_isBaseFoodActive ? "True" : "False"); });
    engine::Log::Info(brothIn ? "Update Sayur isi" : "Update Sayur kosong ");
    if (engine::Image* mie = _mieImage.Get()) {
      // In this episode the base image shows whether broth is in, so one picture stands for the
      // whole content and the separate broth sprite is left alone.
      mie->sprite = catalog->GetSayurLabu(_deskPosition, brothIn);
    }
    return;
  }
  // Without broth there is no broth picture to pick; it is chosen when the broth arrives.
  if (!brothIn) return;
  if (engine::Image* broth = _toppingImage[0].Get()) {
    broth->sprite = catalog->GetKaldu(_deskPosition, _isBaseFoodActive);
  }
}
