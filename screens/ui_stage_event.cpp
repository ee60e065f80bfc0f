/*
 * Keeps the event episode's stage list in step with the saved records. A change to the stage
 * selection swaps the panels and runs UpdateStageList, which opens the stages that have been
 * earned, saves them and sets up the buttons; a button event refreshes just one of them. Both
 * paths end in UpdateProgressEvent, which redraws the progress bar and the claim button. The
 * claimed flag lives in the preference store, and _claimed is a copy read again at each of these
 * updates.
 */
#include "screens/ui_stage_event.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"
#include "platform/preference_store.h"
#include "screens/stage_button.h"
#include "screens/ui_pop_up_reward.h"
#include "screens/ui_upgrade_notif.h"

namespace {

void ChangePopUp(POPUP_DIALOG popup) {
  if (GameController* controller = GameController::Instance) controller->ChangePopUpDialog(popup);
}

}  // namespace

void UIStageEvent::Awake() {
  Instance.Register(this);
  _claimed = platform::PreferenceStore::Instance().GetInt(kClaimedKey, 0) != 0;
}

void UIStageEvent::OnEnable() {
  EventManager::onChangeGameSceneEvent.Add<&UIStageEvent::OnChangeGameScene>(this);
  EventManager::onUpdateStageEventButtonEvent.Add<&UIStageEvent::OnUpdateStageEventButton>(this);
}

void UIStageEvent::OnDisable() {
  EventManager::onChangeGameSceneEvent.Remove<&UIStageEvent::OnChangeGameScene>(this);
  EventManager::onUpdateStageEventButtonEvent.Remove<&UIStageEvent::OnUpdateStageEventButton>(this);
}

void UIStageEvent::OnChangeGameScene(GAME_SCENE scene) {
  // Other scenes leave the panels as they were. The confirm scene swaps them too, but the records
  // are walked only on the selection itself.
  if (scene != GAME_SCENE::STAGE_SELECTION && scene != GAME_SCENE::STAGE_CONFIRM) return;
  const bool event = GameController::EpisodeSelectId == 2;
  ShowList(event);
  if (event && scene == GAME_SCENE::STAGE_SELECTION) UpdateStageList();
}

void UIStageEvent::ShowList(bool shown) {
  engine::SetShown(_eventPanel, shown);
  for (const auto& part : _storyParts) engine::SetShown(part, !shown);
}

void UIStageEvent::OnUpdateStageEventButton(int buttonId) {
  GameDataManager* data = GameDataManager::Instance;
  // buttonId counts from 0 and must fit both the button list and the saved records. An id outside
  // them changes no button, yet the progress is still redrawn.
  if (data != nullptr && buttonId >= 0 && buttonId < kStageCount &&
      static_cast<std::size_t>(buttonId) < _lsStageButton.size() &&
      static_cast<std::size_t>(buttonId) < data->_stageEventSaveDataList.size()) {
    const StageSaveData& r = data->_stageEventSaveDataList[static_cast<std::size_t>(buttonId)];
    if (StageButton* button = _lsStageButton[static_cast<std::size_t>(buttonId)].Get()) {
      button->SetUp(buttonId, r._isUnlocked, std::clamp(r._starCount, 0, 3), r._highScore);
    }
  }
  UpdateProgressEvent();
}

void UIStageEvent::UpdateStageList() {
  GameDataManager* data = GameDataManager::Instance;
  if (data == nullptr) {
    engine::Log::Warning("UIStageEvent: no saved progress to list the event stages from");
    return;
  }
  int previousStars = 0;
  bool mayOpen = true;
  // A save with 35 records sets up 35 buttons at most; one with more than 40 is cut at 40.
  const int count =
      std::min<int>(kStageCount, static_cast<int>(data->_stageEventSaveDataList.size()));
  for (int i = 0; i < count; ++i) {
    StageSaveData& record = data->_stageEventSaveDataList[static_cast<std::size_t>(i)];
    const int stars = std::clamp(record._starCount, 0, 3);
    bool shownUnlocked = record._isUnlocked;
    if (i == 0) {
      shownUnlocked = true;
      // With stages 0 and 1 open and holding 2 stars and 1 star, and the rest locked, stage 2
      // opens here and clears mayOpen. Stage 3 then falls to the last branch, whatever stars stage
      // 2 holds, and stays locked until a later pass.
      mayOpen = true;
    } else if (previousStars >= 1 && !record._isUnlocked && mayOpen) {
      // One stage opens per stage that earned its stars, never two in a chain in one pass.
      record._isUnlocked = true;
      data->SaveStageEventGameData(i);
      shownUnlocked = true;
      mayOpen = false;
    } else {
      mayOpen = record._isUnlocked;
    }
    // Checked apart from the unlocking above, so a stage opens and is saved even when it has no
    // button to show it.
    if (static_cast<std::size_t>(i) < _lsStageButton.size()) {
      if (StageButton* button = _lsStageButton[static_cast<std::size_t>(i)].Get()) {
        button->SetUp(i, shownUnlocked, stars, record._highScore);
      }
    }
    previousStars = stars;
  }
  UpdateProgressEvent();
}

void UIStageEvent::UpdateProgressEvent() {
  const GameDataManager* data = GameDataManager::Instance;
  int n = 0;
  if (data != nullptr) {
    const std::size_t count =
        std::min<std::size_t>(kStageCount, data->_stageEventSaveDataList.size());
    // Each open record adds 1: with 10 open the bar fills to 0.25 and the text reads 10/40.
    // Without saved data both show zero.
    for (std::size_t i = 0; i < count; ++i) n += data->_stageEventSaveDataList[i]._isUnlocked;
  }
  if (engine::Image* bar = _iEventProgress.Get()) {
    bar->fillAmount = static_cast<float>(n) / static_cast<float>(kStageCount);
  }
  if (engine::Text* text = _tEventProgress.Get()) text->text = std::to_string(n) + "/40";
  _claimed = platform::PreferenceStore::Instance().GetInt(kClaimedKey, 0) != 0;
  // Claimed once: the button says so and takes no more presses.
  if (engine::Button* claim = _claimButton.Get()) claim->interactable = !_claimed;
  if (engine::Text* label = _tClaim.Get()) label->text = _claimed ? "Claimed" : "Claim 100 💎";
}

void UIStageEvent::ButtonClaimedRewardPressed() {
  platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
  // The stored flag decides, not the copy in _claimed, so a press after the claim only redraws the
  // button.
  if (prefs.GetInt(kClaimedKey, 0) != 0) {
    UpdateProgressEvent();
    return;
  }
  GameDataManager::UpdateDiamond(static_cast<float>(kReward), true);
  if (UIPopUpReward* reward = UIPopUpReward::Instance) {
    reward->SetRewardValue(CURRENCIES_TYPE::DIAMOND, std::to_string(kReward));
  }
  ChangePopUp(POPUP_DIALOG::POPUP_REWARDS);
  AudioManager::Play("sfxBonusReward");
  // Has to come before UpdateProgressEvent, which reads this flag back to turn the button off.
  prefs.SetInt(kClaimedKey, 1);
  prefs.Save();
  UpdateProgressEvent();
}

void UIStageEvent::ShowSalePromoUI() {
  AudioManager::Play("sfxButtonOK");
  ChangePopUp(POPUP_DIALOG::PROMO_LIMITED_EDITION);
  if (UIUpgradeNotif* notif = UIUpgradeNotif::Instance) notif->_promoNotifOn = false;
}

void UIStageEvent::HideSalePromoUI() {
  AudioManager::Play("sfxButtonOK");
  ChangePopUp(POPUP_DIALOG::HIDE);
}
