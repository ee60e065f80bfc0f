/*
 * Builds the progress text, sends it to the games service and merges what comes back, through
 * chains of callbacks that OnMainThread brings to the main thread. A save runs from
 * CreateSaveDataString through Write and CommitOpened to EndWrite. A load runs from StartLoad into
 * LoadFromCloudRoutin, which waits for its answer and hands the text to an apply step; for the
 * progress game that step calls SetupLoadedData. Saves and loads share m_saveFileName, _loadedData
 * and the busy flag _isProcessing, which turns new loads away. SaveDataSaveDataFormat is refused
 * until SetupLoadedData has set _isGameLoad, so a progress load has to come first in a run.
 */
#include "services/play_cloud_data_manager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/audio_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/number_format.h"
#include "core/yielders.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "platform/clipboard.h"
#include "platform/games_service.h"
#include "platform/main_thread_dispatcher.h"
#include "platform/save_store.h"
#include "screens/ui_episode_selection.h"
#include "screens/ui_menu.h"
#include "screens/ui_pop_up_reward.h"
#include "screens/ui_shop.h"

namespace {

using platform::SavedGameStatus;

constexpr int kMinLevel = 1;
constexpr int kMaxLevel = 1000;
constexpr int kMaxStars = 3;
constexpr float kPanelSeconds = 1.0f;
constexpr float kCoinRewardDelay = 1.2f;

platform::GamesService& Service() { return platform::GamesService::Instance(); }

// Runs `then` on the main thread while the manager is still there: at once when called there
// (a result told on the main thread is not wrapped again).
template <class Then>
void OnMainThread(const engine::Ref<PlayCloudDataManager>& self, Then then) {
  // The manager is looked up when `then` is about to run, not when the service answers. If it has
  // gone by then the result is dropped, and no step of the chain touches a dead object.
  platform::MainThreadDispatcher& dispatcher = platform::MainThreadDispatcher::Instance();
  if (dispatcher.IsMainThread()) {
    if (PlayCloudDataManager* manager = self.Get()) then(*manager);
    return;
  }
  dispatcher.Post([self, then = std::move(then)]() mutable {
    if (PlayCloudDataManager* manager = self.Get()) then(*manager);
  });
}

// A view, not a copy: the bytes are those of `text` and hold only while that string neither
// changes nor goes away.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string WithStatus(const char* what, SavedGameStatus status) {
  return std::string(what) + " " + platform::StatusName(status);
}

// A float in its general form, as the older diamond copy holds it.
std::string GeneralForm(float value) {
  // Plain to_chars writes the shortest text that reads back as the same float, far under 32
  // characters, so the error code needs no check. It adds no terminator, which is why the end
  // pointer sets the length. The shorter of fixed and exponent form is used: 1250 gives "1250",
  // but 100000 gives "1e+05".
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// Levels of one upgrade table: each row takes the larger of the cloud's level (held to
// 1..1000) and its own, held to the same range, and is saved, changed or not. A row without
// a readable cloud entry keeps its level.
void MergeLevels(GameDataManager& data, std::vector<int>& levels,
                 const std::vector<std::optional<int>>& cloud, std::size_t rows,
                 void (GameDataManager::*save)(int)) {
  // Rows past the end of either the content table or the saved list are left alone, so a content
  // table longer than the saved list never reads out of range.
  const std::size_t n = std::min(rows, levels.size());
  for (std::size_t i = 0; i < n; ++i) {
    // With a local level of 12, a cloud level of 5 leaves 12, 40 gives 40, and 1500 is first held
    // to 1000 and gives 1000.
    int level = levels[i];
    if (i < cloud.size() && cloud[i])
      level = std::max(std::clamp(*cloud[i], kMinLevel, kMaxLevel), level);
    // The save function is given only the row's index, so the new level has to be in the list
    // before the call. The clamp also covers rows without a cloud entry: a local 0 becomes 1.
    levels[i] = std::clamp(level, kMinLevel, kMaxLevel);
    (data.*save)(static_cast<int>(i));
  }
}

}  // namespace

PlayCloudDataManager* PlayCloudDataManager::FindOrMake() {
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return nullptr;
  engine::Scene& scene = engine->scene();
  // Roots are searched in scene order and the first match wins. A new holder is made only after
  // every root has been tried, so a manager placed in the scene with its panels set is preferred
  // to a bare one.
  for (int i = 0; i < scene.rootCount(); ++i) {
    engine::GameObject* root = scene.GetRoot(i);
    if (root == nullptr) continue;
    if (auto* found = root->GetComponentInChildren<PlayCloudDataManager>(true)) return found;
  }
  engine::GameObject* holder = scene.CreateObject("PlayGameCloudData");
  return holder->AddComponent<PlayCloudDataManager>();
}

// Room taken once for what the save's lists hold: grown one entry at a time they would move
// house several times on the first save.
void PlayCloudDataManager::ReserveRecord(const GameDataManager& data,
                                         const GameContentManager& content) {
  // Called before each save's lists are filled as well as from Awake. Reserving room that is
  // already there costs nothing, so the repeat matters only when the tables were not ready at
  // Awake or have grown since.
  _record.ingredientLevels.reserve(content._foodDataItems.size());
  _record.drinkLevels.reserve(content._drinkDataItems.size());
  _record.toolLevels.reserve(content._toolsDataItems.size());
  _record.starCounts.reserve(data._stageSaveDataList.size());
  _record.savingsProgress.reserve(content._achievementDataItems.size());
  // The save's text and the two copies a write keeps of it.
  const std::size_t room = ProgressStringCodec::RoomFor(content._achievementDataItems.size());
  for (std::string* text : {&_stringSaveData, &_loadedData, &_textToCommit}) text->reserve(room);
  for (LoadResult& result : _loadResults) result.text.reserve(room);
}

void PlayCloudDataManager::Awake() {
  Service().Activate();
  // These two places have to exist before ReserveRecord runs, because it reserves text room only
  // in places already in the deque. TakeLoadResult adds more when both are taken.
  _loadResults.resize(2);
  // Made with the manager when the progress and content are there already, rather than in
  // the frame of the first save.
  if (GameDataManager::Instance && GameContentManager::Instance) {
    ReserveRecord(*GameDataManager::Instance, *GameContentManager::Instance);
  }
  if (engine::Image* light = _loadImage.Get()) light->gameObject().SetActive(false);
}

bool PlayCloudDataManager::isAuthenticated() const { return Service().IsAuthenticated(); }

// The value is signed: earning 30 and then spending 50 before the load leaves -20. Once
// _isGameLoad is set nothing more is counted, so the merge's own diamond changes don't feed back
// into the sum.
void PlayCloudDataManager::CountDiamondChange(float value) {
  if (!_isGameLoad) _diamondRedeem += value;
}

void PlayCloudDataManager::Login() {
  CloseSaveLoad();
  // The answer is only logged. A save or load that was turned away and led here is not started
  // again after a successful sign-in; its caller has to ask anew.
  Service().Authenticate([self = engine::Ref<PlayCloudDataManager>(this)](bool ok) {
    OnMainThread(self, [ok](PlayCloudDataManager&) {
      if (!ok) engine::Log::Info("Fail Login");
    });
  });
}

// --- saving -----------------------------------------------------------------------------

void PlayCloudDataManager::SaveDataSaveDataFormat(bool silence) {
  if (!_isGameLoad || !isAuthenticated()) {
    // Nothing is kept for later: the next save after the load writes the progress then.
    const bool signedIn = isAuthenticated();
    engine::Log::Info(signedIn
                          ? "Cloud save skipped: the cloud copy has not been loaded in this run"
                          : "Cloud save skipped: nobody is signed in");
    // The outcome carries the reason for the refusal. When signed in, the status is Success
    // because no service call was made that could have failed.
    onCloudSaveEvent.Raise(
        signedIn ? CloudSaveOutcome::RefusedNotLoaded : CloudSaveOutcome::RefusedSignedOut,
        signedIn ? SavedGameStatus::Success : SavedGameStatus::NotAuthenticated);
    Login();
    return;
  }
  _silenceMode = silence;
  // The string has to be built before Write, which takes its own copies of it. Progress made while
  // the open is under way is therefore not in this save, unless a newer write replaces the text to
  // commit.
  CreateSaveDataString();
  ShowSaveUI();
  Write(kProgressGame, _stringSaveData);
}

void PlayCloudDataManager::SaveData() {
  if (!isAuthenticated()) {
    Login();
    return;
  }
  // The temporary text lives only to the end of this statement. That is enough, because Write
  // copies it into the manager's own strings before it returns.
  Write(kDiamondGame, GeneralForm(GameDataManager::GetTotalDiamondCollected()));
}

void PlayCloudDataManager::SaveToCloud(std::string text) {
  if (!isAuthenticated()) {
    Login();
    return;
  }
  Write(m_saveFileName, text);
}

void PlayCloudDataManager::Write(std::string_view fileName, std::string_view text) {
  // Set before the open and cleared in EndWrite whichever way the write ends. An outcome path that
  // skipped EndWrite would leave loads turned away for the rest of the run.
  _isProcessing = true;
  // Assigned within the room the strings have (either may be one of them).
  _loadedData.assign(text);
  _textToCommit.assign(text);
  // The name stays after the write. SaveToCloud and LoadFromCloud choose no name of their own, so
  // they use the saved game that the last write or load named.
  m_saveFileName.assign(fileName);
  const engine::Ref<PlayCloudDataManager> self(this);
  Service().OpenWithAutomaticConflictResolution(
      m_saveFileName, platform::DataSource::ReadCacheOrNetwork,
      platform::ConflictResolutionStrategy::UseLongestPlaytime,
      [self](SavedGameStatus status, platform::SavedGameMetadata game) {
        OnMainThread(self, [status, game = std::move(game)](PlayCloudDataManager& m) {
          if (status == SavedGameStatus::Success) {
            m.CommitOpened(game);
          } else {
            m.EndWrite(false, status, "Error opening Saved Game");
          }
        });
      });
}

void PlayCloudDataManager::CommitOpened(const platform::SavedGameMetadata& game) {
  // A second save started before this one's open came back: both commit its text.
  const engine::Ref<PlayCloudDataManager> self(this);
  Service().CommitUpdate(game, platform::SavedGameMetadataUpdate{}, Bytes(_textToCommit),
                         [self](SavedGameStatus status, platform::SavedGameMetadata) {
                           OnMainThread(self, [status](PlayCloudDataManager& m) {
                             m.EndWrite(status == SavedGameStatus::Success, status, "Error Saving");
                           });
                         });
}

void PlayCloudDataManager::EndWrite(bool ok, SavedGameStatus status, const char* warning) {
  // Cleared before the event is raised, so a listener that starts a load in answer is not turned
  // away as busy.
  _isProcessing = false;
  if (ok) {
    ShowSaveComplete();
  } else {
    ShowSaveError();
    engine::Log::Warning(WithStatus(warning, status));
  }
  onCloudSaveEvent.Raise(ok ? CloudSaveOutcome::Complete : CloudSaveOutcome::Error, status);
}

void PlayCloudDataManager::CreateSaveDataString() {
  // One record kept and refilled: its lists keep their room from save to save.
  ProgressRecord& r = _record;
  // Clearing keeps each list's room but drops its rows. Without it the emplace_back calls below
  // would add this save's rows behind those of the last one. The single values need no clearing,
  // since each is overwritten.
  r.ingredientLevels.clear();
  r.drinkLevels.clear();
  r.toolLevels.clear();
  r.starCounts.clear();
  r.savingsProgress.clear();
  r.coinWalletEpisode1 = GameDataManager::GetTotalGoldCollected(0);
  r.coinWalletEpisode2 = GameDataManager::GetTotalGoldCollected(1);
  r.diamondTotal = GameDataManager::GetTotalDiamondCollected();
  r.freeDiamondClaimCount = GameDataManager::freeDiamond;
  r.episodesBoughtCount = GameDataManager::cloudSaveData_episodeUnlocked;
  const GameDataManager* data = GameDataManager::Instance;
  const GameContentManager* content = GameContentManager::Instance;
  if (data != nullptr && content != nullptr) {
    // Copies rows up to the shorter of the content table and the saved list, keeping their order,
    // since the merge matches entries to rows by position alone.
    auto levels = [](std::vector<std::optional<int>>& out, const std::vector<int>& list,
                     std::size_t rows) {
      for (std::size_t i = 0; i < rows && i < list.size(); ++i) out.emplace_back(list[i]);
    };
    ReserveRecord(*data, *content);
    levels(r.ingredientLevels, data->_ingrediendtUpgradeLevel, content->_foodDataItems.size());
    levels(r.drinkLevels, data->_drinkUpgradeLevel, content->_drinkDataItems.size());
    levels(r.toolLevels, data->_toolsUpgradeLevel, content->_toolsDataItems.size());
    for (const StageSaveData& record : data->_stageSaveDataList) {
      r.starCounts.emplace_back(record._starCount);
    }
    // The saved progress of each goal: the live value stays 0 until the savings screen
    // has been opened in this run.
    const auto& saved = data->_achievementSaveDataList;
    // Writes one entry for each goal in the content, even where the saved list is shorter: with 5
    // goals and 3 saved values, the last two go out as 0. Positions therefore keep matching the
    // goals.
    for (std::size_t i = 0; i < content->_achievementDataItems.size(); ++i) {
      r.savingsProgress.emplace_back(i < saved.size() ? saved[i] : 0.0f);
    }
  } else {
    engine::Log::Warning("Cloud save: no saved progress or content to write; lists left empty");
  }
  ProgressStringCodec::EncodeInto(r, _stringSaveData);
  if (_debugMode) {
    platform::Clipboard::SetText(_stringSaveData);
    if (engine::Text* label = _tText.Get()) label->text = _stringSaveData;
    if (engine::Text* label = _tTextBonusCode.Get()) {
      label->text =
          "Save Bonus Code : " + ProgressStringCodec::FormatInt(GameDataManager::freeDiamond);
    }
    if (engine::Image* light = _loadImage.Get())
      light->color = engine::Color{0.0f, 0.0f, 1.0f, 1.0f};
  }
}

// --- loading ----------------------------------------------------------------------------

void PlayCloudDataManager::LoadGameSaveUpgradeData() {
  // The count rises only after a load that was merged or found an empty copy, so a failed or
  // unreadable load may be tried again. Without a menu there is no count to check, and the load
  // goes ahead each time.
  const UIMenu* menu = UIMenu::Instance;
  if (menu == nullptr) {
    engine::Log::Warning("Cloud load: no screen router to count the run's loads with");
  } else if (menu->loadOnce > 0) {
    return;
  }
  LoadGameSaveDataFormat();
}

void PlayCloudDataManager::LoadGameSaveDataFormat() {
  // Nothing is queued when the load is turned away: no panel shows, no load event is raised, and
  // `apply` is never called for this request.
  if (!isAuthenticated() || _isProcessing) {
    Login();
    return;
  }
  ShowLoadUI();
  // Has to be set before the routine reaches its open, because the routine takes the name from
  // this member and not from an argument.
  m_saveFileName = kProgressGame;
  StartLoad([this](const std::string& text) { LoadActionSaveDataFormat(text); });
}

void PlayCloudDataManager::LoadGameData() {
  if (!isAuthenticated() || _isProcessing) {
    Login();
    return;
  }
  ShowLoadUI();
  m_saveFileName = kDiamondGame;
  StartLoad([this](const std::string& text) { LoadAction(text); });
}

void PlayCloudDataManager::LoadFromCloud(std::function<void(const std::string&)> action) {
  if (!isAuthenticated() || _isProcessing) {
    Login();
    return;
  }
  StartLoad(std::move(action));
}

void PlayCloudDataManager::StartLoad(std::function<void(const std::string&)> apply) {
  StartCoroutine(LoadFromCloudRoutin(std::move(apply)));
}

engine::Routine PlayCloudDataManager::LoadFromCloudRoutin(
    std::function<void(const std::string&)> apply) {
  // Counted before the first wait, so loadPending already tells of this load during the frame in
  // which _isProcessing is not yet set.
  ++_loadsRunning;
  co_await engine::NextFrame{};
  _isProcessing = true;
  engine::Log::Info("Loading game progress from the cloud.");
  // The results land in a kept place; the routine's own frame is never handed to the service.
  const std::uint32_t slot = TakeLoadResult();
  const engine::Ref<PlayCloudDataManager> self(this);
  Service().OpenWithAutomaticConflictResolution(
      m_saveFileName, platform::DataSource::ReadCacheOrNetwork,
      platform::ConflictResolutionStrategy::UseLongestPlaytime,
      [self, slot](SavedGameStatus status, platform::SavedGameMetadata game) {
        // The open's answer leads to a read only on success. Each way out of the two nested
        // callbacks has to set `done` in this load's place, here through FailLoad, or the routine
        // below would wait without end.
        OnMainThread(self, [self, slot, status, game = std::move(game)](PlayCloudDataManager& m) {
          if (status != SavedGameStatus::Success) {
            m.FailLoad(slot, status, "Error opening Saved Game");
            return;
          }
          Service().ReadBinaryData(
              game, [self, slot](SavedGameStatus readStatus, std::vector<std::uint8_t> bytes) {
                OnMainThread(self,
                             [slot, readStatus, bytes = std::move(bytes)](PlayCloudDataManager& m) {
                               if (readStatus != SavedGameStatus::Success) {
                                 m.FailLoad(slot, readStatus, "Error reading Saved Game");
                                 return;
                               }
                               m._isProcessing = false;
                               m._loadedData.assign(bytes.begin(), bytes.end());  // in its room
                               LoadResult& result = m._loadResults[slot];
                               // The place gets its own copy because a Write started before the
                               // routine wakes replaces _loadedData. The routine then still
                               // applies the text that this load read.
                               result.text.assign(m._loadedData);
                               result.read = true;
                               result.done = true;
                             });
              });
        });
      });
  while (!_loadResults[slot].done) co_await engine::NextFrame{};
  // Lowered before the apply step, so a listener to the events raised there no longer finds this
  // load pending.
  --_loadsRunning;
  const LoadResult& result = _loadResults[slot];
  // After a failure `read` is still false and the apply step is skipped, FailLoad having told the
  // outcome already. The place is freed only after apply returns: freed earlier, a load started
  // from within it could take the place and clear the text still being read. Adding a place at the
  // deque's end doesn't move this one.
  if (result.read && apply) apply(result.text);
  // A routine stopped before its answer came keeps its place taken: the answer still lands.
  _loadResults[slot].taken = false;
}

std::uint32_t PlayCloudDataManager::TakeLoadResult() {
  std::uint32_t slot = 0;
  while (slot < _loadResults.size() && _loadResults[slot].taken) ++slot;
  // The first free place is used again; with places 0 and 1 both taken, place 2 is added.
  if (slot == _loadResults.size()) _loadResults.emplace_back();
  LoadResult& result = _loadResults[slot];
  result.taken = true;
  // The flags of the earlier load have to go: a `done` left true would end the new load's wait at
  // once, before any answer had come.
  result.done = false;
  result.read = false;
  result.text.clear();
  return slot;
}

void PlayCloudDataManager::FailLoad(std::uint32_t slot, SavedGameStatus status,
                                    const char* warning) {
  _isProcessing = false;
  ShowLoadError();
  engine::Log::Warning(WithStatus(warning, status));
  // This wakes the waiting routine. `read` stays false as TakeLoadResult left it, which is how the
  // routine knows there is no text to apply.
  _loadResults[slot].done = true;
  onCloudLoadEvent.Raise(CloudLoadOutcome::Error, status);
}

void PlayCloudDataManager::LoadActionSaveDataFormat(const std::string& text) {
  // SetupLoadedData takes no argument and decodes this member, so the text has to be stored before
  // the call.
  _stringSaveData = text;
  // Null both when debugging is off and when no image is set, so the later light steps need only
  // one check.
  engine::Image* light = _debugMode ? _loadImage.Get() : nullptr;
  if (light != nullptr) {
    light->gameObject().SetActive(true);
    light->color = engine::Color::black();
  }
  const CloudLoadOutcome outcome = SetupLoadedData();
  if (outcome == CloudLoadOutcome::Unrecognised || outcome == CloudLoadOutcome::Error) {
    // Not counted as the run's load: saves stay refused, so this run never writes over a
    // copy it could not read.
    ShowLoadError();
    // The status is Success because the service did deliver the text; it is the outcome that says
    // the text could not be used.
    onCloudLoadEvent.Raise(outcome, SavedGameStatus::Success);
    return;
  }
  ShowLoadComplete();
  if (UIMenu* menu = UIMenu::Instance) {
    ++menu->loadOnce;
  } else {
    engine::Log::Warning("Cloud load: no screen router to count the load with");
  }
  if (light != nullptr) light->color = engine::Color{0.0f, 1.0f, 0.0f, 1.0f};
  if (_debugMode) {
    if (engine::Text* label = _tText.Get()) label->text = text;
  }
  onCloudLoadEvent.Raise(outcome, SavedGameStatus::Success);
}

void PlayCloudDataManager::LoadAction(const std::string& text) {
  // True for an empty text as well as for one of blanks only.
  if (text.find_first_not_of(" \t\n\v\f\r") == std::string::npos) {
    // Never written: nothing to take.
    ShowLoadComplete();
    onCloudLoadEvent.Raise(CloudLoadOutcome::Empty, SavedGameStatus::Success);
    return;
  }
  const std::optional<float> value = ProgressStringCodec::ReadDiamondCopy(text);
  if (!value) {
    ShowLoadError();
    onCloudLoadEvent.Raise(CloudLoadOutcome::Unrecognised, SavedGameStatus::Success);
    return;
  }
  // The larger total stays: a cloud 120 over a local 90 gives 120, while a local 150 is kept. This
  // path doesn't set _isGameLoad or raise loadOnce, so loading the diamond copy neither allows
  // progress saves nor counts as the run's load.
  if (*value >= GameDataManager::Diamond) GameDataManager::Diamond = *value;
  GameDataManager::UpdateDiamond(0.0f, true);
  ShowLoadComplete();
  onCloudLoadEvent.Raise(CloudLoadOutcome::Merged, SavedGameStatus::Success);
}

// --- the merge --------------------------------------------------------------------------

CloudLoadOutcome PlayCloudDataManager::SetupLoadedData() {
  if (_debugMode) platform::Clipboard::SetText(_stringSaveData);
  GameDataManager* data = GameDataManager::Instance;
  GameContentManager* content = GameContentManager::Instance;
  // Checked before _isGameLoad is set, so a load that arrives too early to be merged leaves
  // progress saves refused and can be repeated.
  if (data == nullptr || content == nullptr) {
    engine::Log::Warning("Cloud load: no saved progress or content to merge into");
    return CloudLoadOutcome::Error;
  }
  sdata = ProgressStringCodec::Decode(_stringSaveData);
  if (sdata.form == ProgressForm::Unrecognised) {
    engine::Log::Warning(
        "Cloud load: the cloud copy is not a progress string this game can read; it is kept as "
        "it is and this run saves nothing over it");
    return CloudLoadOutcome::Unrecognised;
  }
  // Set before the merge starts, because from here on CountDiamondChange ignores changes. The
  // diamonds given back further down would otherwise be counted as new earnings.
  _isGameLoad = true;
  // An empty copy (never written): nothing to merge; the next save writes the local progress.
  if (sdata.form == ProgressForm::Empty) return CloudLoadOutcome::Empty;
  const ProgressRecord& r = sdata.record;
  // Every row is saved: one transaction for them all, not hundreds.
  struct StoreGroup {
    StoreGroup() { platform::SaveStore::Instance().BeginGroup(); }
    ~StoreGroup() { platform::SaveStore::Instance().EndGroup(); }
  };
  // Held in an optional so that the group can be closed by hand before the last step, while the
  // destructor still closes it if the function is left sooner.
  std::optional<StoreGroup> group(std::in_place);

  // Episodes bought: the count travels as the larger; every episode up to it opens.
  if (sdata.HasField(9) && r.episodesBoughtCount) {
    const int n = *r.episodesBoughtCount;
    GameDataManager::cloudSaveData_episodeUnlocked =
        std::max(GameDataManager::cloudSaveData_episodeUnlocked, n);
    // The count is used as the last id to open, held to the end of the list. With 4 episodes, a
    // count of 2 opens ids 0, 1 and 2, and a count of 9 opens 0 to 3. An empty list gives -1 and
    // opens none.
    const int last = std::min(n, static_cast<int>(data->_episodesUnlock.size()) - 1);
    for (int id = 0; id <= last; ++id) data->UnlockEpisode(id);
    if (UIEpisodeSelection* episodes = UIEpisodeSelection::Instance) episodes->UpdateListEpisode();
  }

  // These three need no field check: a list missing from the copy has no entries, so its rows keep
  // their local levels.
  MergeLevels(*data, data->_ingrediendtUpgradeLevel, r.ingredientLevels,
              content->_foodDataItems.size(), &GameDataManager::SaveIngredientLevel);
  MergeLevels(*data, data->_drinkUpgradeLevel, r.drinkLevels, content->_drinkDataItems.size(),
              &GameDataManager::SaveDrinkLevel);
  MergeLevels(*data, data->_toolsUpgradeLevel, r.toolLevels, content->_toolsDataItems.size(),
              &GameDataManager::SaveToolsLevel);
  if (UIShop* shop = UIShop::Instance) {
    for (int tab = 0; tab < UIShop::TAB_COUNT; ++tab) shop->UpdateTabAfterUpgrade(tab);
  }

  // Stars, held to 0..3: a locked stage opens with stars from the cloud; an open one takes
  // more stars, never fewer, and never locks again.
  if (sdata.HasField(6)) {
    for (std::size_t i = 0; i < data->_stageSaveDataList.size(); ++i) {
      StageSaveData& record = data->_stageSaveDataList[i];
      if (i < r.starCounts.size() && r.starCounts[i]) {
        const int c = std::clamp(*r.starCounts[i], 0, kMaxStars);
        // A locked stage with 2 cloud stars opens with 2; with 0 it stays locked and holds 0. An
        // open stage with 3 stars keeps them when the cloud says 1.
        if (!record._isUnlocked) {
          record._isUnlocked = c > 0;
          record._starCount = c;
        } else if (c >= record._starCount) {
          record._starCount = c;
        }
      }
      data->SaveStageGameData(static_cast<int>(i));
    }
  }

  // Coins: each story wallet takes the larger.
  if (r.coinWalletEpisode1 && *r.coinWalletEpisode1 > GameDataManager::GetTotalGoldCollected(0)) {
    GameDataManager::SetCoin(*r.coinWalletEpisode1, 0);
  }
  if (r.coinWalletEpisode2 && *r.coinWalletEpisode2 > GameDataManager::GetTotalGoldCollected(1)) {
    GameDataManager::SetCoin(*r.coinWalletEpisode2, 1);
  }
  GameDataManager::UpdateGold(0.0f);

  // Diamonds: the cloud's total against the local one as it was before this run's
  // pre-load changes, then those changes on top: earnings counted once and given back with
  // a popup, spending never refunded.
  const float redeem = _diamondRedeem;
  // Taking the counted change off first keeps it from being weighed twice. With 80 local diamonds
  // of which 30 were earned before the load, and 100 in the cloud, `before` is 50, the total is
  // 100, and giving back 30 makes 130. With 60 local after spending 20, `before` is 80, the larger
  // is 100, and the spending brings it to 80.
  const float before = GameDataManager::Diamond - redeem;
  float total = r.diamondTotal ? std::max(*r.diamondTotal, before) : before;
  if (redeem <= 0.0f) total += redeem;  // spent (or nothing): it stays spent
  GameDataManager::Diamond = total;
  GameDataManager::UpdateDiamond(0.0f, false);
  const bool gaveBack = redeem > 0.0f;
  if (gaveBack) {
    GameDataManager::UpdateDiamond(redeem, false);
    if (UIPopUpReward* reward = UIPopUpReward::Instance) {
      reward->SetRewardValue(CURRENCIES_TYPE::DIAMOND, NumberFormat::N0(redeem));
    }
    if (GameController* controller = GameController::Instance) {
      controller->ChangePopUpDialog(POPUP_DIALOG::POPUP_REWARDS);
    }
    AudioManager::Play("sfxBonusReward");
    if (_coinRedeem > 0.0f) {
      GameDataManager::UpdateGold(_coinRedeem);
      // The amount is turned into text now, because _coinRedeem is set to zero below, before the
      // routine's wait is over.
      StartCoroutine(PerformRewardPopUp(NumberFormat::N0(_coinRedeem)));
    }
    // Emptied so that a later merge in the same run doesn't give the same earnings back again.
    _diamondRedeem = 0.0f;
    _coinRedeem = 0.0f;
  }

  // Savings progress: the cloud's value replaces the local one; a goal without a cloud
  // entry keeps its saved value.
  if (sdata.HasField(7)) {
    auto& goals = content->_achievementDataItems;
    for (std::size_t i = 0; i < goals.size(); ++i) {
      // Skips goals past the end of the cloud's list as well as entries that could not be read. A
      // readable value is taken even when it is smaller than the local one.
      if (i >= r.savingsProgress.size() || !r.savingsProgress[i]) continue;
      goals[i]._progress = *r.savingsProgress[i];
      data->SaveAchievementProgress(static_cast<int>(i));
    }
  }

  // Refreshed again because stars and savings progress have changed since the first refresh, which
  // is also skipped when the copy holds no episode count.
  if (UIEpisodeSelection* episodes = UIEpisodeSelection::Instance) episodes->UpdateListEpisode();

  // Free-diamond claims: the larger count, stored.
  if (sdata.HasField(8) && r.freeDiamondClaimCount &&
      GameDataManager::freeDiamond < *r.freeDiamondClaimCount) {
    GameDataManager::freeDiamond = *r.freeDiamondClaimCount;
    data->ClaimFreeDiamond();
  }
  if (_debugMode) {
    if (engine::Text* label = _tTextBonusCode.Get()) {
      label->text =
          sdata.HasField(8) && r.freeDiamondClaimCount
              ? "LBonus Code : " + ProgressStringCodec::FormatInt(*r.freeDiamondClaimCount)
              : "NUll Bonus Code : 0";
    }
  }

  // Closes the store group before the last diamond update, so the merged rows are no longer held
  // in an open transaction when that update asks for a cloud save.
  group.reset();
  // Diamonds given back: the cloud now takes the merged progress as a whole.
  if (gaveBack) GameDataManager::UpdateDiamond(0.0f, true);
  return CloudLoadOutcome::Merged;
}

// The text is taken by value so that it lives in the routine's own frame across the wait; a
// reference could outlast the caller's string.
engine::Routine PlayCloudDataManager::PerformRewardPopUp(std::string text) {
  // Coins use the same popup as the diamonds, so the wait leaves the diamond reward on show before
  // its value is replaced. The popup and controller are looked up afterwards, as they may have
  // gone meanwhile.
  co_await Yielders::Get(kCoinRewardDelay);
  if (UIPopUpReward* reward = UIPopUpReward::Instance) {
    reward->SetRewardValue(CURRENCIES_TYPE::COIN, text);
  }
  if (GameController* controller = GameController::Instance) {
    controller->ChangePopUpDialog(POPUP_DIALOG::POPUP_REWARDS);
  }
  AudioManager::Play("sfxBonusReward");
}

// --- panels -----------------------------------------------------------------------------

void PlayCloudDataManager::Panel(const engine::Ref<engine::GameObject>& panel, bool on) {
  // A panel that is not set or no longer exists is passed over, so a manager made by FindOrMake
  // without panels still saves and loads.
  if (engine::GameObject* go = panel.Get()) go->SetActive(on);
}

void PlayCloudDataManager::ShowSaveUI() {
  Panel(_UISaveGames, true);
  Panel(_SavingGames, true);
  Panel(_SaveGamesComplete, false);
  Panel(_SaveGamesError, false);
  Panel(_UILoadGames, false);
  Panel(_loadingSaveData, false);
  Panel(_LoadGamesComplete, false);
  Panel(_LoadGamesError, false);
}

void PlayCloudDataManager::ShowSaveComplete() {
  Panel(_SavingGames, false);
  Panel(_SaveGamesComplete, true);
  Panel(_SaveGamesError, false);
  StartCoroutine(CloseAfterASecond());
}

void PlayCloudDataManager::ShowSaveError() {
  Panel(_SavingGames, false);
  Panel(_SaveGamesComplete, false);
  Panel(_SaveGamesError, true);
  StartCoroutine(CloseAfterASecond());
}

void PlayCloudDataManager::ShowLoadUI() {
  // Silence also skips the closing routine in the two result methods below, since they return
  // before starting it.
  if (_silenceMode) return;
  Panel(_UISaveGames, false);
  Panel(_SavingGames, false);
  Panel(_SaveGamesComplete, false);
  Panel(_SaveGamesError, false);
  Panel(_UILoadGames, true);
  Panel(_loadingSaveData, true);
  Panel(_LoadGamesComplete, false);
  Panel(_LoadGamesError, false);
}

void PlayCloudDataManager::ShowLoadComplete() {
  if (_silenceMode) return;
  Panel(_loadingSaveData, false);
  Panel(_LoadGamesComplete, true);
  Panel(_LoadGamesError, false);
  StartCoroutine(CloseAfterASecond());
}

void PlayCloudDataManager::ShowLoadError() {
  if (_silenceMode) return;
  Panel(_loadingSaveData, false);
  Panel(_LoadGamesComplete, false);
  Panel(_LoadGamesError, true);
  StartCoroutine(CloseAfterASecond());
}

void PlayCloudDataManager::CloseSaveLoad() {
  // Doesn't look at _silenceMode, so load panels opened before a silent save are still closed.
  Panel(_UISaveGames, false);
  Panel(_SavingGames, false);
  Panel(_SaveGamesComplete, false);
  Panel(_SaveGamesError, false);
  Panel(_UILoadGames, false);
  Panel(_loadingSaveData, false);
  Panel(_LoadGamesComplete, false);
  Panel(_LoadGamesError, false);
}

engine::Routine PlayCloudDataManager::CloseAfterASecond() {
  co_await Yielders::Get(kPanelSeconds);
  CloseSaveLoad();
}
