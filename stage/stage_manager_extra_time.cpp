// Extra time: 30 s more bought with diamonds (the price doubles per purchase), and a
// rewarded ad that pays diamonds to buy it with.
#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "platform/main_thread_dispatcher.h"
#include "screens/ui_extra_time.h"
#include "screens/ui_pop_up_reward.h"
#include "services/ad_mob_controller.h"
#include "stage/stage_manager.h"

namespace {

void ChangePopUp(POPUP_DIALOG popup) {
  if (GameController::Instance) GameController::Instance->ChangePopUpDialog(popup);
}

}  // namespace

void StageManager::PurchaseAddExtratimeWithDiamond() {
  // A finished stage must not be set back to INGAME: it could never end again.
  if (!_stageRunning) return;
  UIExtraTime* popup = UIExtraTime::Instance;
  if (!popup) {
    engine::Log::Warning("StageManager: no extra-time popup to read the price from");
    return;
  }
  const float price = popup->_diamondReq;
  if (GameDataManager::GetTotalDiamondCollected() < price) return;
  AudioManager::Play("sfxButtonOK");
  GameDataManager::UpdateDiamond(-price, true);
  popup->DoubleDiamondCost();
  StartCoroutine(AddTimeAfterPurchase());
}

engine::Routine StageManager::AddTimeAfterPurchase() {
  co_await engine::NextFrame{};
  AudioManager::Play("sfxButtonOK");
  ChangePopUp(POPUP_DIALOG::NONE);
  AddTime();
}

void StageManager::AddTimeShowRewardedAds() {
  AdMobController* ads = AdMobController::Instance;
  if (!ads || !ads->isRewardedAdsReady()) {
    AudioManager::Play("sfxButtonBack");
    return;
  }
  AudioManager::Play("sfxButtonOK");
  ads->_rewardedAds = REWARDEDADS_TYPE::DOUBLE_COIN;
  // The completion may come on the ads thread: only a weak handle travels with it, and
  // it is resolved on the main thread, where this manager may be gone already.
  const engine::Ref<StageManager> self(this);
  ads->ShowRewardedAds([self](bool result) {
    platform::MainThreadDispatcher::Instance().Post([self, result] {
      if (StageManager* stage = self.Get()) stage->HandleShowRewardedVideoAdsResult(result);
    });
  });
}

void StageManager::HandleShowRewardedVideoAdsResult(bool result) {
  const engine::Ref<StageManager> self(this);
  platform::MainThreadDispatcher::Instance().RunOnMainThread([self, result] {
    StageManager* stage = self.Get();
    if (!stage) return;
    if (!result) {
      engine::Log::Info("Rewarded Ads Failed");
      return;
    }
    stage->StartCoroutine(stage->GiveAdRewardLater());
    stage->StartCoroutine(stage->PlayAdRewardSoundLater());
  });
}

engine::Routine StageManager::GiveAdRewardLater() {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  GameDataManager::UpdateDiamond(kRewardedAdDiamonds, true);
  if (UIPopUpReward* reward = UIPopUpReward::Instance) {
    reward->SetRewardValue(CURRENCIES_TYPE::DIAMOND, "5");
  } else {
    engine::Log::Warning("StageManager: no reward popup to show the ad reward");
  }
  ChangePopUp(POPUP_DIALOG::POPUP_REWARDS);
}

engine::Routine StageManager::PlayAdRewardSoundLater() {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  AudioManager::Play("sfxBonusReward");
}

void StageManager::CloseAddTime() {
  AudioManager::Play("sfxButtonOK");
  ChangePopUp(POPUP_DIALOG::NONE);
}

void StageManager::AddTime() {
  if (!_stageRunning) return;
  AudioManager::PlayMusic("mskIngameLoop");
  _isTimesUp = false;
  _storeClose = false;
  _time += kExtraTimeSeconds;  // an unlimited time stays unlimited
  if (GameController::Instance) GameController::Instance->ChangeScene(GAME_SCENE::INGAME);
}
