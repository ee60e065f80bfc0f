/*
 * Carries a stage from its start to its end. StartStage loads or draws the rules, resets the
 * counters, opens the play screen and, after a short intro, lets Update count the time down. Coins
 * arrive through an event and are summed here. Success and the three failures first show their
 * display, then go through CheckIfGameFinish and ExitIngame, which banks the coins before the
 * result screen opens. The shared flag _stageRunning is set at the start and cleared on exit, so a
 * stage ends once even if several endings are reported.
 */
#include "stage/stage_manager.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/object_pool.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/text.h"
#include "engine/time.h"
#include "stage/customer_manager.h"
#include "stage/particle_icon.h"
#include "stage/stage_rules.h"

bool StageManager::GamePlayStart = false;
bool StageManager::_storeClose = false;

namespace {

void ChangeScene(GAME_SCENE scene) {
  if (GameController::Instance) {
    GameController::Instance->ChangeScene(scene);
  } else {
    engine::Log::Warning("StageManager: no GameController to change the screen");
  }
}

void SetSprite(const engine::Ref<engine::Image>& image, const std::string& sprite) {
  if (engine::Image* i = image.Get()) i->sprite = sprite;
}

void SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
  if (engine::Text* t = text.Get()) t->text = std::string(value);
}

}  // namespace

void StageManager::Awake() { Instance.Register(this); }

// Each handler added here has its matching Remove in OnDisable. Keep the two lists in step, or a
// disabled manager goes on counting coins and starting stages.
void StageManager::OnEnable() {
  EventManager::onPlayStageEvent.Add<&StageManager::OnPlayStage>(this);
  EventManager::onGameStartEvent.Add<&StageManager::OnGameStart>(this);
  EventManager::onGameEndEvent.Add<&StageManager::OnGameEnd>(this);
  EventManager::onAddCoinEvent.Add<&StageManager::OnAddCoin>(this);
}

void StageManager::OnDisable() {
  EventManager::onPlayStageEvent.Remove<&StageManager::OnPlayStage>(this);
  EventManager::onGameStartEvent.Remove<&StageManager::OnGameStart>(this);
  EventManager::onGameEndEvent.Remove<&StageManager::OnGameEnd>(this);
  EventManager::onAddCoinEvent.Remove<&StageManager::OnAddCoin>(this);
}

void StageManager::Start() { LoadGameProgress(); }

bool StageManager::IsCoinMode() const { return StageRules::IsCoinGoal(CurRandomGameModeVariety); }

bool StageManager::IsTimedMode() const { return StageRules::IsTimed(CurRandomGameModeVariety); }

bool StageManager::CanEndStage() const {
  // A stage left through the HUD's home button stays unfinished: routines of it that
  // still run on the stage selection must not pull the player into a result.
  return _stageRunning && (GameController::CurScene == GAME_SCENE::INGAME ||
                           GameController::CurScene == GAME_SCENE::PAUSE);
}

void StageManager::OnPlayStage(int stageId) {
  (void)stageId;  // the stage number is `_curStage`
  StartStage();
}

void StageManager::StartStage() {
  engine::SetShown(_successMissionAnim, false);
  engine::SetShown(_failureMissionAnim, false);

  // The rules must be in place before the rest of this method runs: the goal icons, the difficulty
  // texts and the penalty icons are chosen from them, and OnGameStart shows the time and the goals
  // they set.
  startLoadGameVariety();

  GamePlayStart = false;
  _isTimesUp = false;
  _storeClose = false;
  _customerServed = 0;
  _starCollect = 0;
  _coinCollected = 0.0f;
  // Until this is set, ExitIngame, CheckIfGameFinish and AddTime return at once, and so do the
  // endings through CanEndStage.
  _stageRunning = true;

  if (CustomerManager* customers = CustomerManager::Instance) {
    customers->_maxWave = 99999;
    customers->_wave = 0;
  }

  ChangeScene(GAME_SCENE::INGAME);
  EventManager::GameStartMethod();

  const std::string& goalIcon = _goalIcon[IsCoinMode() ? 0 : 1];
  for (const auto* image :
       {&stageTransitionGoalIcon, &IngameGoalIcon, &resultGoalIcon, &resultGoalIconProgress,
        &_successGoalIcon1, &_successGoalIcon2, &_successGoalIcon3}) {
    SetSprite(*image, goalIcon);
  }

  const std::string_view difficulty = StageRules::DisplayName(CurRandomVariety);
  SetText(_tDifficultyStageTransition, difficulty);
  SetText(_tDifficultyStageResult, difficulty);
  const auto varietyIndex = static_cast<std::size_t>(CurRandomVariety);
  // A variety beyond the picture list leaves both difficulty icons as they were instead of reading
  // past the array.
  if (varietyIndex < _imageDifficulties.size()) {
    SetSprite(_imageDificultyIconStageTransition, _imageDifficulties[varietyIndex]);
    SetSprite(_imageDificultyIconStageResult, _imageDifficulties[varietyIndex]);
  }

  switch (CurRandomGamePenalty) {
    case GAME_PENALTY::RECYCLE_BIN:
    case GAME_PENALTY::ANGRY_CUSTOMER: {
      const std::string& icon =
          _penaltyIcon[CurRandomGamePenalty == GAME_PENALTY::RECYCLE_BIN ? 0 : 1];
      engine::SetShown(StageTransitionpenaltyIcon, true);
      engine::SetShown(IngamepenaltyIcon, true);
      SetSprite(StageTransitionpenaltyIcon, icon);
      SetSprite(IngamepenaltyIcon, icon);
      break;
    }
    // The icons are hidden explicitly, because an earlier stage with a penalty may have left them
    // shown.
    case GAME_PENALTY::NONE:
      engine::SetShown(StageTransitionpenaltyIcon, false);
      engine::SetShown(IngamepenaltyIcon, false);
      break;
  }

  // A start within the intro of the previous one must not leave two pending play starts.
  CancelInvoke("StartGamePlayStart");
  // Update returns early until this fires, so the intro costs the player no stage time. The name
  // must match the one given to CancelInvoke above.
  Invoke("StartGamePlayStart", kPlayStartDelay, [this] { StartGamePlayStart(); });
}

void StageManager::StartGamePlayStart() { GamePlayStart = true; }

// Reached through the start event that StartStage raises after its resets, so the zeros shown here
// agree with the counters. In an untimed stage the time sent to the UI is +infinity.
void StageManager::OnGameStart() {
#if PULZEN_DEV_BUILD
  _useAutoWin = false;
#endif
  AudioManager::PlayMusic("mskIngameLoop");
  EventManager::UpdateUICoinMethod(0.0);
  EventManager::UpdateUIGoalMethod(
      0.0, IsCoinMode() ? static_cast<double>(_maxGoal) : static_cast<double>(_customerServedGoal));
  EventManager::UpdateUITimeMethod(_time);
}

void StageManager::OnGameEnd() {}

// Coins add up in both kinds of goal, since the whole total is banked on exit. The goal display
// differs: with 120 coins of 200, a value of 50 shows 170 of 200 in a coin stage, while a serve
// stage shows the served count, which does not change here.
void StageManager::OnAddCoin(float value) {
  _coinCollected += value;
  EventManager::UpdateUICoinMethod(_coinCollected);
  if (IsCoinMode()) {
    EventManager::UpdateUIGoalMethod(_coinCollected, _maxGoal);
  } else {
    EventManager::UpdateUIGoalMethod(_customerServed, _customerServedGoal);
  }
}

void StageManager::Update() {
  // Time stands still on the pause screen, in the tutorial and during the intro.
  if (GameController::CurScene != GAME_SCENE::INGAME || GameController::_isTutorialMode ||
      !GamePlayStart) {
    return;
  }
  TimerStep();
#if PULZEN_DEV_BUILD
  DebugKeys();
#endif
}

void StageManager::TimerStep() {
  // A time at or below zero stops the step, so expiry is handled once until AddTime raises the
  // time again. +infinity passes this test but never shrinks by subtraction, so an untimed stage
  // does not expire.
  if (!(_time > 0.0f)) return;
  _time -= engine::Time::deltaTime();
  // The last step usually overshoots: 0.010 s left minus a 0.016 s frame gives -0.006. Extra time
  // is added to that remainder, giving 29.994 s.
  if (_time <= 0.0f && !_isTimesUp) {
    _storeClose = true;
    AudioManager::Play("sfxIngameStoreClose2");
    _isTimesUp = true;
    TimesUp();
  }
  EventManager::UpdateUITimeMethod(_time);
}

float StageManager::GetGoalValue() const {
  switch (CurRandomGameModeVariety) {
    case GAME_MODE_VARIETY::COIN_inf_TIME:
    case GAME_MODE_VARIETY::COIN_limited_TIME:
      return _maxGoal;
    case GAME_MODE_VARIETY::SERVE_inf_TIME:
    case GAME_MODE_VARIETY::SERVE_limited_TIME:
      return static_cast<float>(_customerServedGoal);
  }
  return 0.0f;
}

// Uses the same unit as GetGoalValue in each mode, coins or served customers, so the two values
// can be compared directly.
float StageManager::GetCurPointValue() const {
  switch (CurRandomGameModeVariety) {
    case GAME_MODE_VARIETY::COIN_inf_TIME:
    case GAME_MODE_VARIETY::COIN_limited_TIME:
      return _coinCollected;
    case GAME_MODE_VARIETY::SERVE_inf_TIME:
    case GAME_MODE_VARIETY::SERVE_limited_TIME:
      return static_cast<float>(_customerServed);
  }
  return 0.0f;
}

// Counts the entries above zero: {1,0,1,0,0,1,0} gives 3.
int StageManager::GetUnlockedToppingsCount() const {
  int count = 0;
  for (int v : _toppingUnlock) count += v > 0 ? 1 : 0;
  return count;
}

int StageManager::GetUnlockedDrinksCount() const {
  int count = 0;
  for (int v : _drinkUnlock) count += v > 0 ? 1 : 0;
  return count;
}

void StageManager::GameMissionComplete() {
  if (!CanEndStage()) return;
  engine::SetShown(_successMissionAnim, true);
  if (successTextRandom.empty()) {
    engine::Log::Warning("StageManager: no success texts set; showing none");
    SetText(_tSuccessText, "");
  } else {
    // The upper bound is left out of the draw, so four texts give an index from 0 to 3. The empty
    // list is handled above, as it has no index to draw.
    const int pick = engine::Random::Range(0, static_cast<int>(successTextRandom.size()));
    SetText(_tSuccessText, successTextRandom[static_cast<std::size_t>(pick)]);
  }
  if (engine::Animator* anim = _successMissionAnim.Get()) anim->SetTrigger("triggerSuccess");
  AudioManager::Play("sfxSuccess");
  CheckIfGameFinish();
}

void StageManager::PlayerUseRecycleBin() {
  if (CurRandomGamePenalty != GAME_PENALTY::RECYCLE_BIN || !CanEndStage()) return;
  // The failure display has to come before CheckIfGameFinish: ShowGameFailureAnimation returns
  // without showing anything once _stageRunning is cleared.
  ShowGameFailureAnimation(FAILURE_CAUSE::RECYCLE_BIN);
  CheckIfGameFinish();
}

void StageManager::AngryCustomer() {
  if (CurRandomGamePenalty != GAME_PENALTY::ANGRY_CUSTOMER || !CanEndStage()) return;
  ShowGameFailureAnimation(FAILURE_CAUSE::ANGRY_CUSTOMER);
  CheckIfGameFinish();
}

void StageManager::TimesUp() {
  if (!IsTimedMode() || !CanEndStage()) return;
  ShowGameFailureAnimation(FAILURE_CAUSE::TIMES_UP);
  CheckIfGameFinish();
}

// The cause selects a matching set of reason text, particle template and _penaltyIcon entry. It
// shows the failure but does not end the stage; its callers do that next.
void StageManager::ShowGameFailureAnimation(FAILURE_CAUSE failureCause) {
  if (!_stageRunning) return;
  const engine::Template<ParticleIcon>* icon = nullptr;
  std::string_view reason;
  std::size_t sprite = 0;
  switch (failureCause) {
    case FAILURE_CAUSE::RECYCLE_BIN:
      reason = "Membuang Makanan";
      icon = _penaltyParticleFailureTrashBin;
      sprite = 0;
      break;
    case FAILURE_CAUSE::ANGRY_CUSTOMER:
      reason = "Pelanggan Kecewa";
      icon = _penaltyParticleFailureAngryCustomer;
      sprite = 1;
      break;
    case FAILURE_CAUSE::TIMES_UP:
      reason = "Waktu Habis";
      icon = _penaltyParticleFailureTimesUp;
      sprite = 2;
      break;
  }

  engine::SetShown(_failureMissionAnim, true);
  engine::Transform* spawnAt = _penaltyParticleFailureSpawnPosition.Get();
  // The particle is optional: without a usable template or a spawn position, the picture, text,
  // animation and sound still appear.
  if (icon && icon->valid() && spawnAt) {
    ObjectPool::CreatePool(*icon);
    if (ParticleIcon* copy = ObjectPool::Spawn(*icon, spawnAt->position())) {
      engine::Transform& t = copy->transform();
      // Local position zero and scale one put the copy exactly on the spawn point, whatever
      // transform it had before.
      t.SetParent(spawnAt, false);
      t.SetLocalPosition(engine::Vector3::zero());
      t.SetLocalScale(engine::Vector3::one());
    }
  }
  SetSprite(_failureImage, _penaltyIcon[sprite]);
  SetText(_tFailReason, reason);
  if (engine::Animator* anim = _failureMissionAnim.Get()) anim->SetTrigger("triggerFail");
  AudioManager::Play("sfxFailure");
}

// Compares no goal despite its name: it ends the running stage at once, so the caller must already
// have decided that the stage is over. Banking comes before the screen change.
void StageManager::CheckIfGameFinish() {
  if (!_stageRunning) return;
  ExitIngame();
  ChangeScene(GAME_SCENE::RESULT);
}

// Ends the stage without changing the screen, which CheckIfGameFinish does afterwards.
void StageManager::ExitIngame() {
  if (!_stageRunning) return;
  // Marked first, so that anything the end event sets off cannot end the stage again.
  _stageRunning = false;
  EventManager::GameEndMethod();
  AudioManager::StopMusic();
  // The banked coins are the first write of the stage's outcome (the result records the rest).
  GameDataManager::BeginStageOutcome();
  // Won and lost stages bank their full total alike. The guard at the top keeps a second call from
  // paying it twice.
  GameDataManager::UpdateGold(_coinCollected);
  StopLoopingSound();
}

void StageManager::StopLoopingSound() {
  AudioManager::Stop("sfxIngameCookingLoop");
  AudioManager::Stop("sfxCookTimerLoop");
}
