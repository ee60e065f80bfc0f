/*
 * Hides the open dialog, then, if the campaign still runs and nothing was claimed yet, counts the
 * claim, adds the diamonds and opens the reward pop-up with its sound. A press that can't claim
 * therefore still closes the dialog.
 */
#include "screens/ui_bonus_diamond.h"

#include <string>

#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/log.h"
#include "platform/local_clock.h"
#include "screens/ui_pop_up_reward.h"

void UIBonusDiamond::ButtonClaimFreeDiamond() {
  const platform::LocalDateTime now = platform::LocalClock::Now();
  engine::Log::Info([&] { return std::to_string(now.month) + " / " + std::to_string(now.year); });
  GameController* controller = GameController::Instance;
  if (controller != nullptr) controller->ChangePopUpDialog(POPUP_DIALOG::HIDE);
  // April 2020 passes (same year, 4 < 5), May 2020 doesn't, and earlier years pass whatever the
  // month.
  const bool inCampaign = now.year < kEndYear || (now.year == kEndYear && now.month < kEndMonth);
  // One claim per installation: the count is stored, and a second press only closes.
  if (!inCampaign || GameDataManager::freeDiamond >= 1) return;
  GameDataManager* data = GameDataManager::Instance;
  if (data == nullptr) {
    engine::Log::Warning("UIBonusDiamond: no saved progress to claim into");
    return;
  }
  // Counted only after the null check above, so a press without saved progress doesn't use up the
  // claim.
  GameDataManager::freeDiamond += 1;
  data->ClaimFreeDiamond();
  GameDataManager::UpdateDiamond(kReward, true);
  if (UIPopUpReward* reward = UIPopUpReward::Instance) {
    reward->SetRewardValue(CURRENCIES_TYPE::DIAMOND, "5000");
  }
  if (controller != nullptr) controller->ChangePopUpDialog(POPUP_DIALOG::POPUP_REWARDS);
  AudioManager::Play("sfxBonusReward");
}
