#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/item_enums.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/single_instance.h"
#include "engine/transform.h"
#include "stage/helper_state.h"

class HelperGuide;
class ServeDesk;

// The idle hint: when the player has not handled a dish or a station for a while, it shows
// what to do next for one customer, and follows that customer until it is gone.
class ServeHelper : public engine::Component {
 public:
  static inline engine::SingleInstance<ServeHelper> Instance;

  FOOD_TYPE helperType = FOOD_TYPE::MORQUEL_MANGKOK;
  HELPER_STATE heplerState = HELPER_STATE::NONE;
  HELPER_ORDER_TYPE CustomerOrderType = HELPER_ORDER_TYPE::NONE;
  std::string helperCustomerUniqueId;

  // Scene anchors.
  std::vector<engine::Ref<engine::Transform>> serveItemPosList;  // per desk
  std::vector<engine::Ref<engine::Transform>> customerPosList;   // per counter slot
  std::vector<engine::Ref<engine::Transform>> toppingPosList;    // per topping slot
  std::vector<engine::Ref<engine::Transform>> snackPosList;      // per drink index
  engine::Ref<engine::Transform> baseFoodItemPos;
  engine::Ref<engine::Transform> dummyDragA;
  engine::Ref<engine::Transform> dummyDragB;
  engine::Ref<engine::Transform> hideDummyPos;
  engine::Ref<ServeDesk> desk;
  engine::Ref<HelperGuide> helperguide;

  bool _isActive = false;
  float cdHelper = 3.0f;
  float cdHelperDelay = 3.0f;

  ServeHelper();

  void ResetHelperCD();
  void ShowHelper();
  // The lowest topping slot that decides: a wanted topping still missing, or
  // TOPPING_MISSPLACED for an unwanted one; TOPPING_COMPLETED when neither.
  TOPPING_FOOD_ITEM GetToppingHelper(std::span<const FOOD_TYPE> toppingServe,
                                     std::span<const int> toppingRequested);
  void SetUpHelperPos(int serveid, HELPER_STATE state, TOPPING_FOOD_ITEM toppingFoodItemRequested,
                      int slotSelect);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnGameStart();
  void OnGameEnd();
  void NoOrderToHint(int slot, std::string_view stateName);
  template <typename... Parts>
  void Say(const Parts&... parts);

  std::string _line;  // the hint's log lines are built here, not in new strings
  static engine::Transform* At(const std::vector<engine::Ref<engine::Transform>>& list, int index);
};
