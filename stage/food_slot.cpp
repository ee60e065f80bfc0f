/*
 * Runs the pot as a small state machine over _cookPhase: a tap on the empty, idle pot starts
 * cooking, Update carries it through timed phases, and CookFinished refills it so that portions
 * can be dragged out. The drag handlers spawn a pooled token, move it with the pointer and settle
 * the result through the shared _foodBeingDragged reference: still set at the drop means no dish
 * took the portion, cleared means one did. Only a taken portion lowers _soupCount, and the last
 * one sends the pot back to IDLE, where the next tap can cook again.
 */
#include "stage/food_slot.h"

#include <cmath>
#include <string>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/item_manager.h"
#include "core/object_pool.h"
#include "core/scene_wiring.h"
#include "engine/log.h"
#include "engine/time.h"
#include "stage/kitchen_drag.h"

void FoodSlot::Awake() {
  _ownImage = GetComponent<engine::Image>();
  HideGauge();
  if (engine::GameObject* hint = _isiUlang.Get()) hint->SetActive(false);
}

void FoodSlot::OnEnable() { EventManager::onGameStartEvent.Add<&FoodSlot::OnGameStart>(this); }

void FoodSlot::OnDisable() { EventManager::onGameStartEvent.Remove<&FoodSlot::OnGameStart>(this); }

void FoodSlot::Trigger(const char* name) {
  if (engine::Animator* anim = _anim.Get()) anim->SetTrigger(name);
}

void FoodSlot::HideGauge() {
  if (engine::GameObject* frame = _cookTimeImage.Get()) frame->SetActive(false);
  if (engine::Image* gauge = _cookTimeGauge.Get()) gauge->fillAmount = 0.0f;
}

void FoodSlot::SetCatchesHits(bool catches) {
  if (engine::Image* image = _ownImage.Get()) image->raycastTarget = catches;
}

// A stage opens with a full pot that is ready to serve, so COOKING_FINISH is set directly instead
// of being reached through Update. The drag must end first: OnEndDrag returns early once _grabFood
// is false, which would leave the token out and the pot's picture deaf to hits.
void FoodSlot::OnGameStart() {
  // A portion still in the player's hand goes back to the pot before the pot resets.
  KitchenDrag::EndDragUnderWay();
  // The loops belong to a cooking that this reset abandons.
  AudioManager::Stop("sfxIngameCookingLoop");
  AudioManager::Stop("sfxCookTimerLoop");
  if (engine::GameObject* hint = _isiUlang.Get()) hint->SetActive(false);
  HideGauge();
  _grabFood = false;
  _cookTimeMax = 3.0f;
  _cookTime = 0.0f;
  _cookPhase = COOK_TYPE::COOKING_FINISH;
  Trigger("IsFinish");
  _soupCount = _soupMax;
  UpdateSantanPos();
}

// A pot of five needs six pictures, 0 to 5; a count outside the list keeps the old picture and
// logs a warning.
void FoodSlot::ShowContents(float portions) {
  engine::Image* santan = _santan.Get();
  if (!SceneWiring::Wired(santan, "FoodSlot", "_santan")) return;
  // Nearest whole number, a half to the even neighbour.
  const long n = std::lrint(portions);
  if (n < 0 || n >= static_cast<long>(_morquelImageSequence.size())) {
    engine::Log::Warning("FoodSlot: no contents picture for " + std::to_string(n) + " portions");
    return;
  }
  santan->sprite = _morquelImageSequence[static_cast<std::size_t>(n)];
}

void FoodSlot::UpdateSantanPos() {
  ShowContents(_soupCount);
  if (engine::GameObject* hint = _isiUlang.Get()) hint->SetActive(_soupCount <= 0.0f);
}

void FoodSlot::OnCookButtonPressed() {
  // _soupCount stays at zero while cooking, so the phase test is what rejects a second tap.
  if (_soupCount > 0.0f || _cookPhase != COOK_TYPE::IDLE) return;
  _grabFood = false;
  _cookTime = 0.0f;
  if (engine::GameObject* hint = _isiUlang.Get()) hint->SetActive(false);
  if (engine::GameObject* frame = _cookTimeImage.Get()) frame->SetActive(true);
  if (engine::Image* gauge = _cookTimeGauge.Get()) gauge->fillAmount = 0.0f;
  _cookPhase = COOK_TYPE::COOKING_START;
  Trigger("IsStart");
  // Draws a full pot without changing _soupCount; UpdateSantanPos here would draw it empty and
  // bring the hint back.
  ShowContents(_soupMax);
  AudioManager::Play("sfxIngameCookingLoop");
  AudioManager::Play("sfxCookTimerLoop");
  EventManager::UpdateActionMethod(ACTION_TYPE::TAP_KOMPOR);
}

void FoodSlot::Update() {
  if (GameController::CurScene != GAME_SCENE::INGAME) return;
  const float dt = engine::Time::deltaTime();
  // With 0.5 s frames and a maximum of 3, COOKING_START lasts two frames and COOKING six; the
  // sixth also falls through to the COOKING_PROGRESS test below and counts 0.5 there, so the next
  // frame finishes.
  if (_cookPhase == COOK_TYPE::COOKING) {
    _cookTime += dt;
    if (engine::Image* gauge = _cookTimeGauge.Get()) {
      const float fill = _cookTimeMax > 0.0f ? _cookTime / _cookTimeMax : 1.0f;
      gauge->fillAmount = fill < 0.0f ? 0.0f : fill;
    }
    if (_cookTime >= _cookTimeMax) {
      _cookTime = 0.0f;
      Trigger("IsProgress");
      _cookPhase = COOK_TYPE::COOKING_PROGRESS;
    }
  } else if (_cookPhase == COOK_TYPE::COOKING_START) {
    _cookTime += dt;
    if (_cookTime >= 1.0f) {
      _cookTime = 0.0f;
      _cookPhase = COOK_TYPE::COOKING;
    }
    return;  // COOKING counts from the next frame
  }
  if (_cookPhase == COOK_TYPE::COOKING_PROGRESS) {
    _cookTime += dt;
    if (_cookTime >= 1.0f) CookFinished();
  }
}

void FoodSlot::CookFinished() {
  _cookPhase = COOK_TYPE::COOKING_FINISH;
  _soupCount = _soupMax;
  AudioManager::Stop("sfxIngameCookingLoop");
  AudioManager::Stop("sfxCookTimerLoop");
  AudioManager::Play("sfxCookTimerEnd");
  AudioManager::Play("sfxIngameCookFinish");
  EventManager::UpdateActionMethod(ACTION_TYPE::COOK_FINISH);
  UpdateSantanPos();
}

void FoodSlot::OnBeginDrag(const engine::PointerEventData&) {
  if (_cookPhase != COOK_TYPE::COOKING_FINISH) return;
  const ItemManager* catalog = ItemManager::Instance;
  if (!catalog || !catalog->_foodItem) {
    engine::Log::Warning("FoodSlot: the catalog has no base-food token");
    return;
  }
  _grabFood = true;
  AudioManager::Play("sfxIngameGrabFood");
  Trigger("IsIdle");
  const engine::Vector3 potPosition = transform().position();
  FoodItem* token = ObjectPool::Spawn(*catalog->_foodItem, potPosition);
  if (!token) {
    _grabFood = false;
    return;
  }
  _foodBeingDragged = token;
  token->SetUpBase(GameController::EpisodeSelectId);
  token->transform().SetParent(KitchenDrag::DragContainer(), true);
  _startPosition = potPosition;
  // Read after SetParent, so that OnEndDrag can compare against the parent the token has during
  // the drag.
  _startParent = token->transform().parent();
  SetCatchesHits(false);
}

void FoodSlot::OnDrag(const engine::PointerEventData& eventData) {
  if (_cookPhase != COOK_TYPE::COOKING_FINISH) return;
  FoodItem* token = _foodBeingDragged.Get();
  if (!token) return;
  _dragPosition = KitchenDrag::PointerWorld(eventData, token->transform().position().z);
  token->transform().SetPosition(_dragPosition);
}

void FoodSlot::OnEndDrag(const engine::PointerEventData&) {
  if (!_grabFood || _cookPhase != COOK_TYPE::COOKING_FINISH) return;
  // Done before the outcome is known, because a returned and a taken portion must both leave the
  // pot able to catch hits.
  SetCatchesHits(true);
  FoodItem* token = _foodBeingDragged.Get();
  if (token) {
    if (token->transform().parent() == _startParent.Get()) {
      // Dropped on anything but a dish: the portion goes back and costs nothing.
      AudioManager::Play("sfxIngameReturnItem");
      token->transform().SetPosition(_startPosition);
      ObjectPool::Recycle(token);
      Trigger("IsFinish");
    }
    _foodBeingDragged = nullptr;  // never left behind once the drag is over
  } else {
    // A dish took the portion.
    _soupCount -= 1.0f;
    // From 5 portions one drop leaves 4 and the pot stays in COOKING_FINISH; from 1 it leaves 0,
    // and IDLE blocks further drags until a new potful is cooked.
    if (_soupCount <= 0.0f) {
      Trigger("IsIdle");
      _cookPhase = COOK_TYPE::IDLE;
    } else {
      Trigger("IsFinish");
    }
    HideGauge();
  }
  _grabFood = false;
  UpdateSantanPos();
}
