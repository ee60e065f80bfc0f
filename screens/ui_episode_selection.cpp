#include "screens/ui_episode_selection.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/log.h"
#include "platform/preference_store.h"
#include "screens/ui_in_game.h"
#include "screens/ui_menu.h"
#include "stage/stage_manager.h"

void UIEpisodeSelection::Awake() { Instance.Register(this); }

void UIEpisodeSelection::UpdateListEpisode() {}  // no cards yet

// The path of the chosen episode starts at the stage after the last one unlocked, or at
// its last stage once every one is.
void UIEpisodeSelection::StartAtTheNextStage(GameDataManager& data) {
  StageManager* stage = StageManager::Instance;
  const int e = GameController::EpisodeSelectId;
  if (stage == nullptr || e < 0 || e > 1) return;
  const int first = e * GameDataManager::kStagesPerEpisode;
  const int last = first + GameDataManager::kStagesPerEpisode;
  const int unlocked = data.GetStageUnlockCount();
  stage->_curStage = unlocked >= last ? last : std::max(unlocked - 1, first + 1);
}

void UIEpisodeSelection::SelectEpisode(int id) {
  GameController* controller = GameController::Instance;
  GameDataManager* data = GameDataManager::Instance;
  if (controller == nullptr || data == nullptr) {
    engine::Log::Warning("UIEpisodeSelection: no screen state or saved progress");
    return;
  }
  controller->_isEventStageSelected = false;
  if (id < 0 || static_cast<std::size_t>(id) >= data->_episodesUnlock.size()) {
    engine::Log::Warning("UIEpisodeSelection: no episode " + std::to_string(id));
    return;
  }
  if (data->_episodesUnlock[static_cast<std::size_t>(id)] < 1) {
    controller->ChangePopUpDialog(POPUP_DIALOG::UNLOCK_EPISODE_NOW);
    return;
  }
  GameController::EpisodeSelectId = id;
  StartAtTheNextStage(*data);
  if (UIInGame* hud = UIInGame::Instance) hud->SetupInGameSet(id);
  EventManager::UpdateTotalUICoinMethod();
  controller->ChangeScene(GAME_SCENE::STAGE_SELECTION);
  platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
  if (id == 1 && prefs.GetInt("Intro2", 0) == 0) {
    if (UIMenu* menu = UIMenu::Instance) menu->PlayIntroStory();
    prefs.SetInt("Intro2", 1);
  }
}
