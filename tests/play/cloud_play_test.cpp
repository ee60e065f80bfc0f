// The cloud save in the assembled game: two data folders sharing one cloud folder play in
// turn like two devices, the autoplay player going shopping between stages; sign-in failing;
// a forced conflict; foreign and hostile copies in the cloud; and the title's games-service
// buttons, the achievements list and the version label.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay_player.h"
#include "app/event_printer.h"
#include "app/scene_assembly.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/button.h"
#include "engine/text.h"
#include "platform/data_folder.h"
#include "platform/device_info.h"
#include "platform/games_service_settings.h"
#include "platform/local_games_service.h"
#include "screens/ui_exit_screen.h"
#include "screens/ui_menu.h"
#include "screens/ui_shop.h"
#include "screens/upgrade_item.h"
#include "services/google_play_service_controller.h"
#include "services/play_cloud_data_manager.h"
#include "services/progress_string_codec.h"
#include "services/support_manager.h"
#include "services/text_game_version.h"
#include "stage/stage_manager.h"
#include "tests/play/stall_world.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::GamesEventKind;

// What a device's saved progress holds, as far as the cloud carries it.
struct Progress {
  std::vector<int> ingredients, drinks, tools;
  std::vector<int> stars;
  std::vector<bool> unlocked;
  float wallet1 = 0.0f;
  float wallet2 = 0.0f;
  float saved1 = 0.0f;  // the savings goals' progress
  float saved2 = 0.0f;
  float diamonds = 0.0f;
};

Progress Read() {
  Progress p;
  const GameDataManager* data = GameDataManager::Instance;
  p.ingredients = data->_ingrediendtUpgradeLevel;
  p.drinks = data->_drinkUpgradeLevel;
  p.tools = data->_toolsUpgradeLevel;
  for (const StageSaveData& r : data->_stageSaveDataList) {
    p.stars.push_back(r._starCount);
    p.unlocked.push_back(r._isUnlocked);
  }
  p.wallet1 = GameDataManager::CoinCollected[0];
  p.wallet2 = GameDataManager::CoinCollected[1];
  p.saved1 = data->_achievementSaveDataList[0];
  p.saved2 = data->_achievementSaveDataList[1];
  p.diamonds = GameDataManager::Diamond;
  return p;
}

// Nothing of `before` is lost in `after`.
void ExpectNothingLost(const Progress& before, const Progress& after, const char* what) {
  SCOPED_TRACE(what);
  for (std::size_t i = 0; i < before.ingredients.size(); ++i) {
    EXPECT_GE(after.ingredients[i], before.ingredients[i]) << "ingredient " << i;
  }
  for (std::size_t i = 0; i < before.drinks.size(); ++i) {
    EXPECT_GE(after.drinks[i], before.drinks[i]) << "drink " << i;
  }
  for (std::size_t i = 0; i < before.tools.size(); ++i) {
    EXPECT_GE(after.tools[i], before.tools[i]) << "tool " << i;
  }
  // The cloud copy carries each stage's stars: a stage with stars stays open; one only
  // opened (the next stage after a win, not played yet) has nothing there to carry.
  for (std::size_t i = 0; i < before.stars.size(); ++i) {
    EXPECT_GE(after.stars[i], before.stars[i]) << "stage " << i;
    EXPECT_TRUE(after.unlocked[i] || !before.unlocked[i] || before.stars[i] == 0) << "stage " << i;
  }
  // The cloud copy carries whole coins: a fraction of a coin may stay behind. Coins put
  // into savings are not lost, and savings never shrink.
  EXPECT_GE(after.saved1, before.saved1);
  EXPECT_GE(after.saved2, before.saved2);
  EXPECT_GE(after.wallet1 + after.saved1, std::floor(before.wallet1 + before.saved1));
  EXPECT_GE(after.wallet2 + after.saved2, std::floor(before.wallet2 + before.saved2));
}

// A settings folder whose games_service.json is the shipped one with `simulation` merged in.
void WriteGamesSettings(const fs::path& folder, const nlohmann::json& simulation) {
  nlohmann::json settings = nlohmann::json::parse(
      ReadBytes(platform::DataFolder::Content() / "settings" / "games_service.json"));
  for (const auto& [key, value] : simulation.items()) settings["simulation"][key] = value;
  WriteBytes(folder / "games_service.json", settings.dump());
}

// Puts `text` in the cloud folder as another device's saved game.
void PutInCloud(const fs::path& cloud, const std::string& text) {
  platform::GamesServiceSettings settings = platform::GamesServiceSettings::FromFile(
      platform::DataFolder::Content() / "settings" / "games_service.json");
  settings.callbackThread = platform::GamesCallbackThread::Worker;
  platform::LocalGamesService other(settings, cloud);
  other.Activate();
  other.Authenticate({});
  other.WaitIdle();
  platform::SavedGameMetadata opened;
  other.OpenWithAutomaticConflictResolution(
      PlayCloudDataManager::kProgressGame, platform::DataSource::ReadCacheOrNetwork,
      platform::ConflictResolutionStrategy::UseLongestPlaytime,
      [&opened](platform::SavedGameStatus, platform::SavedGameMetadata game) { opened = game; });
  other.WaitIdle();
  other.CommitUpdate(opened, {}, std::vector<std::uint8_t>(text.begin(), text.end()),
                     [](platform::SavedGameStatus, platform::SavedGameMetadata) {});
  other.WaitIdle();
}

fs::path CloudFile(const fs::path& cloud) {
  return cloud / "saved_games" / (std::string(PlayCloudDataManager::kProgressGame) + ".save");
}

std::string CloudText(const fs::path& cloud) {
  const std::string bytes = ReadBytes(CloudFile(cloud));
  const auto newline = bytes.find('\n');
  return newline == std::string::npos ? std::string() : bytes.substr(newline + 1);
}

// One run of the game on a data folder, with the cloud folder it shares, played by the
// autoplay player; its event lines are kept.
class Device {
 public:
  Device(const fs::path& data, const fs::path& cloud, std::uint64_t seed,
         const fs::path& settings = {}, bool autoplay = true) {
    platform::LocalGamesService::UseCloudFolder(cloud);
    if (!settings.empty()) platform::DataFolder::SetSettingsFolder(settings);
    _out = open_memstream(&_buffer, &_size);
    _stall = std::make_unique<play::StallWorld>(seed, data);
    _stall->scene().eventPrinter->_out = _out;
    if (!autoplay) return;
    _player = app::BuildAutoplayPlayer(_stall->world().engine(), _stall->scene(), seed);
    _player->_shopChance = 0.0f;  // it goes shopping when the test says
  }
  ~Device() {
    _stall.reset();
    std::fclose(_out);
    std::free(_buffer);
    platform::DataFolder::SetSettingsFolder({});
    platform::LocalGamesService::UseCloudFolder({});
  }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  play::StallWorld& stall() { return *_stall; }
  app::StallScene& scene() { return _stall->scene(); }
  void Play(double seconds) { _stall->Step(seconds); }

  // Plays until a stage has ended (false with a failure when none does in time).
  bool PlayUntilResult() {
    for (int i = 0; i < 64 * 400; ++i) {
      _stall->world().StepFrames(1);
      if (GameController::CurScene == GAME_SCENE::RESULT) return true;
    }
    ADD_FAILURE() << "no stage ended";
    return false;
  }
  // Before the next stage the player goes shopping: from the stage confirm back to the stage
  // selection, its shop button, the cheapest upgrade its coins pay for, and the shop's back
  // button, which saves to the cloud.
  void GoShopping() {
    _player->_shopChance = 1.0f;
    bool inShop = false;
    for (int i = 0; i < 64 * 60; ++i) {
      _stall->world().StepFrames(1);
      inShop = inShop || GameController::CurScene == GAME_SCENE::SHOP;
      if (inShop && GameController::CurScene != GAME_SCENE::SHOP) break;
    }
    _player->_shopChance = 0.0f;
    EXPECT_TRUE(inShop) << "the player never went shopping";
    EXPECT_NE(GameController::CurScene, GAME_SCENE::SHOP) << "it stayed in the shop";
    Play(0.2);  // the save comes back
  }

  std::vector<nlohmann::json> Events(const char* kind) {
    std::fflush(_out);
    std::vector<nlohmann::json> out;
    std::istringstream lines(std::string(_buffer, _size));
    for (std::string line; std::getline(lines, line);) {
      auto event = nlohmann::json::parse(line, nullptr, false);
      if (!event.is_discarded() && event["event"] == kind) out.push_back(std::move(event));
    }
    return out;
  }

 private:
  std::FILE* _out = nullptr;
  char* _buffer = nullptr;
  std::size_t _size = 0;
  std::unique_ptr<play::StallWorld> _stall;
  engine::Ref<app::AutoplayPlayer> _player;
};

TEST(CloudPlay, TwoDevicesSharingACloudFolderCarryProgressAcrossAndLoseNothing) {
  TempFolder cloud;
  TempFolder first;
  TempFolder second;
  Progress afterFirst;
  {
    Device a(first.path(), cloud.path(), 7);
    a.Play(2.0);
    ASSERT_EQ(a.Events("cloud_load").size(), 1u);
    EXPECT_EQ(a.Events("cloud_load")[0]["what"], "empty");
    ASSERT_TRUE(a.PlayUntilResult());
    const Progress beforeShopping = Read();
    a.GoShopping();
    afterFirst = Read();
    EXPECT_NE(afterFirst.ingredients, beforeShopping.ingredients) << "the player bought nothing";
    // The first stage was won: its record holds its stars and the second stage is open.
    EXPECT_GE(afterFirst.stars[0], 1);
    EXPECT_TRUE(afterFirst.unlocked[1]);
    const auto saves = a.Events("cloud_save");
    ASSERT_FALSE(saves.empty());
    EXPECT_EQ(saves.back()["what"], "complete");
    afterFirst = Read();
    EXPECT_GT(afterFirst.wallet1, 0.0f);
  }
  const DecodedProgress inCloud = ProgressStringCodec::Decode(CloudText(cloud.path()));
  ASSERT_EQ(inCloud.form, ProgressForm::Progress);
  EXPECT_EQ(inCloud.record.ingredientLevels[0], afterFirst.ingredients[0]);

  Progress afterSecond;
  {
    Device b(second.path(), cloud.path(), 8);
    // Diamonds won before the load are counted and given back once after it.
    GameDataManager::UpdateDiamond(25.0f, true);
    b.Play(2.0);
    ASSERT_EQ(b.Events("cloud_load").size(), 1u);
    EXPECT_EQ(b.Events("cloud_load")[0]["what"], "merged");
    const Progress loaded = Read();
    ExpectNothingLost(afterFirst, loaded, "the second device after its load");
    EXPECT_EQ(loaded.ingredients[0], afterFirst.ingredients[0]);
    EXPECT_EQ(loaded.stars[0], afterFirst.stars[0]);
    EXPECT_TRUE(loaded.unlocked[0]);
    EXPECT_FLOAT_EQ(loaded.wallet1, std::round(afterFirst.wallet1));  // written whole
    EXPECT_FLOAT_EQ(loaded.diamonds, afterFirst.diamonds + 25.0f);
    ASSERT_TRUE(b.PlayUntilResult());
    b.GoShopping();
    afterSecond = Read();
    ExpectNothingLost(loaded, afterSecond, "the second device after playing");
  }
  {
    Device a(first.path(), cloud.path(), 9);
    a.Play(2.0);
    const Progress again = Read();
    ExpectNothingLost(afterFirst, again, "the first device's own progress");
    ExpectNothingLost(afterSecond, again, "the second device's progress");
    EXPECT_FLOAT_EQ(again.diamonds, afterSecond.diamonds);  // the 25 came across once
  }
}

TEST(CloudPlay, WithSignInFailingNothingReachesTheCloudFolder) {
  TempFolder cloud;
  TempFolder data;
  TempFolder settings;
  WriteGamesSettings(settings.path(), {{"sign_in", "failure"}});
  {
    Device d(data.path(), cloud.path(), 7, settings.path());
    ASSERT_TRUE(d.PlayUntilResult());
    d.GoShopping();
    GameDataManager::UpdateDiamond(5.0f, true);
    d.Play(1.0);
    EXPECT_FALSE(d.Events("sign_in").empty());
    for (const auto& e : d.Events("sign_in")) EXPECT_EQ(e["result"], "failure");
    const auto saves = d.Events("cloud_save");
    ASSERT_FALSE(saves.empty());
    for (const auto& e : saves) EXPECT_EQ(e["reason"], "signed_out");
    EXPECT_TRUE(d.Events("cloud_load").empty());
    EXPECT_TRUE(d.Events("achievement").empty());
  }
  EXPECT_TRUE(!fs::exists(cloud.path()) || fs::is_empty(cloud.path()) ||
              (!fs::exists(cloud.path() / "saved_games") &&
               !fs::exists(cloud.path() / "achievements.json")));
}

// The run's load comes when the player becomes signed in and at each stage selection until
// one has worked; after that neither asks again.
TEST(CloudPlay, TheRunsLoadComesAtSignInAndAtTheStageSelectionUntilOneWorked) {
  TempFolder cloud;
  TempFolder data;
  TempFolder settings;
  WriteGamesSettings(settings.path(),
                     {{"sign_in", {"failure", "success"}}, {"open", {"timeout", "success"}}});
  Device d(data.path(), cloud.path(), 7, settings.path(), false);
  app::StallScene& scene = d.scene();
  d.Play(1.5);  // the launch sign-in fails: nothing to load yet
  EXPECT_EQ(d.Events("sign_in").size(), 1u);
  EXPECT_TRUE(d.Events("cloud_load").empty());

  d.stall().world().Tap(scene.signInButton.Get());
  d.Play(0.2);
  ASSERT_TRUE(platform::LocalGamesService::Shared().IsAuthenticated());
  auto loads = d.Events("cloud_load");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["what"], "error");
  EXPECT_EQ(loads[0]["status"], "Timeout");
  EXPECT_EQ(scene.menu->loadOnce, 0);

  ASSERT_TRUE(d.stall().OpenStagePath());  // on to the stage selection: the load again
  d.Play(0.2);
  loads = d.Events("cloud_load");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1]["what"], "empty");
  EXPECT_EQ(scene.menu->loadOnce, 1);

  GameController::Instance->ChangeScene(GAME_SCENE::STAGE_CONFIRM);
  d.Play(0.2);
  GameController::Instance->ChangeScene(GAME_SCENE::STAGE_SELECTION);
  d.Play(0.2);
  EXPECT_EQ(d.Events("cloud_load").size(), 2u);
  EXPECT_EQ(scene.menu->loadOnce, 1);
}

TEST(CloudPlay, AForcedConflictKeepsTheNewestCopy) {
  TempFolder cloud;
  TempFolder data;
  TempFolder settings;
  WriteGamesSettings(settings.path(), {{"conflict", true}});
  PutInCloud(cloud.path(), "SAVE|0000000010+0000000000|0000003|001|001|001");
  {
    Device d(data.path(), cloud.path(), 7, settings.path());
    ASSERT_TRUE(d.PlayUntilResult());
    d.GoShopping();
    EXPECT_GE(platform::LocalGamesService::Shared().Count(GamesEventKind::ConflictSettled), 1u);
    ASSERT_FALSE(d.Events("cloud_save").empty());
    EXPECT_EQ(d.Events("cloud_save").back()["what"], "complete");
    const DecodedProgress kept = ProgressStringCodec::Decode(CloudText(cloud.path()));
    ASSERT_EQ(kept.form, ProgressForm::Progress);
    // This device's copy, with its purchase.
    const std::vector<int>& local = GameDataManager::Instance->_ingrediendtUpgradeLevel;
    int bought = 0;
    for (std::size_t i = 0; i < 33; ++i) {
      EXPECT_EQ(kept.record.ingredientLevels[i], local[i]) << i;
      bought += local[i] > 1;
    }
    EXPECT_EQ(bought, 1);
  }
}

struct HostileCase {
  const char* name;
  std::string copy;
  bool foreign;  // not a progress string: kept as it is
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

std::string WithField(int field, const std::string& value) {
  std::vector<std::string> fields = {
      "SAVE", "0000000100+0000000000", "0000010", "001", "001", "001", "0", "0000000000", "0", "0"};
  fields[static_cast<std::size_t>(field)] = value;
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "|" : "") + fields[i];
  return out;
}

class CloudHostileCopies : public ::testing::TestWithParam<HostileCase> {};

TEST_P(CloudHostileCopies, NeverCrashAndAForeignOneStaysUntouched) {
  const HostileCase& c = GetParam();
  TempFolder cloud;
  TempFolder data;
  PutInCloud(cloud.path(), c.copy);
  const std::string before = ReadBytes(CloudFile(cloud.path()));
  {
    Device d(data.path(), cloud.path(), 7);
    d.Play(2.0);
    ASSERT_EQ(d.Events("cloud_load").size(), 1u);
    EXPECT_EQ(d.Events("cloud_load")[0]["what"], c.foreign ? "unrecognised" : "merged");
    ASSERT_TRUE(d.PlayUntilResult());
    d.GoShopping();
    const Progress now = Read();
    for (int level : now.tools) {
      EXPECT_GE(level, 1);
      EXPECT_LE(level, 1000);
    }
    for (int stars : now.stars) {
      EXPECT_GE(stars, 0);
      EXPECT_LE(stars, 3);
    }
    EXPECT_TRUE(std::isfinite(now.wallet1) && std::isfinite(now.diamonds));
    // A tool the cloud put at the top is shown at its maximum.
    if (now.tools[0] == 1000) {
      const UpgradeItem* row = d.scene().shop->_upgradeToolItem[0].Get();
      ASSERT_NE(row, nullptr);
      EXPECT_TRUE(row->atMaximum());
    }
  }
  if (c.foreign) {
    EXPECT_EQ(ReadBytes(CloudFile(cloud.path())), before);
  } else {
    EXPECT_EQ(ProgressStringCodec::Decode(CloudText(cloud.path())).form, ProgressForm::Progress);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CloudHostileCopies,
    ::testing::Values(
        HostileCase{"ForeignHeader", "GAME|0000000100+0000000000|0000010|001|001|001", true},
        HostileCase{"Binary", std::string("\x00\x01SAVE\xff|", 8) + std::string(5000, '\x7f'),
                    true},
        HostileCase{"EpisodesTwoToTheThirtyFirst", WithField(9, "2147483648"), false},
        HostileCase{"EpisodesAtTheIntLimit", WithField(9, "2147483647"), false},
        HostileCase{"NotANumber", WithField(2, "nan"), false},
        HostileCase{"FiveThousandStars", WithField(6, "5000,5000,5000,-7"), false},
        HostileCase{"ToolLevelAThousand", WithField(5, "1000,1000"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CloudPlay, TheTitleShowsTheServicesButtonsTheirListAndTheVersion) {
  play::StallWorld stall(3);
  app::StallScene& scene = stall.scene();
  stall.Step(1.5);  // past the launch sign-in and the run's load
  ASSERT_TRUE(platform::LocalGamesService::Shared().IsAuthenticated());
  EXPECT_EQ(scene.menu->loadOnce, 1);

  const engine::Text* version = scene.versionLabel->thisText.Get();
  ASSERT_NE(version, nullptr);
  EXPECT_TRUE(std::regex_match(version->text, std::regex("v[0-9]+\\.[0-9]+\\.[0-9]+")))
      << version->text;

  // Signed in already: the sign-in button does nothing and stays.
  stall.world().Tap(scene.signInButton.Get());
  stall.Step(0.2);
  EXPECT_TRUE(scene.signInButton->activeInHierarchy());

  GameDataManager::Instance->_porridgeServe = 11.0f;
  GooglePlayServiceController::Instance->CheckAchievement();
  stall.Step(0.1);
  stall.world().Tap(scene.achievementsButton.Get());
  stall.Step(0.1);
  ASSERT_TRUE(scene.achievementsPanel->activeInHierarchy());
  const engine::GameObject* card =
      scene.achievementsPanel->transform().Find("Card") != nullptr
          ? &scene.achievementsPanel->transform().Find("Card")->gameObject()
          : nullptr;
  ASSERT_NE(card, nullptr);
  std::vector<std::string> states;
  for (int i = 0; i < card->transform().childCount(); ++i) {
    const engine::Transform* row = card->transform().GetChild(i);
    if (row->gameObject().name() != "Row") continue;
    states.push_back(row->Find("State")->gameObject().GetComponent<engine::Text>()->text);
  }
  EXPECT_EQ(states, (std::vector<std::string>{"Unlocked", "Locked", "Locked", "Locked", "Locked",
                                              "Locked", "Locked"}));
  // A tap anywhere closes it.
  stall.world().TapAt(engine::Vector2{5.0f, -3.0f});
  stall.Step(0.1);
  EXPECT_FALSE(scene.achievementsPanel->activeInHierarchy());
}

TEST(CloudPlay, TheEventLinesTellTheSupportLinksAndTheQuitButNeverTheMailLink) {
  TempFolder cloud;
  TempFolder data;
  Device d(data.path(), cloud.path(), 3);
  d.Play(1.5);
  platform::DeviceInfo info = platform::DeviceInfo::Current();
  info.deviceUniqueIdentifier = "uid-that-stays-private";
  platform::DeviceInfo::Override(info);
  d.scene().supportManager->KirimEmail();
  d.scene().supportManager->LinkToRatePage();
  d.scene().supportManager->_supportEmail = "two@example.com,three@example.com";
  d.scene().supportManager->KirimEmail();
  d.scene().exitScreen->Quit();
  d.Play(0.1);
  platform::DeviceInfo::ResetOverride();
  const auto links = d.Events("link");
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0]["kind"], "mail");
  EXPECT_EQ(links[0]["scheme"], "mailto");
  EXPECT_EQ(links[1]["kind"], "store_page");
  EXPECT_EQ(links[1]["scheme"], "https");
  EXPECT_EQ(links[2]["scheme"], "");  // refused
  EXPECT_EQ(d.Events("quit").size(), 1u);
  for (const char* kind : {"link", "quit", "screen", "cloud_load", "sign_in"}) {
    for (const auto& e : d.Events(kind)) {
      EXPECT_EQ(e.dump().find("uid-that-stays-private"), std::string::npos) << e.dump();
      EXPECT_EQ(e.dump().find("mailto:"), std::string::npos) << e.dump();
    }
  }
  for (const engine::LogLine& line : d.stall().world().log().lines()) {
    EXPECT_EQ(line.text.find("uid-that-stays-private"), std::string::npos) << line.text;
  }
}

}  // namespace
