#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/single_instance.h"
#include "engine/template.h"
#include "engine/transform.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

class ParticleIcon;

// The running stage: its rules (drawn per difficulty counter or replayed after a
// loss), the stage timer, the coin total, success and the three failures, leaving,
// extra time, and the income estimate the savings screen shows.
class StageManager : public engine::Component {
 public:
  static constexpr int kUnlockCount = 7;  // entries of the topping and drink lists
  static constexpr float kExtraTimeSeconds = 30.0f;
  static constexpr float kRewardedAdDiamonds = 5.0f;
  static constexpr float kPlayStartDelay = 2.0f;

  static inline engine::SingleInstance<StageManager> Instance;

  // Play is running: set 2 s after a stage start, cleared at the next start.
  static bool GamePlayStart;
  // The stall takes no new customers (time ran out); cleared at a start and by extra time.
  static bool _storeClose;

  // --- the running stage ---
  float _time = 1000.0f;  // seconds left; +infinity without a time limit
  bool _isTimesUp = false;
  float _maxGoal = 100000.0f;
  int _customerServedGoal = 10;
  float _coinCollected = 0.0f;
  int _customerServed = 0;
  int _starCollect = 0;

  // --- the stage rules ---
  int progress = 1;  // difficulty counter, 1..6
  bool progressStageComplete = true;
  GAME_TOPPING_VARIETY CurRandomVariety = GAME_TOPPING_VARIETY::EASY;
  GAME_MODE_VARIETY CurRandomGameModeVariety = GAME_MODE_VARIETY::SERVE_limited_TIME;
  GAME_PENALTY CurRandomGamePenalty = GAME_PENALTY::NONE;
  std::array<int, kUnlockCount> _toppingUnlock{};
  std::array<int, kUnlockCount> _drinkUnlock{};

  // The stage number, one number for all episodes: the 1-based number of the stage
  // being played (stage 1 is 1), in memory and under `stageKey`. Row `_curStage` - 1
  // of the stage table belongs to it; a missing stored value leaves 1.
  int _curStage = 1;
  std::string stageKey = "StageProgress";

#if PULZEN_DEV_BUILD
  bool _useAutoWin = false;  // a debug ending key was used in this stage
#endif

  // --- scene references (wired by the scene assembly) ---
  engine::Ref<engine::Animator> _successMissionAnim;  // its object is the success display
  engine::Ref<engine::Text> _tSuccessText;
  std::vector<std::string> successTextRandom;

  engine::Ref<engine::Animator> _failureMissionAnim;  // its object is the failure display
  engine::Ref<engine::Image> _failureImage;
  engine::Ref<engine::Text> _tFailReason;
  const engine::Template<ParticleIcon>* _penaltyParticleFailureTrashBin = nullptr;
  const engine::Template<ParticleIcon>* _penaltyParticleFailureAngryCustomer = nullptr;
  const engine::Template<ParticleIcon>* _penaltyParticleFailureTimesUp = nullptr;
  engine::Ref<engine::Transform> _penaltyParticleFailureSpawnPosition;

  std::array<std::string, 2> _goalIcon;  // 0 coin goal, 1 serve goal
  engine::Ref<engine::Image> stageTransitionGoalIcon;
  engine::Ref<engine::Image> IngameGoalIcon;
  engine::Ref<engine::Image> resultGoalIcon;
  engine::Ref<engine::Image> resultGoalIconProgress;
  engine::Ref<engine::Image> _successGoalIcon1;
  engine::Ref<engine::Image> _successGoalIcon2;
  engine::Ref<engine::Image> _successGoalIcon3;

  std::array<std::string, 3> _penaltyIcon;  // 0 recycle bin, 1 angry customer, 2 time up
  engine::Ref<engine::Image> StageTransitionpenaltyIcon;
  engine::Ref<engine::Image> IngamepenaltyIcon;

  engine::Ref<engine::Text> _tDifficultyStageTransition;
  engine::Ref<engine::Text> _tDifficultyStageResult;
  std::array<std::string, 5> _imageDifficulties;  // one per GAME_TOPPING_VARIETY
  engine::Ref<engine::Image> _imageDificultyIconStageTransition;
  engine::Ref<engine::Image> _imageDificultyIconStageResult;

  engine::Ref<engine::Transform> _coinCollector;
  engine::Ref<engine::Transform> _goalIconAttractorTarget;
  engine::Ref<engine::Transform> _penaltyIconAttractorTarget;
  engine::Ref<engine::Transform> _timeIconAttractorTarget;
  engine::Ref<engine::Transform> _eventIconAttractorTarget;
  std::vector<std::string> _backgroundSprite;  // stage-selection backgrounds

  // --- running stage ---
  void StartStage();
  void StartGamePlayStart();
  float GetGoalValue() const;
  float GetCurPointValue() const;
  int GetUnlockedToppingsCount() const;
  int GetUnlockedDrinksCount() const;
  void GameMissionComplete();
  void PlayerUseRecycleBin();
  void AngryCustomer();
  void TimesUp();
  void ShowGameFailureAnimation(FAILURE_CAUSE failureCause);
  void CheckIfGameFinish();
  void ExitIngame();
  void StopLoopingSound();
  // A stage was started and has not ended yet (the intro counts as running).
  bool IsStageRunning() const { return _stageRunning; }

  // --- stage rules ---
  void startLoadGameVariety();
  void SelesaiSessionPermainan(bool stageComplete);
  void SetProgressStageComplete(bool stageComplete);
  void AddStageProgress(int stageIncrement);
  void SaveGameProgress();
  void LoadGameProgress();
  GAME_MODE_VARIETY GetRandomGameMode() const;
  GAME_PENALTY GetRandomGamePenalty() const;
  void SetToppingVariety();
  void LoadRandomVariety();

  // --- extra time ---
  void PurchaseAddExtratimeWithDiamond();
  void AddTimeShowRewardedAds();
  // May be called on any thread: switches to the main thread first.
  void HandleShowRewardedVideoAdsResult(bool result);
  void CloseAddTime();
  void AddTime();

  // --- income estimate ---
  float GetUpgradeWorth();
  float AutoOrderFood(int stageNumber);
  float AutoOrderSnack();
  std::array<int, 10> GetNormalizeToopingUnlock() const;
#if PULZEN_DEV_BUILD
  void AutoWin();
#endif

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnPlayStage(int stageId);
  void OnGameStart();
  void OnGameEnd();
  void OnAddCoin(float value);

  bool IsCoinMode() const;
  bool IsTimedMode() const;
  // The stage's endings (success, failures) apply only while its screen shows.
  bool CanEndStage() const;
  void ApplyDifficulty();
  void TimerStep();
#if PULZEN_DEV_BUILD
  void DebugKeys();
#endif

  engine::Routine AddTimeAfterPurchase();
  engine::Routine GiveAdRewardLater();
  engine::Routine PlayAdRewardSoundLater();

  bool _stageRunning = false;
};
