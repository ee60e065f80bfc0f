/*
 * Lets components signal each other without holding references to one another. A raiser passes its
 * arguments on, in the same order, to its one event, and handlers are attached to that event
 * directly. The events are static inline, so all source files share one object per event, and it
 * outlives the components that subscribe. A handler bound to a component therefore has to be
 * removed before that component goes away. No raiser records the values it passes, so a component
 * that subscribes late must read the current state elsewhere.
 */
#pragma once

#include "core/game_enums.h"
#include "core/hub_event.h"

// The game's publish-and-subscribe hub. Static members only; it keeps no game state.
// Components add their handlers when enabled and remove them when disabled:
//   void OnEnable() override  { EventManager::onGameStartEvent.Add<&Foo::OnGameStart>(this); }
//   void OnDisable() override { EventManager::onGameStartEvent.Remove<&Foo::OnGameStart>(this); }
// and anyone raises through the raiser: EventManager::GameStartMethod();
class EventManager {
 public:
  // Deleted so that the hub is reached through its static members alone.
  EventManager() = delete;

  // Callback types: one per kind of handler (the two stage-button events share one).
  using GameStart = HubCallback<>;                                 // ()
  using GameEnd = HubCallback<>;                                   // ()
  using ChangeGameScene = HubCallback<GAME_SCENE>;                 // (GAME_SCENE gameScene)
  using ChangePopUpDialog = HubCallback<POPUP_DIALOG>;             // (POPUP_DIALOG popupDialog)
  using ItemShopUpgrade = HubCallback<int, int>;                   // (int id, int level)
  using YouAppiRewardedAdsFinish = HubCallback<REWARDEDADS_TYPE>;  // (REWARDEDADS_TYPE RewardType)
  using YouAppiRewardedAdsReady = HubCallback<>;                   // ()
  using CustomerRequest = HubCallback<int>;                        // (int id)
  using CustomerForget = HubCallback<int, bool>;                   // (int id, bool forget)
  using CustomerPay = HubCallback<int>;                            // (int slotId)
  using CustomerEndRequest = HubCallback<int, CUSTOMER_STATE>;     // (int id, CUSTOMER_STATE state)
  using CustomerServedCorrect = HubCallback<int>;                  // (int id)
  using CustomerCoinCollect = HubCallback<int>;                    // (int id)
  using PlayCustomerAnimation =
      HubCallback<int, CUSTOMER_ANIMATION>;      // (int customerID, CUSTOMER_ANIMATION animType)
  using CustomerServedFalse = HubCallback<int>;  // (int id)
  using ServeItemDesk = HubCallback<int>;        // (int id)
  using UpdateUICoin = HubCallback<double>;      // (double value)
  using UpdateTotalUICoin = HubCallback<>;       // ()
  using UpdateTotalUIDiamond = HubCallback<>;    // ()
  using UpdateUITime = HubCallback<float>;       // (float value)
  using UpdateUIGoal = HubCallback<double, double>;  // (double value, double maxValue)
  using UpdateCustomerWaitingUI =
      HubCallback<int, float, float>;             // (int id, float value, float maxValue)
  using AddCoin = HubCallback<float>;             // (float value)
  using PlayStage = HubCallback<int>;             // (int stageId)
  using ActivateStarGoal = HubCallback<int>;      // (int starId)
  using UpdateStageButton = HubCallback<int>;     // (int buttonId)
  using UpdateAction = HubCallback<ACTION_TYPE>;  // (ACTION_TYPE action)

  // Events, in declaration order.
  static inline HubEvent<> onGameStartEvent;
  static inline HubEvent<> onGameEndEvent;
  // GameController::ChangeScene raises this after storing the new scene, so a handler on that path
  // that reads CurScene or _prevScene finds them already updated.
  static inline HubEvent<GAME_SCENE> onChangeGameSceneEvent;
  // GameController::ChangePopUpDialog raises this after its own fields are set and with HIDE
  // already turned into NONE, so handlers should take NONE as the sign that a popup closed.
  static inline HubEvent<POPUP_DIALOG> onChangePopUpDialogEvent;
  // Both arguments are int, id first and level second; a handler with the two swapped still
  // compiles.
  static inline HubEvent<int, int> onItemShopUpgradeEvent;
  static inline HubEvent<REWARDEDADS_TYPE> onYouAppiRewardedAdsFinishEvent;
  static inline HubEvent<> onYouAppiRewardedAdsReadyEvent;
  static inline HubEvent<int> onCustomerRequestEvent;
  // The flag travels with the id and is raised for false as well as true, so a handler has to test
  // it.
  static inline HubEvent<int, bool> onCustomerForgetEvent;
  static inline HubEvent<int> onCustomerPayEvent;
  static inline HubEvent<int, CUSTOMER_STATE> onCustomerEndRequestEvent;
  static inline HubEvent<int> onCustomerServedCorrectEvent;
  static inline HubEvent<int> onCustomerCoinCollectEvent;
  // The customer comes first and the animation second, as in the raiser.
  static inline HubEvent<int, CUSTOMER_ANIMATION> onPlayCustomerAnimationEvent;
  static inline HubEvent<int> onCustomerServedFalseEvent;
  static inline HubEvent<int> onServeItemDeskEvent;
  static inline HubEvent<double> onUpdateUICoinEvent;
  // Carries no amount, unlike onUpdateUICoinEvent: a handler has to fetch the total itself.
  static inline HubEvent<> onUpdateTotalUICoinEvent;
  static inline HubEvent<> onUpdateTotalUIDiamondEvent;
  static inline HubEvent<float> onUpdateUITimeEvent;
  // The current value comes first and the maximum second. Both are double, so the compiler does
  // not catch a swap.
  static inline HubEvent<double, double> onUpdateUIGoalEvent;
  // The one event here raised through RaiseFor, with the customer id as the key. The id is also
  // the first argument, so a handler can still tell which customer is meant.
  static inline HubEvent<int, float, float> onUpdateCustomerWaitingUIEvent;
  // Carries a float, while onUpdateUICoinEvent carries a double. A float holds whole numbers
  // exactly only up to 16777216, so larger amounts may arrive rounded.
  static inline HubEvent<float> onAddCoinEvent;
  static inline HubEvent<int> onPlayStageEvent;
  static inline HubEvent<int> onActivateStarGoalEvent;
  // Kept apart from onUpdateStageEventButtonEvent although both carry one int: a handler added to
  // one is not told when the other is raised.
  static inline HubEvent<int> onUpdateStageButtonEvent;
  static inline HubEvent<int> onUpdateStageEventButtonEvent;
  static inline HubEvent<ACTION_TYPE> onUpdateActionEvent;

  // Raisers.
  static void GameStartMethod() { onGameStartEvent.Raise(); }
  static void GameEndMethod() { onGameEndEvent.Raise(); }
  // Announces the scene without recording it. Switch screens through GameController::ChangeScene,
  // or CurScene and _prevScene keep their old values while handlers act on the new one.
  static void ChangeGameSceneMethod(GAME_SCENE gameScene) {
    onChangeGameSceneEvent.Raise(gameScene);
  }
  // Passes the value on as it is, HIDE included; turning HIDE into NONE happens in
  // GameController::ChangePopUpDialog, which also does the recording.
  static void ChangePopUpDialogMethod(POPUP_DIALOG popupDialog) {
    onChangePopUpDialogEvent.Raise(popupDialog);
  }
  // Tells handlers about the upgrade and nothing more: neither a saved level nor a price list is
  // changed by this method itself.
  static void ItemShopUpgradeMethod(int id, int level) { onItemShopUpgradeEvent.Raise(id, level); }
  static void YouAppiRewardedAdsFinishMethod(REWARDEDADS_TYPE RewardType) {
    onYouAppiRewardedAdsFinishEvent.Raise(RewardType);
  }
  static void YouAppiRewardedAdsReadyMethod() { onYouAppiRewardedAdsReadyEvent.Raise(); }
  static void CustomerRequestMethod(int id) { onCustomerRequestEvent.Raise(id); }
  static void CustomerForgetMethod(int id, bool forget) { onCustomerForgetEvent.Raise(id, forget); }
  static void CustomerPayMethod(int slotId) { onCustomerPayEvent.Raise(slotId); }
  static void CustomerEndRequestMethod(int id, CUSTOMER_STATE state) {
    onCustomerEndRequestEvent.Raise(id, state);
  }
  static void CustomerServedCorrectMethod(int id) { onCustomerServedCorrectEvent.Raise(id); }
  static void CustomerCoinCollectMethod(int id) { onCustomerCoinCollectEvent.Raise(id); }
  static void PlayCustomerAnimationMethod(int customerID, CUSTOMER_ANIMATION animType) {
    onPlayCustomerAnimationEvent.Raise(customerID, animType);
  }
  static void CustomerServedFalseMethod(int id) { onCustomerServedFalseEvent.Raise(id); }
  static void ServeItemDeskMethod(int id) { onServeItemDeskEvent.Raise(id); }
  static void UpdateUICoinMethod(double value) { onUpdateUICoinEvent.Raise(value); }
  static void UpdateTotalUICoinMethod() { onUpdateTotalUICoinEvent.Raise(); }
  static void UpdateTotalUIDiamondMethod() { onUpdateTotalUIDiamondEvent.Raise(); }
  static void UpdateUITimeMethod(float value) { onUpdateUITimeEvent.Raise(value); }
  // Neither number is checked, so a handler that divides by maxValue has to cover 0 itself.
  static void UpdateUIGoalMethod(double value, double maxValue) {
    onUpdateUIGoalEvent.Raise(value, maxValue);
  }
  // The first id given to RaiseFor picks the receivers, and the second is the argument they get. A
  // call with id 2, value 3 and maxValue 10 becomes RaiseFor(2, 2, 3, 10).
  static void UpdateCustomerWaitingUIMethod(int id, float value, float maxValue) {
    // Every waiting customer's tick, every frame: told to the bubbles of its slot alone.
    onUpdateCustomerWaitingUIEvent.RaiseFor(id, id, value, maxValue);
  }
  // No total is kept here; adding the value up is left to the handlers.
  static void AddCoinMethod(float value) { onAddCoinEvent.Raise(value); }
  static void PlayStageMethod(int stageId) { onPlayStageEvent.Raise(stageId); }
  static void ActivateStarGoalMethod(int starId) { onActivateStarGoalEvent.Raise(starId); }
  static void UpdateStageButtonMethod(int buttonId) { onUpdateStageButtonEvent.Raise(buttonId); }
  // Takes an int just like UpdateStageButtonMethod, so a mix-up of the two compiles and reaches
  // the other event's handlers.
  static void UpdateStageEventButtonMethod(int buttonId) {
    onUpdateStageEventButtonEvent.Raise(buttonId);
  }
  static void UpdateActionMethod(ACTION_TYPE action) { onUpdateActionEvent.Raise(action); }
};
