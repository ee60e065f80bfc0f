/*
 * Exchanges diamonds for coins: each button hands its fixed pack to one shared routine, which
 * settles both balances and then requests the reward popup.
 */
#include "screens/ui_shop_iap.h"

#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "screens/ui_pop_up_reward.h"

void UIShopIap::BuyCoin1() { Buy(kPacks[0]); }

void UIShopIap::BuyCoin2() { Buy(kPacks[1]); }

void UIShopIap::BuyCoin3() { Buy(kPacks[2]); }

void UIShopIap::Buy(const Pack& pack) {
  // With too few diamonds nothing changes. A balance equal to the price is enough: 100 diamonds
  // buy the first pack and add 100,000 coins.
  if (GameDataManager::GetTotalDiamondCollected() < pack.diamonds) return;
  GameDataManager::UpdateDiamond(-pack.diamonds, true);
  GameDataManager::UpdateGold(pack.coins);
  if (UIPopUpReward* reward = UIPopUpReward::Instance) {
    reward->SetRewardValue(CURRENCIES_TYPE::COIN, pack.rewardText);
  }
  if (GameController* controller = GameController::Instance) {
    controller->ChangePopUpDialog(POPUP_DIALOG::POPUP_REWARDS);
  }
  AudioManager::Play("sfxBonusReward");
}
