/*
 * Sets static fields of the game's classes back by plain assignment, one by one, since they
 * outlive a single test's engine and would carry its values into the next test. A static field
 * added to the game needs its own line here.
 */
#include "tests/support/game_statics.h"

#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/scene_wiring.h"
#include "screens/ui_dialog_manager.h"
#include "screens/ui_stage_select.h"
#include "services/android_back_button_handler.h"
#include "services/google_play_service_controller.h"
#include "stage/customer_manager.h"
#include "stage/drag_handeler.h"
#include "stage/drink_slot.h"
#include "stage/food_slot.h"
#include "stage/serve_item.h"
#include "stage/stage_manager.h"
#include "stage/topping_slot.h"

namespace test {

void ResetGameStatics() {
  GameController::CurScene = GAME_SCENE::TITLE_SCREEN;
  GameController::CurPopupDialog = POPUP_DIALOG::NONE;
  GameController::EpisodeSelectId = 0;
  GameController::_isTutorialMode = false;

  GameDataManager::CoinCollected = {};
  GameDataManager::Diamond = 0.0f;
  GameDataManager::freeDiamond = 0;
  GameDataManager::cloudSaveData_episodeUnlocked = 0;
  GameDataManager::TotalTipsBuff = 0.0f;
  GameDataManager::TotalWins = 0;

  StageManager::GamePlayStart = false;
  StageManager::_storeClose = false;
  CustomerManager::_customerId = 0;
  UIStageSelect::totalStageUnlocked = 0;
  UIDialogManager::DialogActive = false;

  // Emptying these handles keeps a token left in mid-drag by one test from counting as held in the
  // next, where a test that reads the dragged token would pick it up.
  FoodSlot::_foodBeingDragged.Reset();
  ToppingSlot::_toppingBeingDragged.Reset();
  DrinkSlot::_drinkBeingDragged.Reset();
  ServeItem::itemBeingDragged.Reset();
  DragHandeler::itemBeingDragged.Reset();
  SceneWiring::ForgetReported();

  GooglePlayServiceController::isActivated = false;
  Strovane::AndroidBackButtonHandler::ActionButton.Reset();
}

}  // namespace test
