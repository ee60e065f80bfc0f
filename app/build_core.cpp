#include "app/build_core.h"

#include "app/scene_assembly.h"
#include "core/audio_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/item_catalog.h"
#include "core/item_manager.h"
#include "core/view_localization_settings.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "services/play_cloud_data_manager.h"

namespace app {

void BuildCore(engine::Engine& engine, StallScene& scene) {
  engine::GameObject* managers = engine.scene().CreateObject("Managers");
  scene.managers = managers;
  scene.gameContentManager = managers->AddComponent<GameContentManager>();
  scene.gameDataManager = managers->AddComponent<GameDataManager>();
  // Both story episodes are open from the start; the event episode is bought.
  scene.gameDataManager->_episodesUnlock = {1, 1, 0};
  scene.gameController = managers->AddComponent<GameController>();
  scene.audioManager = managers->AddComponent<AudioManager>();
  scene.languageSettings = managers->AddComponent<View_LocalizationSettings>();
  // Each run starts in the scene's language; the choice is not stored. The indices match
  // it from the start, so what reads them before the switch starts (the title picture
  // shown in the first frame) sees the same language.
  scene.languageSettings->_language.SetValue("English");
  scene.languageSettings->chosenLanguage = static_cast<int>(EnumLanguage::English);
  scene.languageSettings->_LanguageType = EnumLanguage::English;
  scene.itemManager = managers->AddComponent<ItemManager>();
  ItemCatalog::FillPictures(*scene.itemManager);
  scene.cloudData = managers->AddComponent<PlayCloudDataManager>();

  // Dragged tokens ride above everything else in play.
  scene.dragContainer = engine.scene().CreateObject("DragContainer");
  scene.itemManager->_dragContainer = &scene.dragContainer.Get()->transform();
}

}  // namespace app
