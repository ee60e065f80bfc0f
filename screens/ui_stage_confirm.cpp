/*
 * Shows the chosen stage before play and starts it. Entering the screen fills the label, targets,
 * reward and stars, looked up by the stage manager's current number in the content table and the
 * save list. The start button publishes the play event after a delay, with _playPressed holding
 * off repeated presses meanwhile. The out-of-energy actions close that popup or trade diamonds for
 * a life.
 */
#include "screens/ui_stage_confirm.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/number_format.h"
#include "core/stage_data_class.h"
#include "core/stage_save_data.h"
#include "core/yielders.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/text.h"
#include "platform/lives_service.h"
#include "screens/ui_pop_up_reward.h"
#include "stage/stage_manager.h"

namespace {

// Into the label's own string, within the room it has.
// Not inlined: g++ 12 at -O3 misreads the inlined assign of a short text as an overlap.
[[gnu::noinline]] void SetText(const engine::Ref<engine::Text>& label, std::string_view text) {
  if (engine::Text* t = label.Get()) t->text.assign(text);
}

// An amount of the stage's row, or "-" without a row.
void SetAmount(const engine::Ref<engine::Text>& label, bool hasRow, double value) {
  if (!hasRow) {
    SetText(label, "-");
    return;
  }
  // The buffer only has to last until SetText returns, because the label copies the characters
  // into its own string.
  char text[NumberFormat::kMaxN0Length + 1];
  SetText(label, std::string_view(text, NumberFormat::N0(value, text, sizeof text)));
}

void ChangePopUp(POPUP_DIALOG popup) {
  if (GameController* controller = GameController::Instance) controller->ChangePopUpDialog(popup);
}

}  // namespace

// Stage numbers start at 1 and list positions at 0, so stage 101 is read at position 100. A number
// below 1 or past the end gives null, as does a missing content manager.
const StageDataClass* UIStageConfirm::RowOf(int stage) {
  const GameContentManager* content = GameContentManager::Instance;
  if (content == nullptr || stage < 1 || static_cast<std::size_t>(stage) > content->_items.size())
    return nullptr;
  return &content->_items[static_cast<std::size_t>(stage - 1)];
}

// Numbered like RowOf but checked against the save list's own length, so a stage can have a table
// row and still no record.
const StageSaveData* UIStageConfirm::RecordOf(int stage) {
  const GameDataManager* data = GameDataManager::Instance;
  if (data == nullptr || stage < 1 ||
      static_cast<std::size_t>(stage) > data->_stageSaveDataList.size())
    return nullptr;
  return &data->_stageSaveDataList[static_cast<std::size_t>(stage - 1)];
}

void UIStageConfirm::Awake() { Instance.Register(this); }

void UIStageConfirm::OnEnable() {
  EventManager::onChangeGameSceneEvent.Add<&UIStageConfirm::OnChangeGameScene>(this);
}

void UIStageConfirm::OnDisable() {
  EventManager::onChangeGameSceneEvent.Remove<&UIStageConfirm::OnChangeGameScene>(this);
}

void UIStageConfirm::OnChangeGameScene(GAME_SCENE gameScene) {
  if (gameScene == GAME_SCENE::STAGE_CONFIRM) Fill();
}

void UIStageConfirm::Fill() {
  _playPressed = false;
  const StageManager* stage = StageManager::Instance;
  // Without a stage manager the number is 0, for which RowOf and RecordOf both return null.
  const int s = stage != nullptr ? stage->_curStage : 0;
  const int e = GameController::EpisodeSelectId;
  char label[32];
  // Episode 2 shows the number unchanged. Otherwise 100 per episode is taken off: stage 105 in
  // episode 1 reads STAGE 5, and in episode 0 stage 5 stays STAGE 5.
  std::snprintf(label, sizeof label, e == 2 ? "Stage %d" : "STAGE %d", e == 2 ? s : s - 100 * e);
  SetText(_tStage, label);

  // A number without a row or a record shows no targets and no stars; Start still plays it.
  const StageDataClass* row = RowOf(s);
  if (row == nullptr) {
    engine::Log::Warning("UIStageConfirm: no stage table row for stage " + std::to_string(s));
  }
  // The row is tested in each argument because arguments are evaluated before SetAmount can look
  // at hasRow. The main target and the third one show the same three-star amount.
  SetAmount(_tTarget, row, row ? row->_star3 : 0.0);
  SetAmount(_tTarget1, row, row ? row->_star1 : 0.0);
  SetAmount(_tTarget2, row, row ? row->_star2 : 0.0);
  SetAmount(_tTarget3, row, row ? row->_star3 : 0.0);
  SetAmount(_tReward, row, row ? row->_gold_reward : 0.0);

  const StageSaveData* record = RecordOf(s);
  // A stored count of 5 lights three stars and a negative one none. All stars go off first, so
  // none stays lit from a stage with a higher count.
  const int n = record != nullptr ? std::clamp(record->_starCount, 0, 3) : 0;
  for (const engine::Ref<engine::GameObject>& star : _stars) engine::SetShown(star, false);
  for (int i = 0; i < n; ++i) engine::SetShown(_stars[static_cast<std::size_t>(i)], true);
}

void UIStageConfirm::ButtonStart() {
  if (_playPressed) return;
  _playPressed = true;
  AudioManager::Play("sfxButtonConfirm");
  if (engine::Animator* anim = _animButtonPlay.Get()) anim->SetTrigger("triggerPlay");
  StartCoroutine(StartAfterDelay());
}

// The flag is cleared before the screen check, so leaving during the wait does not keep the button
// locked. The stage number is read after the wait, not when the button was pressed.
engine::Routine UIStageConfirm::StartAfterDelay() {
  co_await Yielders::Get(kStartDelay);
  _playPressed = false;
  // Left meanwhile (back, the back key): the stage is not started behind the player's back.
  if (GameController::CurScene != GAME_SCENE::STAGE_CONFIRM) co_return;
  const StageManager* stage = StageManager::Instance;
  EventManager::PlayStageMethod(stage != nullptr ? stage->_curStage : 0);
}

void UIStageConfirm::BackButton() {
  AudioManager::Play("sfxButtonBack");
  if (GameController* controller = GameController::Instance) {
    controller->ChangeScene(GAME_SCENE::STAGE_SELECTION);
  }
}

void UIStageConfirm::HideOutOfEnergy() {
  AudioManager::Play("sfxButtonBack");
  ChangePopUp(POPUP_DIALOG::HIDE);
}

// A balance equal to kLifePrice is enough. With less, nothing is spent and the diamond exchange
// popup is requested instead.
void UIStageConfirm::PurchaseAddEnergy() {
  const float diamonds = GameDataManager::GetTotalDiamondCollected();
  engine::Log::Info([&] { return "Diamond " + NumberFormat::N0(diamonds); });
  if (diamonds >= kLifePrice) {
    AudioManager::Play("sfxButtonConfirm");
    platform::LivesService::Instance().GiveOneLife();
    // The current popup is hidden first and the reward content filled next, so the new content is
    // in place when POPUP_REWARDS is requested.
    ChangePopUp(POPUP_DIALOG::HIDE);
    GameDataManager::UpdateDiamond(-kLifePrice, true);
    if (UIPopUpReward* reward = UIPopUpReward::Instance) {
      reward->SetRewardValue(CURRENCIES_TYPE::HEARTH, "+1");
    }
    ChangePopUp(POPUP_DIALOG::POPUP_REWARDS);
    AudioManager::Play("sfxBonusReward");
  } else {
    AudioManager::Play("sfxButtonBack");
    ChangePopUp(POPUP_DIALOG::SHOP_IAP);
  }
}
