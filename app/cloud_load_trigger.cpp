/*
 * Starts the cloud load from two events, sign-in and arrival at the stage selection, both passing
 * through the checks in Load.
 */
#include "app/cloud_load_trigger.h"

#include "core/event_manager.h"
#include "platform/games_service.h"
#include "screens/ui_menu.h"
#include "services/play_cloud_data_manager.h"

namespace app {

void CloudLoadTrigger::OnEnable() {
  _service = &platform::GamesService::Instance();
  EventManager::onChangeGameSceneEvent.Add<&CloudLoadTrigger::OnChangeGameScene>(this);
}

void CloudLoadTrigger::OnDisable() {
  EventManager::onChangeGameSceneEvent.Remove<&CloudLoadTrigger::OnChangeGameScene>(this);
}

void CloudLoadTrigger::Update() {
  const bool signedIn = _service != nullptr && _service->IsAuthenticated();
  // Acts on the change only, so staying signed in doesn't load every frame; already being signed
  // in at the first update counts as a change.
  if (signedIn && !_wasSignedIn) Load();
  _wasSignedIn = signedIn;
}

void CloudLoadTrigger::OnChangeGameScene(GAME_SCENE scene) {
  if (scene == GAME_SCENE::STAGE_SELECTION) Load();
}

void CloudLoadTrigger::Load() {
  // Without a menu this check is passed over.
  if (const UIMenu* menu = UIMenu::Instance; menu != nullptr && menu->loadOnce > 0) return;
  PlayCloudDataManager* cloud = PlayCloudDataManager::Instance;
  if (cloud == nullptr || cloud->loadPending()) return;
  cloud->LoadGameSaveUpgradeData();
}

}  // namespace app
