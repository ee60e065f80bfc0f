/*
 * Handles a choice in the episode list and hands over to the stage selection scene. SelectEpisode
 * leads there or, for a locked episode, to the unlock popup; UnlockEpisode takes the payment and
 * returns to the list. GameController::EpisodeSelectId carries the choice, so it is written before
 * StartAtTheNextStage reads it. Between OnEnable and OnDisable the cards are refreshed when the
 * scene event reports EPISODE_SELECTION.
 */
#include "screens/ui_episode_selection.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/log.h"
#include "platform/preference_store.h"
#include "screens/episode_item.h"
#include "screens/ui_in_game.h"
#include "screens/ui_menu.h"
#include "stage/stage_manager.h"

void UIEpisodeSelection::Awake() {
  Instance.Register(this);
  if (!_episodeItems.empty()) {
    // The first card is marked open whatever the saved progress says, in line with IsOpen for
    // episode 0.
    if (EpisodeItem* first = _episodeItems.front().Get()) first->_isUnlocked = 1;
  }
}

void UIEpisodeSelection::OnEnable() {
  EventManager::onChangeGameSceneEvent.Add<&UIEpisodeSelection::OnChangeGameScene>(this);
}

void UIEpisodeSelection::OnDisable() {
  EventManager::onChangeGameSceneEvent.Remove<&UIEpisodeSelection::OnChangeGameScene>(this);
}

void UIEpisodeSelection::OnChangeGameScene(GAME_SCENE scene) {
  if (scene == GAME_SCENE::EPISODE_SELECTION) UpdateListEpisode();
}

void UIEpisodeSelection::UpdateListEpisode() {
  for (const engine::Ref<EpisodeItem>& item : _episodeItems) {
    if (EpisodeItem* card = item.Get()) card->UpdateProgress();
  }
}

// The path of the chosen episode starts at the stage after the last one unlocked, or at
// its last stage once every one is.
void UIEpisodeSelection::StartAtTheNextStage(GameDataManager& data) {
  StageManager* stage = StageManager::Instance;
  const int e = GameController::EpisodeSelectId;
  // Ids other than 0 and 1 leave the current stage as it is; the event episode uses 2.
  if (stage == nullptr || e < 0 || e > 1) return;
  const int first = e * GameDataManager::kStagesPerEpisode;
  const int last = first + GameDataManager::kStagesPerEpisode;
  const int unlocked = data.GetStageUnlockCount();
  // The floor first + 1 keeps a low count inside the episode: with 1 stage unlocked, episode 0
  // gives max(0, 1) = 1, and episode 1 gives its own first stage.
  stage->_curStage = unlocked >= last ? last : std::max(unlocked - 1, first + 1);
}

// Open when its card says so, or its stored flag (a card not refreshed yet); the first
// episode always.
bool UIEpisodeSelection::IsOpen(int id, const GameDataManager& data) const {
  if (id == 0) return true;
  const auto i = static_cast<std::size_t>(id);
  if (i < _episodeItems.size()) {
    if (const EpisodeItem* card = _episodeItems[i].Get(); card && card->_isUnlocked >= 1) {
      return true;
    }
  }
  // Indexed without a range test: SelectEpisode has already checked id against this list.
  return data._episodesUnlock[i] >= 1;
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
  if (!IsOpen(id, *data)) {
    // Kept before the popup opens, so the offer can ask offeredEpisode() which episode it is for.
    _offered = id;
    controller->ChangePopUpDialog(POPUP_DIALOG::UNLOCK_EPISODE_NOW);
    return;
  }
  GameController::EpisodeSelectId = id;
  StartAtTheNextStage(*data);
  if (UIInGame* hud = UIInGame::Instance) hud->SetupInGameSet(id);
  EventManager::UpdateTotalUICoinMethod();
  controller->ChangeScene(GAME_SCENE::STAGE_SELECTION);
  platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
  // Episode 1 brings a story the first time it is entered; the stored flag keeps it from starting
  // again.
  if (id == 1 && prefs.GetInt("Intro2", 0) == 0) {
    if (UIMenu* menu = UIMenu::Instance) menu->PlayIntroStory();
    prefs.SetInt("Intro2", 1);
  }
}

void UIEpisodeSelection::SelectEventEpisode() {
  GameController* controller = GameController::Instance;
  if (controller == nullptr) {
    engine::Log::Warning("UIEpisodeSelection: no screen state");
    return;
  }
  GameController::EpisodeSelectId = 2;
  if (UIInGame* hud = UIInGame::Instance) hud->SetupInGameSet(2);
  // Set before the scene change, so code run by the change already sees an event choice;
  // SelectEpisode clears it again.
  controller->_isEventStageSelected = true;
  // The coin bar would still show the episode left's wallet.
  EventManager::UpdateTotalUICoinMethod();
  controller->ChangeScene(GAME_SCENE::STAGE_SELECTION);
}

void UIEpisodeSelection::UnlockEpisode(int id) {
  GameController* controller = GameController::Instance;
  GameDataManager* data = GameDataManager::Instance;
  if (controller == nullptr || data == nullptr) return;
  // Exactly 100 diamonds is enough; below that nothing is spent or unlocked.
  if (GameDataManager::GetTotalDiamondCollected() < kUnlockPrice) {
    controller->ChangePopUpDialog(POPUP_DIALOG::SHOP_IAP);
    return;
  }
  GameDataManager::cloudSaveData_episodeUnlocked += 1;
  GameDataManager::UpdateDiamond(-kUnlockPrice, true);
  data->UnlockEpisode(id);
  // The offer closes first, or the next back key would close a popup no longer shown.
  controller->ChangePopUpDialog(POPUP_DIALOG::HIDE);
  controller->ChangeScene(GAME_SCENE::EPISODE_SELECTION);
  AudioManager::Play("sfxIngameCoinCollect");
}
