#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "core/audio_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "platform/audio_toolkit.h"
#include "platform/data_folder.h"
#include "platform/games_service_settings.h"
#include "platform/local_games_service.h"
#include "platform/main_thread_dispatcher.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "screens/ui_menu.h"
#include "screens/ui_pop_up_reward.h"
#include "services/play_cloud_data_manager.h"
#include "tests/support/game_statics.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world.h"

namespace test {

// Games-service settings for tests: every id, and a simulation block a case may add to
// (`simulation` is the inside of that block, e.g. R"("sign_in": "failure")").
inline platform::GamesServiceSettings GamesSettings(std::string_view simulation = {}) {
  std::string json = R"({"ids": {"served_dish_10": "TESTSERVED00000010",
    "served_dish_50": "TESTSERVED00000050", "served_dish_100": "TESTSERVED00000100",
    "served_dish_500": "TESTSERVED00000500", "served_dish_1000": "TESTSERVED00001000",
    "served_dish_2000": "TESTSERVED00002000", "ending": "TESTENDING00000001",
    "leaderboard": "TESTBOARD000000001"}, "simulation": {)";
  json += simulation;
  json += "}}";
  platform::GamesServiceSettings settings = platform::GamesServiceSettings::FromJson(json, "test");
  EXPECT_TRUE(settings.usable) << json;
  return settings;
}

// A fresh engine whose main-thread dispatcher drains in its frames, with the player's files
// in a folder of their own and the shared local games service on a cloud folder of its own,
// at the start of a run (nobody signed in). Results come on the main thread at the next
// frame unless a case's settings say otherwise.
class GamesWorldTest : public WorldTest {
 protected:
  GamesWorldTest() {
    platform::SaveStore::CloseInstance();
    platform::PreferenceStore::CloseInstance();
    platform::DataFolder::SetCurrent(dataFolder.path());
    ResetGameStatics();
    platform::AudioToolkit::Instance().Reset();
    platform::MainThreadDispatcher::Instance().Clear();
    platform::MainThreadDispatcher::Instance().Attach(world.engine());
    platform::LocalGamesService::UseCloudFolder(cloudFolder.path());
    Service().StartRun(GamesSettings());
  }
  ~GamesWorldTest() override {
    Service().WaitIdle();
    Service().SetScreenHandler({});
    Service().SetListener({});
    Service().StartRun(GamesSettings());
    platform::LocalGamesService::UseCloudFolder({});
    platform::MainThreadDispatcher::Instance().Clear();
    platform::SaveStore::CloseInstance();
    platform::PreferenceStore::CloseInstance();
    platform::DataFolder::SetMemoryOnly();
    ResetGameStatics();
  }

  static platform::LocalGamesService& Service() { return platform::LocalGamesService::Shared(); }
  void UseSettings(std::string_view simulation) { Service().StartRun(GamesSettings(simulation)); }

  // Every result due has been delivered and what it handed to the main thread has run
  // (an open, then the read or commit it asks for, then what that hands on).
  void Settle(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) {
      Service().WaitIdle();
      world.StepFrames(1);
    }
  }
  bool SignIn() {
    Service().Activate();
    Service().Authenticate({});
    Settle(2);
    return Service().IsAuthenticated();
  }

  // The cloud's copy of a saved game, as the service reads it back ("" when there is none).
  std::string CloudText(const char* name = PlayCloudDataManager::kProgressGame) {
    std::filesystem::path file = cloudFolder.path() / "saved_games" / (std::string(name) + ".save");
    const std::string bytes = ReadBytes(file);
    const auto newline = bytes.find('\n');
    return newline == std::string::npos ? std::string() : bytes.substr(newline + 1);
  }
  std::filesystem::path CloudFile(const char* name = PlayCloudDataManager::kProgressGame) const {
    return cloudFolder.path() / "saved_games" / (std::string(name) + ".save");
  }
  // Puts `text` in the cloud as the saved game, through the service as another device would.
  void PutInCloud(const std::string& text, const char* name = PlayCloudDataManager::kProgressGame) {
    const bool wasSignedIn = Service().IsAuthenticated();
    if (!wasSignedIn) SignIn();
    platform::SavedGameMetadata opened;
    Service().OpenWithAutomaticConflictResolution(
        name, platform::DataSource::ReadCacheOrNetwork,
        platform::ConflictResolutionStrategy::UseLongestPlaytime,
        [&opened](platform::SavedGameStatus, platform::SavedGameMetadata game) {
          opened = std::move(game);
        });
    Settle(2);
    Service().CommitUpdate(opened, {}, std::vector<std::uint8_t>(text.begin(), text.end()),
                           [](platform::SavedGameStatus, platform::SavedGameMetadata) {});
    Settle(2);
    if (!wasSignedIn) Service().SignOut();
  }

  // The saved progress and what a merge writes through: content, saved progress (both story
  // episodes open, the event one bought), screen state, sound, the router, the reward popup
  // and the cloud save with its eight panels.
  void BuildManagers() {
    engine::GameObject* managers = world.Create("Managers");
    managers->SetActive(false);
    content = managers->AddComponent<GameContentManager>();
    data = managers->AddComponent<GameDataManager>();
    data->_episodesUnlock = {1, 1, 0};
    controller = managers->AddComponent<GameController>();
    managers->AddComponent<AudioManager>();
    cloudSave = managers->AddComponent<PlayCloudDataManager>();
    for (std::size_t i = 0; i < panels.size(); ++i) {
      panels[i] = world.Create(kPanelNames[i]);
      panels[i]->SetActive(false);
    }
    cloudSave->_UISaveGames = panels[0];
    cloudSave->_SavingGames = panels[1];
    cloudSave->_SaveGamesComplete = panels[2];
    cloudSave->_SaveGamesError = panels[3];
    cloudSave->_UILoadGames = panels[4];
    cloudSave->_loadingSaveData = panels[5];
    cloudSave->_LoadGamesComplete = panels[6];
    cloudSave->_LoadGamesError = panels[7];
    managers->SetActive(true);
    engine::GameObject* screens = world.Create("Screens");
    menu = screens->AddComponent<UIMenu>();
    reward = screens->AddComponent<UIPopUpReward>();
    reward->_rewardText = world.Create("RewardText", screens)->AddComponent<engine::Text>();
  }

  // Which panels are on, in the cloud save's order, as "01000000".
  std::string PanelsOn() const {
    std::string out;
    for (const engine::GameObject* panel : panels) out += panel->activeSelf() ? '1' : '0';
    return out;
  }

  static constexpr std::array<const char*, 8> kPanelNames = {
      "UISaveGames", "SavingGames",     "SaveGamesComplete", "SaveGamesError",
      "UILoadGames", "loadingSaveData", "LoadGamesComplete", "LoadGamesError"};

  TempFolder dataFolder;
  TempFolder cloudFolder;
  GameContentManager* content = nullptr;
  GameDataManager* data = nullptr;
  GameController* controller = nullptr;
  PlayCloudDataManager* cloudSave = nullptr;
  UIMenu* menu = nullptr;
  UIPopUpReward* reward = nullptr;
  std::array<engine::GameObject*, 8> panels{};
};

}  // namespace test
