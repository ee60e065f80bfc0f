#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/game_enums.h"
#include "engine/template.h"
#include "platform/ads_sdk.h"
#include "platform/audio_toolkit.h"
#include "platform/preference_store.h"
#include "tests/support/world.h"

class AdMobController;
class AudioManager;
class GameContentManager;
class GameController;
class GameDataManager;
class ParticleIcon;
class StageManager;
class UIExtraTime;
class UIInGame;
class UIPopUpReward;
namespace engine {
class Image;
class Text;
}  // namespace engine

namespace test {

// Records what the stage announces on the hub.
struct StageHubRecorder {
  StageHubRecorder();
  ~StageHubRecorder();
  StageHubRecorder(const StageHubRecorder&) = delete;
  StageHubRecorder& operator=(const StageHubRecorder&) = delete;

  int gameStarts = 0;
  int gameEnds = 0;
  std::vector<float> times;
  std::vector<std::thread::id> diamondChangeThreads;

  void OnGameStart() { ++gameStarts; }
  void OnGameEnd() { ++gameEnds; }
  void OnTime(float value) { times.push_back(value); }
  void OnDiamond() { diamondChangeThreads.push_back(std::this_thread::get_id()); }
};

// Rules as the preference store keeps them for a replay.
struct StoredRules {
  std::string variety = "HARD";
  std::string mode = "COIN_limited_TIME";
  std::string penalty = "NONE";
  std::string toppings = "1,0,1,1,0,1,0";
  std::string drinks = "1,0,0,1,0,0,0";
  // Amounts the HARD draw can give: others read as unreadable and are drawn fresh.
  float time = 350.0f;
  float maxGoal = 40000.0f;
  int servedGoal = 4;
};

// The headless stage: screen state, audio, saved progress, content, the stage manager
// with its displays, the extra-time and reward popups, the HUD and the ad facade on a
// local ads simulation whose completions come on its worker thread. Stores are in memory.
class StageSceneTest : public ::testing::Test {
 protected:
  StageSceneTest();
  ~StageSceneTest() override;

  static platform::PreferenceStore& prefs() { return platform::PreferenceStore::Instance(); }
  static platform::AudioToolkit& audio() { return platform::AudioToolkit::Instance(); }
  static std::size_t Plays(std::string_view id) { return audio().PlayCount(id); }

  // Makes the next start a replay of these rules (the last stage was lost).
  void StoreRulesForReplay(const StoredRules& rules);
  // The stage confirm's request; the stage starts at once, play 2 s later.
  void RequestStage();
  // Starts a stage and runs its 2 s intro.
  void PlayStage();
  int FailureIconsShown() const;

  World world;
  std::unique_ptr<platform::AdsSdk> ads;
  StageHubRecorder hub;

  GameController* controller = nullptr;
  AudioManager* audioManager = nullptr;
  GameDataManager* data = nullptr;
  GameContentManager* content = nullptr;
  StageManager* stage = nullptr;
  UIExtraTime* extraTime = nullptr;
  UIPopUpReward* reward = nullptr;
  UIInGame* hud = nullptr;
  AdMobController* adFacade = nullptr;

  engine::Image* failureImage = nullptr;
  engine::Text* failReason = nullptr;
  engine::Text* successText = nullptr;
  engine::Text* difficultyText = nullptr;
  engine::Image* ingameGoalIcon = nullptr;
  engine::Image* ingamePenaltyIcon = nullptr;
  engine::GameObject* failureSpawn = nullptr;
  engine::GameObject* pausePanel = nullptr;
  engine::Template<ParticleIcon> failureIcon;
};

inline constexpr float kNoLimit = std::numeric_limits<float>::infinity();

}  // namespace test
