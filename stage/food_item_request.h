#pragma once

#include <string_view>
#include <vector>

#include "core/game_enums.h"
#include "core/item_enums.h"
#include "engine/animator.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "engine/ui.h"

class ItemRequest;
class ParticleIcon;

// The order bubble of one counter slot: draws the order when its show animation
// says so, shows what is still wanted and the patience gauge, hides the order for
// the forgetful customer, and reports the order complete.
class FoodItemRequest : public engine::Component {
 public:
  static constexpr int kToppingFlags = 7;

  FOOD_TYPE _base = FOOD_TYPE::MANGKOK;
  FOOD_TYPE _foodItem = FOOD_TYPE::MORQUEL_MANGKOK;
  FOOD_TYPE _drinkItem = FOOD_TYPE::NONE;
  FOOD_TYPE _drinkItem2 = FOOD_TYPE::NONE;
  FOOD_TYPE _drinkItem3 = FOOD_TYPE::NONE;
  std::vector<int> _toppings;  // wanted-topping flags by topping index
  int _drink = 0;
  int _drink2 = 0;
  int _drink3 = 0;

  engine::Ref<engine::GameObject> _primaryItemContainer;
  engine::Ref<engine::GameObject> _primaryItemContainer2;
  engine::Ref<engine::GameObject> _primaryItemContainer3;
  engine::Ref<engine::GameObject> _secondaryItemContainer;
  engine::Ref<engine::GameObject> _secondaryItemContainer2;
  engine::Ref<engine::GameObject> _thirdItemContainer;
  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::Image> _gauge;
  engine::Ref<engine::Image> _baloon;
  engine::Ref<engine::GameObject> _forgetBaloon;
  int _slotId = 0;

  engine::Ref<ItemRequest> primaryItemRequest;
  engine::Ref<ItemRequest> secondaryItemRequest1;
  engine::Ref<ItemRequest> secondaryItemRequest2;
  engine::Ref<ItemRequest> secondaryItemRequest3;

  engine::Ref<engine::Transform> ParticleIconAngryCustomerSpawnPos;
  const engine::Template<ParticleIcon>* ParticleIconAngryCustomer = nullptr;

  void SetupRequestedItem();
  void OrderFood(bool forceOrder);
  void OrderDrink(bool forceOrder);
  void PrimaryRequestServed();
  void SecondaryRequestServed();
  void Secondary2RequestServed();
  void ThirdRequestServed();
  bool CheckRequest();
  void ClearContainer();
  void SpawnAngryCustomerParticle();
  void SetTutorialOrder();

  // A uniformly drawn index whose entry is exactly 1; -1 (and a warning) when none is.
  static int GetRandomUnlockedDrinkIndex(const int* drinkUnlocks, int count);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnAnimationEvent(std::string_view handlerName) override;

 private:
  void OnGameStart();
  void OnCustomerRequest(int id);
  void OnUpdateCustomerWaitingUI(int id, float value, float maxValue);
  void OnCustomerForget(int id, bool forget);
  void OnCustomerEndRequest(int id, CUSTOMER_STATE state);
  void ShowOrderView();
  void ShowForgetView();
  ItemRequest* SpawnEntry(ITEM_REQUEST_TYPE type, engine::GameObject* container);
  void AddDrink(int index, FOOD_TYPE& field, engine::Ref<ItemRequest>& entry,
                engine::GameObject* container);

  std::vector<engine::GameObject*> _clearBuffer;  // reused by ClearContainer
};
