#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "core/hub_event.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/single_instance.h"
#include "platform/saved_game.h"
#include "services/progress_string_codec.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class GameContentManager;
class GameDataManager;

// What a cloud load came to.
enum class CloudLoadOutcome {
  Merged,        // a progress string, merged into the saved progress
  Empty,         // a saved game never written: nothing merged, saves allowed from now on
  Unrecognised,  // text this game can't read: kept as it is, nothing saved over it this run
  Error,         // the open or the read failed: nothing applied, a later load may try again
};

// What a cloud save came to.
enum class CloudSaveOutcome {
  Complete,
  Error,             // the open or the commit failed
  RefusedSignedOut,  // nobody signed in: a sign-in was started instead
  RefusedNotLoaded,  // the cloud copy hasn't been handled in this run yet
};

// The cloud copy of the player's progress, one line of text in the saved game
// "gamedata000". Loaded once per run and merged field by field into the saved progress,
// mostly keeping the larger value; saved after diamond changes with the save flag, when the
// shop is left and when the savings confirmation closes, but only once a cloud copy has
// been handled in this run, so a fresh install never writes over the cloud before reading
// it. Diamonds changed before the load are counted and given back once after the merge.
// Eight small panels tell what a save or load is doing. Every service result is handled on
// the main thread, and only while this component is there.
class PlayCloudDataManager : public engine::Component {
 public:
  static constexpr const char* kDiamondGame = "diamond";
  static constexpr const char* kProgressGame = "gamedata000";

  // Made on first use: the first one in the scene, else a new scene object
  // "PlayGameCloudData" carrying one. Null only when no engine runs.
  static PlayCloudDataManager* FindOrMake();
  static inline engine::SingleInstance<PlayCloudDataManager, &FindOrMake> Instance;

  // Told on the main thread when a load or save has come to something (the event lines).
  static inline HubEvent<CloudLoadOutcome, platform::SavedGameStatus> onCloudLoadEvent;
  static inline HubEvent<CloudSaveOutcome, platform::SavedGameStatus> onCloudSaveEvent;

  // The panels (scene objects).
  engine::Ref<engine::GameObject> _UISaveGames;
  engine::Ref<engine::GameObject> _SavingGames;
  engine::Ref<engine::GameObject> _SaveGamesComplete;
  engine::Ref<engine::GameObject> _SaveGamesError;
  engine::Ref<engine::GameObject> _UILoadGames;
  engine::Ref<engine::GameObject> _loadingSaveData;
  engine::Ref<engine::GameObject> _LoadGamesComplete;
  engine::Ref<engine::GameObject> _LoadGamesError;

  // Debug aids, used only with the debug switch on: the raw text and the claim count in
  // two labels, a status light, and the string copied to the clipboard.
  bool _debugMode = false;
  engine::Ref<engine::Text> _tText;
  engine::Ref<engine::Text> _tTextBonusCode;
  engine::Ref<engine::Image> _loadImage;

  // True once a cloud copy has been handled in this run; saves are refused until then.
  bool _isGameLoad = false;
  // Net diamond change made before the cloud copy was handled (earnings minus spending).
  float _diamondRedeem = 0.0f;
  // The coin counterpart, given back with the diamonds; nothing raises it.
  float _coinRedeem = 0.0f;
  // The saved game the next open uses.
  std::string m_saveFileName = kDiamondGame;
  // The silence flag of the last save: while true the load panels stay hidden.
  bool _silenceMode = false;
  // The progress string last built or last received.
  std::string _stringSaveData;
  ProgressRecord _record;  // CreateSaveDataString's, refilled each save
  // The last merge's cloud copy, as the codec read it.
  DecodedProgress sdata;

  // A saved-game open, read or commit is in flight.
  bool isProcessing() const { return _isProcessing; }
  // The text last read from the cloud, or the text about to be written.
  const std::string& loadedData() const { return _loadedData; }
  // A load has been started and hasn't come to anything yet.
  bool loadPending() const { return _loadsRunning > 0; }
  bool isAuthenticated() const;

  // A diamond change of the saved progress: until the cloud copy is handled it is
  // counted, so that the merge gives it back.
  void CountDiamondChange(float value);

  // The cloud save; silence hides the load panels from now on (the save panels show).
  void SaveDataSaveDataFormat(bool silence);
  // The run's cloud load of "gamedata000": once a load has been applied in this run, nothing.
  void LoadGameSaveUpgradeData();
  // The same load without the once-per-run check.
  void LoadGameSaveDataFormat();
  // The older saved game holding only the diamond total, applied with LoadAction.
  void LoadGameData();
  // Signed in and not busy: the load routine on m_saveFileName with `action`, no panels.
  void LoadFromCloud(std::function<void(const std::string&)> action);
  // Signed in: the diamond total written to "diamond", without the saving panel.
  void SaveData();
  // Signed in: `text` written to m_saveFileName, without the saving panel.
  void SaveToCloud(std::string text);

  // The apply steps of a load.
  void LoadActionSaveDataFormat(const std::string& text);
  void LoadAction(const std::string& text);
  // The merge of _stringSaveData into the saved progress; what it came to.
  CloudLoadOutcome SetupLoadedData();
  // Builds the progress string from the saved progress into _stringSaveData.
  void CreateSaveDataString();
  void ReserveRecord(const GameDataManager& data, const GameContentManager& content);
  // Closes the panels and starts a sign-in ("Fail Login" when it fails).
  void Login();

  // The panels' states; a finished save or load closes them all a second later.
  void ShowSaveUI();
  void ShowSaveComplete();
  void ShowSaveError();
  void ShowLoadUI();
  void ShowLoadComplete();
  void ShowLoadError();
  void CloseSaveLoad();

 protected:
  void Awake() override;

 private:
  // What one load's open and read came to. Kept by the manager, so the service's callbacks
  // carry only its place and make nothing; a deque, so a place taken never moves another.
  struct LoadResult {
    bool taken = false;
    bool done = false;
    bool read = false;
    std::string text;
  };
  std::uint32_t TakeLoadResult();
  void FailLoad(std::uint32_t slot, platform::SavedGameStatus status, const char* warning);

  // Waits a frame, opens m_saveFileName, reads it and hands the text to `apply`.
  engine::Routine LoadFromCloudRoutin(std::function<void(const std::string&)> apply);
  engine::Routine CloseAfterASecond();
  engine::Routine PerformRewardPopUp(std::string text);
  void StartLoad(std::function<void(const std::string&)> apply);
  // Opens m_saveFileName and commits the latest text written (busy meanwhile); the save
  // panels tell how it went.
  void Write(std::string_view fileName, std::string_view text);
  void CommitOpened(const platform::SavedGameMetadata& game);
  void EndWrite(bool ok, platform::SavedGameStatus status, const char* warning);
  void Panel(const engine::Ref<engine::GameObject>& panel, bool on);

  bool _isProcessing = false;
  std::string _loadedData;
  // What the next commit writes: the text of the latest write. Only writes set it, so a
  // read arriving meanwhile never changes what is committed.
  std::string _textToCommit;
  int _loadsRunning = 0;
  std::deque<LoadResult> _loadResults;
};
