// Arbitrary bytes as a cloud copy: decoding must never crash, and whatever it reads must
// write back as a whole progress string that reads again the same way. Then the bytes are
// merged into a player's saved progress: the merge must keep every value in its range and
// change nothing when the same copy is merged a second time.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game_content_manager.h"
#include "core/game_data_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "platform/data_folder.h"
#include "services/play_cloud_data_manager.h"
#include "services/progress_string_codec.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Written entries come back as written: the list at the written length, empty ones as 0.
void CheckInts(const std::vector<std::optional<int>>& read,
               const std::vector<std::optional<int>>& again, std::size_t written) {
  Check(again.size() == written);
  for (std::size_t i = 0; i < written; ++i) {
    const int expected = i < read.size() ? read[i].value_or(0) : 0;
    Check(again[i] == expected);
  }
}

// A player some way into the game, in memory only; the merge goes into it.
struct Player {
  engine::Engine engine;
  GameDataManager* data = nullptr;
  PlayCloudDataManager* cloud = nullptr;
  std::vector<StageSaveData> stages;
  std::vector<int> ingredients, drinks, tools;

  Player() {
    engine::GameObject* managers = engine.scene().CreateObject("Managers");
    managers->SetActive(false);
    managers->AddComponent<GameContentManager>();
    data = managers->AddComponent<GameDataManager>();
    data->_episodesUnlock = {1, 0, 0};
    cloud = managers->AddComponent<PlayCloudDataManager>();
    managers->SetActive(true);
    for (int i = 0; i < 12; ++i) data->_ingrediendtUpgradeLevel[i] = 1 + i % 5;
    data->_toolsUpgradeLevel[1] = 7;
    for (int i = 0; i < 40; ++i) {
      data->_stageSaveDataList[i]._isUnlocked = true;
      data->_stageSaveDataList[i]._starCount = i % 4;
    }
    stages = data->_stageSaveDataList;
    ingredients = data->_ingrediendtUpgradeLevel;
    drinks = data->_drinkUpgradeLevel;
    tools = data->_toolsUpgradeLevel;
  }

  // Back to the same player before each copy, so every input meets the same progress.
  void Reset() {
    data->_stageSaveDataList = stages;
    data->_ingrediendtUpgradeLevel = ingredients;
    data->_drinkUpgradeLevel = drinks;
    data->_toolsUpgradeLevel = tools;
    data->_episodesUnlock = {1, 0, 0};
    GameDataManager::CoinCollected = {1500.0f, 20.0f, 0.0f};
    GameDataManager::Diamond = 40.0f;
    GameDataManager::freeDiamond = 1;
    GameDataManager::cloudSaveData_episodeUnlocked = 0;
    cloud->_isGameLoad = false;
    cloud->_diamondRedeem = 0.0f;
  }

  struct State {
    std::vector<std::pair<bool, int>> stages;  // unlocked, stars
    std::vector<int> ingredients, drinks, tools, episodes;
    std::array<float, 3> wallets;
    float diamonds;
    int freeDiamond, episodesBought;
    bool operator==(const State&) const = default;
  };
  State Now() const {
    std::vector<std::pair<bool, int>> records;
    for (const StageSaveData& r : data->_stageSaveDataList) {
      records.emplace_back(r._isUnlocked, r._starCount);
    }
    return {std::move(records),
            data->_ingrediendtUpgradeLevel,
            data->_drinkUpgradeLevel,
            data->_toolsUpgradeLevel,
            data->_episodesUnlock,
            GameDataManager::CoinCollected,
            GameDataManager::Diamond,
            GameDataManager::freeDiamond,
            GameDataManager::cloudSaveData_episodeUnlocked};
  }
};

Player* g_player = nullptr;

void CheckMerged(const Player::State& s) {
  for (const auto* levels : {&s.ingredients, &s.drinks, &s.tools}) {
    for (int level : *levels) Check(level >= 1 && level <= 1000);
  }
  for (const auto& [unlocked, stars] : s.stages)
    Check(stars >= 0 && stars <= 3 && (unlocked || stars == 0));
  for (int flag : s.episodes) Check(flag == 0 || flag == 1);
  Check(s.episodes.size() == 3);
  for (float wallet : s.wallets) Check(std::isfinite(wallet));
  Check(std::isfinite(s.diamonds));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::Log::SetQuiet(true);  // every bad entry logs a line
  platform::DataFolder::SetMemoryOnly();
  g_player = new Player();  // lives to the end of the process
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto diamonds = ProgressStringCodec::ReadDiamondCopy(text)) {
    Check(std::isfinite(*diamonds));
  }
  g_player->Reset();
  g_player->cloud->_stringSaveData = std::string(text);
  const CloudLoadOutcome merged = g_player->cloud->SetupLoadedData();
  const Player::State once = g_player->Now();
  CheckMerged(once);
  if (merged == CloudLoadOutcome::Merged) {
    g_player->cloud->SetupLoadedData();
    Check(g_player->Now() == once);
  }

  const DecodedProgress read = ProgressStringCodec::Decode(text);
  Check((read.form == ProgressForm::Progress) == (merged == CloudLoadOutcome::Merged));
  if (read.form != ProgressForm::Progress) return 0;
  Check(read.fieldCount >= ProgressStringCodec::kMinFieldCount &&
        read.fieldCount <= ProgressStringCodec::kFieldCount);

  const std::string written = ProgressStringCodec::Encode(read.record);
  const DecodedProgress again = ProgressStringCodec::Decode(written);
  Check(again.form == ProgressForm::Progress &&
        again.fieldCount == ProgressStringCodec::kFieldCount);
  const ProgressRecord& r = again.record;
  CheckInts(read.record.ingredientLevels, r.ingredientLevels, ProgressStringCodec::kLevelEntries);
  CheckInts(read.record.drinkLevels, r.drinkLevels, ProgressStringCodec::kLevelEntries);
  CheckInts(read.record.toolLevels, r.toolLevels, ProgressStringCodec::kLevelEntries);
  CheckInts(read.record.starCounts, r.starCounts, ProgressStringCodec::kStarEntries);
  Check(r.savingsProgress.size() == read.record.savingsProgress.size());
  for (const auto& v : r.savingsProgress) Check(v && std::isfinite(*v));
  Check(r.freeDiamondClaimCount == read.record.freeDiamondClaimCount.value_or(0));
  Check(r.episodesBoughtCount == read.record.episodesBoughtCount.value_or(0));
  return 0;
}
