#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "core/stage_save_data.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/single_instance.h"

// The player's saved progress: wallets, diamonds, stage records, upgrade
// levels, savings progress, episode unlocks and counters. Loaded once when the
// component wakes; every change is written to the save store at once.
class GameDataManager : public engine::Component {
 public:
  // Sizes of the saved lists (they are part of the save format).
  static constexpr int kEpisodeCount = 3;  // wallets: two episodes and the event episode
  static constexpr int kStagesPerEpisode = 100;
  static constexpr int kStageRecordCount = 200;  // two story episodes
  static constexpr int kEventStageRecordCount = 40;
  static constexpr int kUpgradeLevelCount = 50;  // per upgrade table
  static constexpr int kAchievementCount = 50;
  static constexpr int kMinEpisodeUnlockCount = 2;

  // Shared values, one per process.
  static inline std::array<float, kEpisodeCount> CoinCollected{};
  static inline float Diamond = 0.0f;
  static inline int freeDiamond = 0;
  static inline int cloudSaveData_episodeUnlocked = 0;  // bought this run, never stored here
  static inline float TotalTipsBuff = 0.0f;             // not stored
  static inline int TotalWins = 0;                      // preference "TotalGameWin"
  static inline engine::SingleInstance<GameDataManager> Instance;

  std::vector<StageSaveData> _stageSaveDataList;
  std::vector<StageSaveData> _stageEventSaveDataList;
  std::vector<int> _ingrediendtUpgradeLevel;
  std::vector<int> _drinkUpgradeLevel;
  std::vector<int> _toolsUpgradeLevel;
  std::vector<float> _achievementSaveDataList;
  float _porridgeServe = 0.0f;
  // Scene setting: one flag per episode (1 unlocked); at least two entries.
  std::vector<int> _episodesUnlock{0, 0};
  // Scene setting: debug unlock-all at creation.
  bool _cheatsOn = false;

  // Wallet of the selected episode.
  static float GetTotalGoldCollected();
  static float GetTotalGoldCollected(int idEpisode);
  static float GetTotalDiamondCollected();
  // Adds to the selected episode's wallet (negative spends), stores all wallets, announces.
  static void UpdateGold(float value);
  // Sets a wallet in memory only (the cloud merge stores it with UpdateGold(0)).
  static void SetCoin(float value, int id);
  // Adds to the diamonds, stores, announces, counts it for the cloud merge and,
  // with saveGame, asks for a cloud save.
  static void UpdateDiamond(float value, bool saveGame);
  static void UpdateWinCount();

  // The outcome of a stage (its banked wallet, the stage number, the win count) reaches
  // the stores as one: from the stage's end until its result is recorded (the win counted)
  // or left, writes to both stores are held; then the save store takes them in one
  // transaction together with a record of the preference changes that follow, then the
  // preferences take theirs in one transaction, then both are checkpointed. A kill at any
  // moment leaves all of it or none of it at the next start: a start that finds the record
  // ahead of the preferences finishes them, and nothing is banked a second time.
  static void BeginStageOutcome();
  static void EndStageOutcome();
  static bool StageOutcomeOpen();

  void UnlockEpisode(int id);
  void SaveStageGameData(int i);
  void SaveStageEventGameData(int i);
  int GetStageUnlockCount();
  void SaveIngredientLevel(int id);
  void SaveDrinkLevel(int id);
  void SaveToolsLevel(int id);
  void SaveAchievementProgress(int id);
  float LoadAchievementProgress(int id);
  void SaveDataServePorridge();
  void ClaimFreeDiamond();
  void LoadGameData();
  void CitActive();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void SaveLevel(const std::vector<int>& levels, const char* prefix, int id);
  void OnChangeGameScene(GAME_SCENE scene);
  void OnGameStart();
  bool _outcomeEndsAfterChange = false;
  // A kill between the two stores' writes of the last outcome: the preferences are
  // finished from the record.
  static void FinishLastStageOutcome();
};
