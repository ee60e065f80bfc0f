#pragma once

#include <string>
#include <vector>

#include "core/game_enums.h"
#include "engine/animator.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/pointer.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "stage/food_item.h"

// The pot: the stall's one source of base food. It holds up to five portions; the player
// drags a portion out as a token onto a dish, and taps the empty pot to cook a new potful
// through its timed phases. Its button calls OnCookButtonPressed.
class FoodSlot : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  // The portion being dragged; the dish that takes it clears this.
  static inline engine::Ref<FoodItem> _foodBeingDragged;

  COOK_TYPE _cookPhase = COOK_TYPE::IDLE;
  float _cookTimeMax = 5.0f;
  float _cookTime = 0.0f;
  float _soupCount = 5.0f;
  float _soupMax = 5.0f;
  bool _grabFood = false;

  // Scene references.
  engine::Ref<engine::GameObject> _isiUlang;       // refill hint, shown while the pot is empty
  engine::Ref<engine::Animator> _anim;             // "IsStart", "IsProgress", "IsFinish", "IsIdle"
  engine::Ref<engine::GameObject> _cookTimeImage;  // the gauge's frame
  engine::Ref<engine::Image> _cookTimeGauge;
  engine::Ref<engine::Image> _santan;              // the pot's contents
  std::vector<std::string> _morquelImageSequence;  // entry n: n portions left

  void OnCookButtonPressed();
  void CookFinished();
  void UpdateSantanPos();

  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnEndDrag(const engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnGameStart();
  void ShowContents(float portions);
  void HideGauge();
  void Trigger(const char* name);
  void SetCatchesHits(bool catches);

  engine::Ref<engine::Image> _ownImage;  // the pot's own picture, its hit area
  engine::Vector3 _startPosition{};
  engine::Ref<engine::Transform> _startParent;
  engine::Vector3 _dragPosition{};
};
