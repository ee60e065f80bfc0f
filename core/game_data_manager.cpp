#include "core/game_data_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "core/event_manager.h"
#include "core/event_stage_writes.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "engine/log.h"
#include "platform/fault_point.h"
#include "platform/json.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "services/play_cloud_data_manager.h"

namespace {

constexpr const char* kPorridgeServe = "PorridgeServe";
constexpr const char* kWalletKeys[GameDataManager::kEpisodeCount] = {
    "TotalCoinCollect", "TotalCoinCollect2", "TotalCoinCollect3"};
constexpr const char* kEpisodeUnlock = "EpisodeUnlock_";
constexpr const char* kDiamond = "TotalDiamondCollect";
constexpr const char* kFreeDiamond = "FreeDiamondCampaign_covid19";
constexpr const char* kIngredientLevel = "IngrediendsUpgrade_Level_";
constexpr const char* kDrinkLevel = "DrinksUpgrade_Level_";
constexpr const char* kToolsLevel = "ToolsUpgrade_Level_";
constexpr const char* kAchievementProgress = "AchievementDataProgress_";
constexpr const char* kTotalGameWin = "TotalGameWin";
constexpr std::size_t kOutcomeRecordRoom = 2048;  // a stage end's record: a few hundred bytes
// The record of the last stage outcome in the save store, and in the preferences the id of
// the last outcome they took.
constexpr const char* kOutcomeRecord = "StageOutcome";
constexpr const char* kOutcomeDone = "StageOutcomeId";

// The outcome record's numbers as JSON: the shortest text that reads back the same; a
// float that isn't finite has no JSON number and is written as null (read back as absent).
template <class Number>
void AppendNumber(std::string& out, Number value) {
  if constexpr (std::is_floating_point_v<Number>) {
    if (!std::isfinite(value)) {
      out.append("null");
      return;
    }
  }
  char digits[64];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// A JSON string; plain printable ASCII (every key, nearly every text) goes as it is, the
// rest through the JSON library, which escapes it and replaces bytes that aren't UTF-8.
void AppendJsonString(std::string& out, std::string_view text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
  });
  if (plain) {
    out.push_back('"');
    out.append(text);
    out.push_back('"');
    return;
  }
  out.append(nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

struct Outcome {
  bool open = false;
  int lastId = 0;
};
Outcome& CurrentOutcome() {
  static Outcome outcome;
  return outcome;
}

// The record's text, kept with room for a stage end's changes at once.
std::string& OutcomeRecordText() {
  static std::string record = [] {
    std::string text;
    text.reserve(kOutcomeRecordRoom);
    return text;
  }();
  return record;
}

struct StageKeys {
  const char* unlock;
  const char* starCount;
  const char* highScore;
};
constexpr StageKeys kStageKeys{"StageSaveData_stageUnlock_", "StageSaveData_stageStarCount_",
                               "StageSaveData_stageHighScore_"};
constexpr StageKeys kEventStageKeys{"StageSaveDataEvent_stageUnlock_",
                                    "StageSaveDataEvent_stageStarCount_",
                                    "StageSaveDataEvent_stageHighScore_"};

static_assert(GameDataManager::kStagesPerEpisode == GameContentManager::MAX_STAGE);
static_assert(GameDataManager::kUpgradeLevelCount == GameContentManager::PRICE_LIST_LENGTH);

// A store key: a prefix and a number in the "00" / "000" formats (at least that many digits,
// zero padded, a minus before them), held in a buffer of its own. Keys are made at every
// save and load; the prefixes are this file's and short.
class StoreKey {
 public:
  StoreKey(std::string_view prefix, int index, std::size_t width) {
    const std::size_t room = sizeof text_ - kNumberRoom;
    if (prefix.size() > room) {
      engine::Log::Error("GameDataManager: store key prefix too long: " + std::string(prefix));
      prefix = prefix.substr(0, room);
    }
    std::memcpy(text_, prefix.data(), prefix.size());
    const long long magnitude = index < 0 ? -static_cast<long long>(index) : index;
    const int n = std::snprintf(text_ + prefix.size(), kNumberRoom, "%s%0*lld",
                                index < 0 ? "-" : "", static_cast<int>(width), magnitude);
    size_ = prefix.size() + static_cast<std::size_t>(n > 0 ? n : 0);
  }
  operator std::string_view() const { return {text_, size_}; }  // NOLINT: reads as a key

 private:
  static constexpr std::size_t kNumberRoom = 24;
  char text_[96];
  std::size_t size_ = 0;
};

StoreKey Key(std::string_view prefix, int index, std::size_t width = 2) {
  return StoreKey(prefix, index, width);
}

StoreKey EpisodeKey(int episodeId) { return Key(kEpisodeUnlock, episodeId + 1, 3); }

template <class T>
std::string Text(T value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

platform::SaveStore& Store() { return platform::SaveStore::Instance(); }

// A missing key takes its default and the default is written back; a stored
// value of the wrong kind gives the default (the store warns) and stays on disk.
template <class T>
T LoadOrWriteDefault(std::string_view key, const T& defaultValue) {
  platform::SaveStore& store = Store();
  if (store.KeyExists(key)) return store.Load<T>(key, defaultValue);
  store.Save<T>(key, defaultValue);
  return defaultValue;
}

bool InRange(int index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

bool CheckIndex(std::string_view what, int index, std::size_t size) {
  if (InRange(index, size)) return true;
  engine::Log::Warning("GameDataManager: " + std::string(what) + " " + std::to_string(index) +
                       " is out of range (" + std::to_string(size) + " entries); ignored");
  return false;
}

// Grows a list to its saved length; never shortens it (readers index it).
template <class T>
void EnsureLength(std::vector<T>& list, int length) {
  if (list.size() < static_cast<std::size_t>(length)) list.resize(static_cast<std::size_t>(length));
}

void LoadStageRecord(const StageKeys& keys, int i, bool firstOfList, StageSaveData& record) {
  record._stageId = i;
  const StoreKey unlockKey = Key(keys.unlock, i);
  const StoreKey starKey = Key(keys.starCount, i);
  const StoreKey scoreKey = Key(keys.highScore, i);
  if (Store().KeyExists(unlockKey)) {
    record._isUnlocked = Store().Load<bool>(unlockKey, firstOfList);
    record._starCount = LoadOrWriteDefault<int>(starKey, 0);
    record._highScore = LoadOrWriteDefault<double>(scoreKey, 0.0);
    return;
  }
  record._isUnlocked = firstOfList;
  record._starCount = 0;
  record._highScore = 0.0;
  if (!firstOfList) return;  // only the first stage of each list is written when missing
  Store().Save<bool>(unlockKey, true);
  Store().Save<int>(starKey, 0);
  Store().Save<double>(scoreKey, 0.0);
}

// Writes made together reach the file as one transaction (a commit each costs more than the
// writes), all of them or none.
class StoreGroup {
 public:
  StoreGroup() { Store().BeginGroup(); }
  ~StoreGroup() { Store().EndGroup(); }
  StoreGroup(const StoreGroup&) = delete;
  StoreGroup& operator=(const StoreGroup&) = delete;
};

void StoreStageRecord(const StageKeys& keys, int i, const StageSaveData& record) {
  const StoreGroup group;
  Store().Save<bool>(Key(keys.unlock, i), record._isUnlocked);
  Store().Save<int>(Key(keys.starCount, i), record._starCount);
  Store().Save<double>(Key(keys.highScore, i), record._highScore);
}

void StoreWallets() {
  platform::FaultPoint("wallets: writing");
  const StoreGroup group;
  for (int e = 0; e < GameDataManager::kEpisodeCount; ++e) {
    Store().Save<float>(kWalletKeys[e],
                        GameDataManager::CoinCollected[static_cast<std::size_t>(e)]);
  }
}

// Live savings progress of a content row, if that row exists.
std::optional<float> ContentSavingsProgress(int id) {
  GameContentManager* content = GameContentManager::Instance;
  if (content == nullptr) return std::nullopt;
  if (!InRange(id, content->_achievementDataItems.size())) return std::nullopt;
  return content->_achievementDataItems[static_cast<std::size_t>(id)]._progress;
}

}  // namespace

void GameDataManager::Awake() {
  Instance.Register(this);
  CoinCollected = {0.0f, 0.0f, 0.0f};
  if (_episodesUnlock.size() < static_cast<std::size_t>(kMinEpisodeUnlockCount)) {
    engine::Log::Warning("GameDataManager: the scene gives " +
                         std::to_string(_episodesUnlock.size()) +
                         " episode unlock flags; using at least two");
    EnsureLength(_episodesUnlock, kMinEpisodeUnlockCount);
  }
  FinishLastStageOutcome();
  TotalWins = platform::PreferenceStore::Instance().GetInt(kTotalGameWin, 0);
  LoadGameData();
  if (_cheatsOn) CitActive();
}

void GameDataManager::LoadGameData() {
  _porridgeServe = LoadOrWriteDefault<float>(kPorridgeServe, 0.0f);

  for (int e = 0; e < kEpisodeCount; ++e) {
    CoinCollected[static_cast<std::size_t>(e)] = LoadOrWriteDefault<float>(kWalletKeys[e], 0.0f);
  }

  // Episodes 0 and 1 have stored defaults; a higher episode keeps its scene
  // value until it is unlocked once.
  EnsureLength(_episodesUnlock, kMinEpisodeUnlockCount);
  for (std::size_t id = 0; id < _episodesUnlock.size(); ++id) {
    const StoreKey key = EpisodeKey(static_cast<int>(id));
    if (id == 0) {
      _episodesUnlock[id] = LoadOrWriteDefault<int>(key, 1);
    } else if (id == 1) {
      _episodesUnlock[id] = LoadOrWriteDefault<int>(key, 0);
    } else if (Store().KeyExists(key)) {
      _episodesUnlock[id] = Store().Load<int>(key, _episodesUnlock[id]);
    }
  }

  Diamond = LoadOrWriteDefault<float>(kDiamond, Diamond);

  EnsureLength(_stageSaveDataList, kStageRecordCount);
  for (int i = 0; i < kStageRecordCount; ++i) {
    const bool first = (i % kStagesPerEpisode) == 0;
    LoadStageRecord(kStageKeys, i, first, _stageSaveDataList[static_cast<std::size_t>(i)]);
  }
  EnsureLength(_stageEventSaveDataList, kEventStageRecordCount);
  for (int i = 0; i < kEventStageRecordCount; ++i) {
    LoadStageRecord(kEventStageKeys, i, i == 0,
                    _stageEventSaveDataList[static_cast<std::size_t>(i)]);
  }
  EventStageWrites::Add();

  struct LevelList {
    std::vector<int>& levels;
    const char* prefix;
  };
  for (LevelList list :
       {LevelList{_ingrediendtUpgradeLevel, kIngredientLevel},
        LevelList{_drinkUpgradeLevel, kDrinkLevel}, LevelList{_toolsUpgradeLevel, kToolsLevel}}) {
    EnsureLength(list.levels, kUpgradeLevelCount);
    for (int i = 0; i < kUpgradeLevelCount; ++i) {
      list.levels[static_cast<std::size_t>(i)] = LoadOrWriteDefault<int>(Key(list.prefix, i), 1);
    }
  }

  EnsureLength(_achievementSaveDataList, kAchievementCount);
  for (int i = 0; i < kAchievementCount; ++i) {
    _achievementSaveDataList[static_cast<std::size_t>(i)] =
        LoadOrWriteDefault<float>(Key(kAchievementProgress, i), 0.0f);
  }

  freeDiamond = LoadOrWriteDefault<int>(kFreeDiamond, 0);
}

float GameDataManager::GetTotalGoldCollected() {
  return GetTotalGoldCollected(GameController::EpisodeSelectId);
}

float GameDataManager::GetTotalGoldCollected(int idEpisode) {
  if (!CheckIndex("wallet", idEpisode, CoinCollected.size())) return 0.0f;
  return CoinCollected[static_cast<std::size_t>(idEpisode)];
}

float GameDataManager::GetTotalDiamondCollected() { return Diamond; }

void GameDataManager::UpdateGold(float value) {
  const int e = GameController::EpisodeSelectId;
  if (!CheckIndex("wallet", e, CoinCollected.size())) return;
  CoinCollected[static_cast<std::size_t>(e)] += value;
  StoreWallets();
  EventManager::UpdateTotalUICoinMethod();
}

void GameDataManager::SetCoin(float value, int id) {
  engine::Log::Info("SetCoin id = " + std::to_string(id) + " = " + Text(value));
  if (!CheckIndex("wallet", id, CoinCollected.size())) return;
  CoinCollected[static_cast<std::size_t>(id)] = value;
}

void GameDataManager::UpdateDiamond(float value, bool saveGame) {
  PlayCloudDataManager* cloud = PlayCloudDataManager::Instance;
  Diamond += value;
  platform::FaultPoint("diamonds: writing");
  Store().Save<float>(kDiamond, Diamond);
  EventManager::UpdateTotalUIDiamondMethod();
  if (cloud == nullptr) {
    engine::Log::Warning("GameDataManager: no cloud save manager; diamond change not counted");
    return;
  }
  cloud->CountDiamondChange(value);
  if (saveGame) cloud->SaveDataSaveDataFormat(true);
}

void GameDataManager::UpdateWinCount() {
  if (TotalWins < std::numeric_limits<int>::max()) TotalWins += 1;  // saturates
  platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
  prefs.SetInt(kTotalGameWin, TotalWins);
  // Flushed at once so that a win survives the app being killed.
  prefs.Save();
  // The win is the last write of a won stage's outcome.
  EndStageOutcome();
}

void GameDataManager::OnEnable() {
  EventManager::onChangeGameSceneEvent.Add<&GameDataManager::OnChangeGameScene>(this);
  EventManager::onGameStartEvent.Add<&GameDataManager::OnGameStart>(this);
}

void GameDataManager::OnDisable() {
  EventManager::onChangeGameSceneEvent.Remove<&GameDataManager::OnChangeGameScene>(this);
  EventManager::onGameStartEvent.Remove<&GameDataManager::OnGameStart>(this);
  EndStageOutcome();  // quitting: what is held is written
}

// Leaving the result (to the next stage, the shop, the stage list) ends its outcome, once
// every screen has heard the change: the result, turned off in it, still records a win it
// was counting up, and that belongs to the same outcome.
void GameDataManager::OnChangeGameScene(GAME_SCENE scene) {
  if (scene != GAME_SCENE::RESULT && StageOutcomeOpen()) _outcomeEndsAfterChange = true;
}

void GameDataManager::LateUpdate() {
  if (!_outcomeEndsAfterChange) return;
  _outcomeEndsAfterChange = false;
  EndStageOutcome();
}

void GameDataManager::OnGameStart() { EndStageOutcome(); }

bool GameDataManager::StageOutcomeOpen() { return CurrentOutcome().open; }

void GameDataManager::BeginStageOutcome() {
  Outcome& outcome = CurrentOutcome();
  if (outcome.open || !Instance) return;
  outcome.open = true;
  Store().BeginGroup();
  platform::PreferenceStore::Instance().BeginGroup();
  platform::FaultPoint("stage outcome: begun");
}

void GameDataManager::EndStageOutcome() {
  Outcome& outcome = CurrentOutcome();
  if (!outcome.open) return;
  outcome.open = false;
  platform::SaveStore& save = Store();
  platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
  platform::FaultPoint("stage outcome: held");

  // The record of what the preferences are to take, written with the save store's part.
  const int id = outcome.lastId + 1;
  outcome.lastId = id;
  prefs.SetInt(kOutcomeDone, id);
  // Written by hand into a kept string: every stage end writes one.
  std::string& record = OutcomeRecordText();
  record.assign("{\"id\":");
  AppendNumber(record, id);
  record.append(",\"prefs\":[");
  bool first = true;
  prefs.ForEachUnsavedChange(
      [&](std::string_view key, const platform::PreferenceStore::Value* value) {
        if (!first) record.push_back(',');
        first = false;
        record.push_back('[');
        AppendJsonString(record, key);
        if (value == nullptr) {
          record.append(",null");
        } else if (const int* i = std::get_if<int>(value)) {
          record.append(",\"int\",");
          AppendNumber(record, *i);
        } else if (const float* f = std::get_if<float>(value)) {
          record.append(",\"float\",");
          AppendNumber(record, *f);
        } else {
          record.append(",\"text\",");
          AppendJsonString(record, std::get<std::string>(*value));
        }
        record.push_back(']');
      });
  record.append("]}");
  save.Save<std::string>(kOutcomeRecord, record);
  save.EndGroup();
  platform::FaultPoint("stage outcome: saved progress written");
  prefs.EndGroup();
  prefs.Save();
  platform::FaultPoint("stage outcome: preferences written");
  // A finished stage survives a power loss too (and a file that could not take it is
  // tried again now).
  save.Sync();
  prefs.Sync();
}

void GameDataManager::FinishLastStageOutcome() {
  platform::SaveStore& save = Store();
  platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
  CurrentOutcome() = Outcome{};
  // The room a stage end's record takes, made now rather than in the frame of the first win.
  OutcomeRecordText();
  save.KeepRoomForText(kOutcomeRecord, kOutcomeRecordRoom);
  if (!save.KeyExists(kOutcomeRecord)) return;
  const std::optional<nlohmann::json> record =
      platform::Json::Parse(save.Load<std::string>(kOutcomeRecord, ""), kOutcomeRecord);
  const int id = record ? platform::Json::Get<int>(*record, "id", 0) : 0;
  const nlohmann::json* changes = record ? platform::Json::Find(*record, "prefs") : nullptr;
  if (id <= 0 || changes == nullptr || !changes->is_array()) {
    engine::Log::Warning(std::string("GameDataManager: the record \"") + kOutcomeRecord +
                         "\" can't be read; ignored");
    return;
  }
  CurrentOutcome().lastId = id;
  if (prefs.GetInt(kOutcomeDone, 0) == id) return;
  for (const nlohmann::json& change : *changes) {
    if (!change.is_array() || change.size() < 2 || !change[0].is_string()) continue;
    const std::string& key = change[0].get_ref<const std::string&>();
    const std::string kind = change[1].is_string() ? change[1].get<std::string>() : "";
    const nlohmann::json* value = change.size() > 2 ? &change[2] : nullptr;
    if (change[1].is_null()) {
      prefs.DeleteKey(key);
    } else if (kind == "int" && value && value->is_number_integer() &&
               value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
               value->get<std::int64_t>() <= std::numeric_limits<int>::max()) {
      prefs.SetInt(key, static_cast<int>(value->get<std::int64_t>()));
    } else if (kind == "float" && value && value->is_number()) {
      prefs.SetFloat(key, value->get<float>());
    } else if (kind == "text" && value && value->is_string()) {
      prefs.SetString(key, value->get<std::string>());
    }
  }
  prefs.SetInt(kOutcomeDone, id);
  prefs.Save();
  engine::Log::Info("GameDataManager: the last stage's outcome was finished from its record");
}

void GameDataManager::UnlockEpisode(int id) {
  if (!CheckIndex("episode", id, _episodesUnlock.size())) return;
  _episodesUnlock[static_cast<std::size_t>(id)] = 1;
  Store().Save<int>(EpisodeKey(id), 1);
}

void GameDataManager::SaveStageGameData(int i) {
  if (!CheckIndex("stage record", i, _stageSaveDataList.size())) return;
  StageSaveData& record = _stageSaveDataList[static_cast<std::size_t>(i)];
  record._stageId = i;
  if (i == 0) record._isUnlocked = true;
  StoreStageRecord(kStageKeys, i, record);
}

void GameDataManager::SaveStageEventGameData(int i) {
  if (!CheckIndex("event stage record", i, _stageEventSaveDataList.size())) return;
  StageSaveData& record = _stageEventSaveDataList[static_cast<std::size_t>(i)];
  record._stageId = i;
  if (i == 0) record._isUnlocked = true;
  EventStageWrites::Add();
  StoreStageRecord(kEventStageKeys, i, record);
}

int GameDataManager::GetStageUnlockCount() {
  const int e = GameController::EpisodeSelectId;
  if (e == 2) return 0;
  if (e < 0 || e * kStagesPerEpisode >= kStageRecordCount) {
    engine::Log::Warning("GameDataManager: no stage records for episode " + std::to_string(e));
    return 0;
  }
  const int first = e * kStagesPerEpisode;
  for (int i = first; i < first + kStagesPerEpisode; ++i) {
    if (!InRange(i, _stageSaveDataList.size())) return i + 1;
    if (!_stageSaveDataList[static_cast<std::size_t>(i)]._isUnlocked) return i + 1;
  }
  return first + kStagesPerEpisode;
}

void GameDataManager::SaveLevel(const std::vector<int>& levels, const char* prefix, int id) {
  if (!CheckIndex("upgrade level", id, levels.size())) return;
  Store().Save<int>(Key(prefix, id), levels[static_cast<std::size_t>(id)]);
}

void GameDataManager::SaveIngredientLevel(int id) {
  SaveLevel(_ingrediendtUpgradeLevel, kIngredientLevel, id);
}

void GameDataManager::SaveDrinkLevel(int id) { SaveLevel(_drinkUpgradeLevel, kDrinkLevel, id); }

void GameDataManager::SaveToolsLevel(int id) { SaveLevel(_toolsUpgradeLevel, kToolsLevel, id); }

void GameDataManager::SaveAchievementProgress(int id) {
  if (!CheckIndex("savings progress", id, _achievementSaveDataList.size())) return;
  const std::optional<float> progress = ContentSavingsProgress(id);
  if (!progress) {
    engine::Log::Warning("GameDataManager: no savings row " + std::to_string(id) +
                         " in the content; progress not saved");
    return;
  }
  _achievementSaveDataList[static_cast<std::size_t>(id)] = *progress;
  Store().Save<float>(Key(kAchievementProgress, id), *progress);
}

float GameDataManager::LoadAchievementProgress(int id) {
  if (!CheckIndex("savings progress", id, _achievementSaveDataList.size())) return 0.0f;
  return Store().Load<float>(Key(kAchievementProgress, id), 0.0f);
}

void GameDataManager::SaveDataServePorridge() {
  Store().Save<float>(kPorridgeServe, _porridgeServe);
}

void GameDataManager::ClaimFreeDiamond() { Store().Save<int>(kFreeDiamond, freeDiamond); }

void GameDataManager::CitActive() {
  for (std::size_t i = 0; i < _stageSaveDataList.size(); ++i) {
    StageSaveData& record = _stageSaveDataList[i];
    record._isUnlocked = true;
    // Unlocking everything must not take away stars or a better score already earned.
    if (record._highScore < 10000.0) record._highScore = 10000.0;
    StoreStageRecord(kStageKeys, static_cast<int>(i), record);
  }
  if (InRange(1, _episodesUnlock.size())) {
    _episodesUnlock[1] = 1;
    Store().Save<int>(EpisodeKey(1), 1);
  }
}
