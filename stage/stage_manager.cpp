#include "stage/stage_manager.h"

StageManager* StageManager::Instance = nullptr;
bool StageManager::GamePlayStart = false;
bool StageManager::_storeClose = false;

StageManager::StageManager() { Instance = this; }
StageManager::~StageManager() {
  if (Instance == this) Instance = nullptr;
}

void StageManager::OnEnable() {}
void StageManager::Start() {}
void StageManager::OnDisable() {}
void StageManager::Update() {}

void StageManager::StartStage() {}
void StageManager::StartGamePlayStart() { GamePlayStart = true; }
float StageManager::GetGoalValue() const { return 0.0f; }
float StageManager::GetCurPointValue() const { return 0.0f; }
int StageManager::GetUnlockedToppingsCount() const { return 0; }
int StageManager::GetUnlockedDrinksCount() const { return 0; }
void StageManager::GameMissionComplete() {}
void StageManager::PlayerUseRecycleBin() {}
void StageManager::AngryCustomer() {}
void StageManager::TimesUp() {}
void StageManager::ShowGameFailureAnimation(FAILURE_CAUSE) {}
void StageManager::CheckIfGameFinish() {}
void StageManager::ExitIngame() {}
void StageManager::StopLoopingSound() {}
void StageManager::startLoadGameVariety() {}
void StageManager::SelesaiSessionPermainan(bool) {}
void StageManager::SetProgressStageComplete(bool) {}
void StageManager::AddStageProgress(int) {}
void StageManager::SaveGameProgress() {}
void StageManager::LoadGameProgress() {}
GAME_MODE_VARIETY StageManager::GetRandomGameMode() const {
  return GAME_MODE_VARIETY::COIN_inf_TIME;
}
GAME_PENALTY StageManager::GetRandomGamePenalty() const { return GAME_PENALTY::NONE; }
void StageManager::SetToppingVariety() {}
void StageManager::LoadRandomVariety() {}
void StageManager::PurchaseAddExtratimeWithDiamond() {}
void StageManager::AddTimeShowRewardedAds() {}
void StageManager::HandleShowRewardedVideoAdsResult(bool) {}
void StageManager::CloseAddTime() {}
void StageManager::AddTime() {}
float StageManager::GetUpgradeWorth() { return 0.0f; }
float StageManager::AutoOrderFood(int) { return 0.0f; }
float StageManager::AutoOrderSnack() { return 0.0f; }
std::array<int, 10> StageManager::GetNormalizeToopingUnlock() const { return {}; }
void StageManager::OnPlayStage(int) {}
void StageManager::OnGameStart() {}
void StageManager::OnGameEnd() {}
void StageManager::OnAddCoin(float) {}
bool StageManager::IsCoinMode() const { return true; }
bool StageManager::IsTimedMode() const { return false; }
bool StageManager::CanEndStage() const { return false; }
void StageManager::ApplyDifficulty() {}
void StageManager::TimerStep() {}
engine::Routine StageManager::AddTimeAfterPurchase() { co_return; }
engine::Routine StageManager::GiveAdRewardLater() { co_return; }
engine::Routine StageManager::PlayAdRewardSoundLater() { co_return; }
#if PULZEN_DEV_BUILD
void StageManager::AutoWin() {}
void StageManager::DebugKeys() {}
#endif
