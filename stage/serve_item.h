#pragma once

#include <array>
#include <string>

#include "core/item_enums.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/pointer.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "engine/tween_animation.h"
#include "engine/ui.h"

// A dish on a serving desk: it takes base food from the pot and toppings from the
// stations, and the player drags it to a customer or to the recycle bin. Made fresh from
// the catalog's dish template for its desk; recycling it removes it.
class ServeItem final : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IDropHandler {
 public:
  static constexpr int kToppingPlaces = 10;  // one per topping slot

  FOOD_TYPE _baseType = FOOD_TYPE::MANGKOK;
  FOOD_TYPE _foodType = FOOD_TYPE::MORQUEL_MANGKOK;
  // The dish being dragged; empty when no dish is dragged.
  static inline engine::Ref<engine::GameObject> itemBeingDragged;
  engine::Ref<engine::Transform> startParent;
  engine::Ref<engine::Transform> originalParent;  // the desk anchor it belongs to
  engine::Ref<engine::Image> _piringImage;        // the container, the dish's hit area
  engine::Ref<engine::Image> _mieImage;           // the dish with its base food
  std::array<engine::Ref<engine::Image>, kToppingPlaces> _toppingImage;
  bool _isBaseFoodActive = false;
  std::array<FOOD_TYPE, kToppingPlaces> _topping{};  // food type per place; NONE when empty
  int _deskPosition = 0;
  engine::Ref<engine::Image> _animAsap;       // steam, on once base food is in
  engine::Ref<engine::TweenAnimation> tween;  // a short bounce at each accepted drop

  // Puts the dish on desk `desk` as a fresh copy of its template stands: empty, at rest.
  void SetUp(int desk);
  // Gives the dish back to its pool. One still in the player's hand goes once its drag end
  // has run (in this same release), so that end finds the dish as it was.
  void Recycle();
  void PlayFoilRipped();
  void UpdateKaldu();

  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnEndDrag(const engine::PointerEventData& eventData) override;
  void OnDrop(const engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void OnAnimationEvent(std::string_view handlerName) override;

 private:
  engine::Routine ShowToppingPicture(int place);
  engine::Routine ShowBasePicture(int foodPicture);
  void Bounce();

  engine::Vector3 _startPosition{};
  std::string _freshBrothSprite;  // the broth picture as built; play changes it
  bool _dragged = false;          // between this dish's drag begin and drag end
  bool _recycleAtDragEnd = false;
};
