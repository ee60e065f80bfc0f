#pragma once

#include "core/game_enums.h"
#include "core/item_enums.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/pointer.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "engine/ui.h"

class CustomerClass;
class FoodItemRequest;
class ParticleIcon;

// The counter slot in front of one stand spot: the drop target where dishes and drinks
// are checked against the order and priced, the payment coin the player taps, and the
// freeing of the slot 2.5 s after its customer is done.
class CustomerSlot : public engine::Component, public engine::IDropHandler {
 public:
  int _slotId = 0;
  engine::Ref<FoodItemRequest> _food;  // the order bubble: the first one among the children
  engine::Ref<engine::Transform> _coinSpawnPos;
  bool _isCoinReady = false;
  bool _isEventPoint = false;
  engine::Ref<engine::GameObject> _coinCollect;  // the payment coin (a button)
  engine::Ref<engine::GameObject> _coinCollectGoal;
  engine::Ref<engine::GameObject> _customerCollectGoal;
  engine::Ref<engine::GameObject> _eventPointCollectGoal;
  engine::Ref<engine::Image> _eventPointIcon;
  float _cointocollect = 0.0f;
  float _shortWaitAfterCoinCollect = 2.5f;
  bool _canAcceptOrder = true;
  bool _drink1Served = false;
  bool _drink2Served = false;
  bool _drink3Served = false;
  engine::Ref<engine::Transform> ParticleIcoHappyCustomerSpawnPos;
  const engine::Template<ParticleIcon>* ParticleIconHappyCustomer = nullptr;
  const engine::Template<ParticleIcon>* ParticleIconEventPoint = nullptr;
  // The customer placed last in this slot (set by the customer spawner).
  engine::Ref<CustomerClass> customer;

  void OnDrop(const engine::PointerEventData& eventData) override;

  void OnCoinCollectButtonPressed();
  bool CheckSecondaryRequest();
  bool CheckSecondary2Request();
  bool checkThirdRequest();
  void RandomSetCoinEvent();
  void SpawnCoinCustomerParticle();

  // The customer placed last, while it is still this slot's (not back in the pool or
  // placed elsewhere since); null otherwise.
  CustomerClass* CurrentCustomer() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameStart();
  void OnGameEnd();
  void OnCustomerPay(int id);
  void OnCustomerEndRequest(int id, CUSTOMER_STATE state);
  void WrongItem();
  bool CheckDish();
  // One drink check: takes the dragged drink when it is the order's `orderDrink`.
  bool CheckDrink(FOOD_TYPE orderDrink, void (FoodItemRequest::*served)(), const char* sound);
  void ClearOrder();
  void ShowGoalImage();
  void StartFreeing();
  engine::Routine FreeSlotLater();

  engine::RoutineHandle _freeing;
};
