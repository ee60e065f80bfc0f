/*
 * Shows the outcome of a stage, stores a win and pays the optional doubled coins. UpdateResult
 * copies the stage's figures and starts the opening animation; its event starts a count-up that
 * Update runs and FinishCountUp ends, which records a win and brings up the buttons. ButtonNext
 * then picks the next scene, stopping once at the double-coin offer. _winPending and
 * _doubleCoinDue mark work still owed, and OnDisable settles both if the panel closes early. Ad
 * results come back through the main thread dispatcher.
 */
#include "screens/ui_game_result.h"

#include <algorithm>
#include <cstdio>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/number_format.h"
#include "core/stage_data_class.h"
#include "core/stage_save_data.h"
#include "engine/animator.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/text.h"
#include "engine/time.h"
#include "platform/lives_service.h"
#include "platform/main_thread_dispatcher.h"
#include "platform/preference_store.h"
#include "screens/ui_in_game.h"
#include "screens/ui_pop_up_reward.h"
#include "screens/ui_stage_confirm.h"
#include "services/ad_mob_controller.h"
#include "services/custom_event_controller.h"
#include "stage/stage_manager.h"
#include "stage/stage_rules.h"

namespace {

// Stored flag of ShowPromo: 0 until the promo has been opened, 1 from then on.
constexpr const char* kPromoCounter = "PromoCounter";

// Writes into a label without reaching the heap once the label has room for the text.
// Not inlined: g++ 12 at -O3 misreads the inlined assign of a short text as an overlap.
[[gnu::noinline]] void Show(const engine::Ref<engine::Text>& label, const char* text,
                            std::size_t length) {
  if (engine::Text* t = label.Get()) t->text.assign(text, length);
}

// Formats into a stack buffer and passes the length on, so the count-up can rewrite its label
// frame after frame without a temporary string.
void ShowN0(const engine::Ref<engine::Text>& label, double value) {
  char text[NumberFormat::kMaxN0Length + 1];
  Show(label, text, NumberFormat::N0(value, text, sizeof text));
}

void ChangeScene(GAME_SCENE scene) {
  if (GameController* controller = GameController::Instance) controller->ChangeScene(scene);
}

void ChangePopUp(POPUP_DIALOG popup) {
  if (GameController* controller = GameController::Instance) controller->ChangePopUpDialog(popup);
}

// Moves the target to x at the height of the marker `from`, keeping its own depth; with either one
// absent nothing moves.
void PlaceX(const engine::Ref<engine::Transform>& target, const engine::Transform* from, float x) {
  engine::Transform* t = target.Get();
  if (t == nullptr || from == nullptr) return;
  t->SetPosition(engine::Vector3{x, from->position().y, t->position().z});
}

// The first stage of the episode after the selected one: nothing steps onto it.
int EpisodeEnd() {
  const int e = GameController::EpisodeSelectId;
  // Any selection but episode 1 gets a single episode's length. For the event episode that number
  // has no effect, because RecordWin rules out event stages before it compares.
  return e == 1 ? 2 * GameDataManager::kStagesPerEpisode : GameDataManager::kStagesPerEpisode;
}

}  // namespace

int UIGameResult::StarsFor(float coins, int star1, int star2, int star3) {
  int stars = 0;
  // Each target reached adds a star: 250 coins against 100, 200 and 300 give 2. With 50 coins none
  // is reached, and the floor below still gives 1, since a win is worth at least one star.
  for (int target : {star1, star2, star3}) stars += coins >= static_cast<float>(target) ? 1 : 0;
  return std::max(stars, 1);
}

void UIGameResult::OnEnable() {
  EventManager::onYouAppiRewardedAdsFinishEvent.Add<&UIGameResult::OnRewardedAdsFinish>(this);
  // The panel also wakes with the scene, before any result: only a result fills it.
  if (GameController::CurScene == GAME_SCENE::RESULT) UpdateResult();
}

// The methods called here clear their own flag first, so a win already recorded or coins already
// paid are not handled twice.
void UIGameResult::OnDisable() {
  EventManager::onYouAppiRewardedAdsFinishEvent.Remove<&UIGameResult::OnRewardedAdsFinish>(this);
  // Left before the count-up's end (its back button, the back key): the win still counts.
  if (_winPending) RecordWin();
  // An ad watched to the end pays even when the result was left meanwhile.
  if (_doubleCoinDue) PayDoubleCoins();
  _opened = false;
}

bool UIGameResult::IsPlayerWin() const {
  const StageManager* stage = StageManager::Instance;
  // Reaching the goal exactly is a win. This still holds after UpdateResult has cut _curPoint down
  // to the goal.
  const bool win = _curPoint >= _pointGoal;
  engine::Log::Info([&] {
    return std::string(win ? "WIN " : "LOSE ") +
           std::string(stage ? StageRules::NameOf(stage->CurRandomGameModeVariety) : "");
  });
  return win;
}

void UIGameResult::UpdateResult() {
  StageManager* stage = StageManager::Instance;
  if (stage == nullptr) {
    engine::Log::Warning("UIGameResult: no stage manager; no result to show");
    return;
  }
  _opened = true;
  _outcomeRecorded = false;
  _starsEarned = 0;
  engine::SetShown(_buttonBackResult, false);
  engine::SetShown(_buttonNextResult, false);
  engine::SetShown(_confeti, false);
  _showDoubleCoin = 0;

  // Copied because RecordWin may move the stage manager on to the next stage, while the record
  // must go to the stage that was played.
  _stagePlayed = stage->_curStage;
  const int e = GameController::EpisodeSelectId;
  char level[32];
  // Stage numbers run on across the story episodes, so episode 1 takes off 100: stage 103 shows as
  // "Level 3". Event stages show their number unchanged. The length is capped below because
  // snprintf returns the length it wanted, not what fitted.
  const int n = std::snprintf(level, sizeof level, "Level %d",
                              e == 2 ? _stagePlayed : _stagePlayed - 100 * e);
  if (n > 0) Show(_tStage, level, std::min(static_cast<std::size_t>(n), sizeof level - 1));
  // The reward paid with a win is the one the stage's confirm showed.
  const StageDataClass* row = UIStageConfirm::RowOf(_stagePlayed);
  _goldReward = row != nullptr ? row->_gold_reward : 0;

  // Read before the session is ended further down, so the result does not depend on what that call
  // leaves in the stage manager.
  _coinCollected = stage->_coinCollected;
  _curPoint = stage->GetCurPointValue();
  _pointGoal = stage->GetGoalValue();
  // Points over the goal are cut off: 620 points for a goal of 500 count up to 500, and the label
  // stops at the goal.
  if (_curPoint >= _pointGoal) _curPoint = _pointGoal;

  const engine::Transform* left = minPos.Get();
  const engine::Transform* right = maxPos.Get();
  if (left != nullptr && right != nullptr) {
    // Places the goal marker between the two ends by its share: with ends at x 100 and 500, a
    // share of 0.25 puts it at 200. Update later uses this marker as the arrow's destination.
    const float share = UIInGame::GoalShare(_curPoint, _pointGoal);
    PlaceX(curGoalPos, left,
           left->position().x + share * (right->position().x - left->position().x));
  }
  ShowN0(_tgoalPoints, _pointGoal);
  Show(_tcurPoint, "0", 1);
  if (engine::Image* bar = fillGoalProgress.Get()) bar->fillAmount = 0.0f;
  // Any value from 1 up keeps Update idle. The count-up waits here until ShowAnimationFinish sets
  // _t to 0.
  _t = 10.0f;
  engine::SetShown(_bonusReward, false);

  if (engine::Animator* anim = _anim.Get()) anim->SetTrigger("PlayShow");
  AudioManager::Stop("sfxIngameCookingLoop");
  AudioManager::Stop("sfxCookTimerLoop");

  if (IsPlayerWin()) {
    stage->SelesaiSessionPermainan(true);
    _stats = GAME_STATS::WIN;
    Show(_tLanjut, "LANJUT", 6);
    engine::SetShown(_confeti, true);
    // The win is only noted here; RecordWin stores it at the end of the count-up, or in OnDisable
    // if the panel closes sooner.
    _winPending = true;
  } else {
    stage->SelesaiSessionPermainan(false);
    _stats = GAME_STATS::LOSE;
    Show(_tLanjut, "ULANGI", 6);
    // Nothing more is recorded for a loss: its banked coins reach the stores now, so a
    // kill while the player reads the result does not take them back.
    GameDataManager::EndStageOutcome();
    _winPending = false;
    _outcomeRecorded = true;
  }
  engine::SetShown(_doubleCoinReward, false);
}

void UIGameResult::ShowAnimationFinish() {
  _t = 0.0f;
  AudioManager::Play("sfxCoinLoop");
}

// The animation names its handler by text, so this string must match the event's name in the
// animation; other names are ignored. Without a match the count-up never starts and the buttons
// stay hidden.
void UIGameResult::OnAnimationEvent(std::string_view handlerName) {
  if (handlerName == "ShowAnimationFinish") ShowAnimationFinish();
}

void UIGameResult::Update() {
  if (!_opened || _t >= 1.0f) return;
  // Twice the frame time makes the count-up last half a second. The last step usually overshoots,
  // so k is clamped: 0.98 + 2 * 0.016 = 1.012 gives k = 1, and the label, arrow and bar land
  // exactly on their ends.
  _t += 2.0f * engine::Time::deltaTime();
  const float k = std::clamp(_t, 0.0f, 1.0f);
  _count = _curPoint * k;
  ShowN0(_tcurPoint, _count);
  const engine::Transform* left = minPos.Get();
  const engine::Transform* reached = curGoalPos.Get();
  if (left != nullptr && reached != nullptr) {
    PlaceX(CursorArrow, left,
           left->position().x + (reached->position().x - left->position().x) * k);
  }
  if (engine::Image* bar = fillGoalProgress.Get()) {
    bar->fillAmount = k * UIInGame::GoalShare(_curPoint, _pointGoal);
  }
  // Reached once per count-up, as the test at the top returns from the next frame on.
  if (_t >= 1.0f) FinishCountUp();
}

void UIGameResult::FinishCountUp() {
  AudioManager::Stop("sfxCoinLoop");
  _count = _curPoint;
  ShowN0(_tcurPoint, _count);
  if (IsPlayerWin()) {
    if (engine::Animator* anim = _anim.Get()) anim->SetTrigger("PlayWin");
    AudioManager::Play("sfxCrowdYay");
    // Recorded before the buttons appear, because ButtonNext chooses its scene from progress that
    // the win has already moved on.
    RecordWin();
    // With 120 coins collected and a reward of 50 the labels read 170 and 340; PayDoubleCoins
    // later adds the missing 170.
    const float paid = _coinCollected + static_cast<float>(_goldReward);
    ShowN0(_tCoinBefore, paid);
    ShowN0(_tCoinAfter, 2.0f * paid);
    engine::SetShown(_buttonBackResult, true);
    engine::SetShown(_buttonNextResult, true);
    if (engine::Image* next = ImageButtonNext.Get()) next->sprite = spriteNext;
  } else {
    AudioManager::Play("sfxGameOver");
    AudioManager::Play("sfxCrowdAw");
    if (engine::Animator* anim = _anim.Get()) anim->SetTrigger("PlayLose");
    engine::SetShown(_buttonBackResult, true);
    engine::SetShown(_buttonNextResult, true);
    // The same button serves both outcomes; only its picture and label tell next from retry.
    if (engine::Image* next = ImageButtonNext.Get()) next->sprite = spriteRetry;
  }
}

void UIGameResult::RecordWin() {
  // Both FinishCountUp and OnDisable call this. Clearing the flag before any work makes the second
  // call return at once, so the reward, life and win count are given once.
  if (!_winPending) return;
  _winPending = false;
  StageManager* stage = StageManager::Instance;
  GameDataManager* data = GameDataManager::Instance;
  const int s = _stagePlayed;
  const int e = GameController::EpisodeSelectId;
  const bool eventStage =
      e == 2 || (GameController::Instance && GameController::Instance->_isEventStageSelected);
  // The stage's record: its stars (never fewer than before) and best score; the next stage of
  // the episode opens. Event stages keep records of their own.
  const StageDataClass* row = UIStageConfirm::RowOf(s);
  _starsEarned =
      row != nullptr ? StarsFor(_coinCollected, row->_star1, row->_star2, row->_star3) : 1;
  const bool lastOfEpisode = !eventStage && s >= EpisodeEnd();
  // Stages count from 1 and the list from 0: stage 7 is stored at index 6, and index 7 is the
  // stage it opens. Testing s >= 1 first keeps the subtraction from going below the list.
  if (data != nullptr && !eventStage && s >= 1 &&
      static_cast<std::size_t>(s) <= data->_stageSaveDataList.size()) {
    StageSaveData& record = data->_stageSaveDataList[static_cast<std::size_t>(s - 1)];
    record._isUnlocked = true;
    // A replay can only raise the record: 1 star now after 3 before leaves 3.
    record._starCount = std::max(record._starCount, _starsEarned);
    record._highScore = std::max(record._highScore, static_cast<double>(_coinCollected));
    data->SaveStageGameData(s - 1);
    if (!lastOfEpisode && static_cast<std::size_t>(s) < data->_stageSaveDataList.size()) {
      data->_stageSaveDataList[static_cast<std::size_t>(s)]._isUnlocked = true;
      data->SaveStageGameData(s);
    }
  }
  // An event stage keeps its own record and opens the next event stage; the story's stored
  // stage number is left alone.
  if (data != nullptr && eventStage && s >= 1 &&
      static_cast<std::size_t>(s) <= data->_stageEventSaveDataList.size()) {
    StageSaveData& record = data->_stageEventSaveDataList[static_cast<std::size_t>(s - 1)];
    record._isUnlocked = true;
    // The clamp also brings a stored count outside 0 to 3 back into range.
    record._starCount = std::clamp(std::max(record._starCount, _starsEarned), 0, 3);
    record._highScore = std::max(record._highScore, static_cast<double>(_coinCollected));
    data->SaveStageEventGameData(s - 1);
    if (static_cast<std::size_t>(s) < data->_stageEventSaveDataList.size()) {
      data->_stageEventSaveDataList[static_cast<std::size_t>(s)]._isUnlocked = true;
      data->SaveStageEventGameData(s);
    }
  }
  // Nothing steps past an episode's last stage.
  if (stage != nullptr && !lastOfEpisode && !eventStage) stage->AddStageProgress(1);
  // Only the stage's reward is added here; the collected coins serve just the stars and the best
  // score in this method.
  if (_goldReward > 0) GameDataManager::UpdateGold(static_cast<float>(_goldReward));
  // The last write of the win: it ends the stage's outcome.
  GameDataManager::UpdateWinCount();
  platform::LivesService::Instance().GiveOneLife();
  _outcomeRecorded = true;
}

// Does more than ask: when a rewarded ad is ready it also brings up the double-coin offer.
bool UIGameResult::CheckAds() {
  const AdMobController* ads = AdMobController::Instance;
  if (ads != nullptr && ads->isRewardedAdsReady()) {
    engine::SetShown(_doubleCoinReward, true);
    engine::Log::Info("Show Double Coin");
    return true;
  }
  engine::Log::Info("Cant Show Double Coin");
  return false;
}

void UIGameResult::ButtonNext() {
  // After a win with an ad ready, the first press stops at the offer. The next press finds
  // _showDoubleCoin at 1 and goes on; with no ad ready the first press goes on at once.
  if (CheckAds() && _showDoubleCoin < 1 && _curPoint >= _pointGoal) {
    _showDoubleCoin += 1;
    return;
  }
  stageCompleteCount += 1;
  AudioManager::Stop("sfxCoinLoop");
  AudioManager::Play("sfxButtonOK");
  // Every second pass through here brings an ad: the count goes to 1 without one, then to 2, which
  // resets it to 0. Draws 0 and 1 ask for an interstitial, 2 and 3 for the custom ad.
  if (stageCompleteCount > 1) {
    stageCompleteCount = 0;
    const int draw = engine::Random::RangeInclusive(0, 3);
    if (draw <= 1) {
      if (AdMobController* ads = AdMobController::Instance) ads->ShowInterstitial();
    } else {
      CustomEventController::TriggerCustomAds();
    }
  }
  if (_curPoint >= _pointGoal) {
    // The stored step at the count-up's end moved the number on already.
    const bool eventStage =
        GameController::EpisodeSelectId == 2 ||
        (GameController::Instance && GameController::Instance->_isEventStageSelected);
    if (eventStage) {
      ChangeScene(GAME_SCENE::STAGE_SELECTION);  // the event list, with the next stage open
    } else if (GameDataManager::TotalWins == 5 || GameDataManager::TotalWins == 15) {
      ChangeScene(GAME_SCENE::REVIEW);
    } else {
      ChangeScene(GAME_SCENE::STAGE_CONFIRM);
      ShowPromo();
    }
  } else {
    ChangeScene(GAME_SCENE::SHOP);
  }
}

void UIGameResult::BackButton() {
  if (engine::Animator* anim = _anim.Get()) anim->Play("UIResultAnimIdle");
  AudioManager::Play("sfxButtonBack");
  ChangeScene(GAME_SCENE::STAGE_SELECTION);
  // Leaving in the middle of the count-up skips FinishCountUp, which would otherwise stop this
  // loop.
  AudioManager::Stop("sfxCoinLoop");
}

void UIGameResult::ShowRewardedAds() {
  AdMobController* ads = AdMobController::Instance;
  // The ad may no longer be ready since the offer appeared; the offer is then withdrawn and
  // nothing is paid.
  if (ads == nullptr || !ads->isRewardedAdsReady()) {
    engine::SetShown(_doubleCoinReward, false);
    return;
  }
  AudioManager::Play("sfxButtonOK");
  // Set before the ad is shown; OnRewardedAdsFinish pays for this type only.
  ads->_rewardedAds = REWARDEDADS_TYPE::DOUBLE_COIN;
  // The callback can outlive the panel, so it holds a handle and tests it before use instead of
  // capturing this.
  const engine::Ref<UIGameResult> self(this);
  ads->ShowRewardedAds([self](bool result) {
    // Possibly on the ads' own thread: only the handle crosses over.
    platform::MainThreadDispatcher::Instance().RunOnMainThread([self, result] {
      if (UIGameResult* panel = self.Get()) panel->HandleShowRewardedVideoAdsResult(result);
    });
  });
}

void UIGameResult::BackFromDoubleADS() { engine::SetShown(_doubleCoinReward, false); }

void UIGameResult::HandleShowRewardedVideoAdsResult(bool result) {
  if (!result) return;
  const engine::Ref<UIGameResult> self(this);
  platform::MainThreadDispatcher::Instance().RunOnMainThread([self] {
    if (UIGameResult* panel = self.Get()) panel->GetRewards();
  });
}

void UIGameResult::OnRewardedAdsFinish(REWARDEDADS_TYPE type) {
  if (type == REWARDEDADS_TYPE::DOUBLE_COIN) GetRewards();
}

void UIGameResult::GetRewards() {
  // Marks the payment as owed before any waiting, so OnDisable can still make it if the panel
  // closes meanwhile. Reports arriving before the payment share this one flag.
  _doubleCoinDue = true;
  // A coroutine needs an active, enabled component to run on; otherwise the coins are paid
  // directly.
  if (gameObject().activeInHierarchy() && enabled()) {
    StartCoroutine(yieldGetRewards());
  } else {
    PayDoubleCoins();
  }
}

engine::Routine UIGameResult::yieldGetRewards() {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  PayDoubleCoins();
}

void UIGameResult::PayDoubleCoins() {
  // The coroutine and OnDisable can both get here for one ad; whichever comes first clears the
  // flag and pays.
  if (!_doubleCoinDue) return;
  _doubleCoinDue = false;
  engine::Log::Info("Rewarded Ads Finished");
  const float amount = _coinCollected + static_cast<float>(_goldReward);
  GameDataManager::UpdateGold(amount);
  if (UIPopUpReward* reward = UIPopUpReward::Instance) {
    // The value is set before the popup is opened, so it does not show an earlier amount.
    reward->SetRewardValue(CURRENCIES_TYPE::COIN, NumberFormat::N0(amount));
  }
  ChangePopUp(POPUP_DIALOG::POPUP_REWARDS);
  engine::SetShown(_doubleCoinReward, false);
}

void UIGameResult::BackToResultScreen() { ChangeScene(GAME_SCENE::STAGE_CONFIRM); }

void UIGameResult::ShowVideoAds() {
  AdMobController* ads = AdMobController::Instance;
  if (ads != nullptr && ads->isVideoAdsReady()) ads->ShowVideoAds(nullptr);
}

void UIGameResult::ShowPromo() {
  platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
  GameDataManager* data = GameDataManager::Instance;
  // Opens at 21 unlocked stages or more, and once only. When a condition fails the flag stays
  // untouched, so a later win can still bring the promo.
  if (prefs.GetInt(kPromoCounter, 0) != 0 || data == nullptr || data->GetStageUnlockCount() <= 20) {
    return;
  }
  prefs.SetInt(kPromoCounter, 1);
  prefs.Save();
  ChangePopUp(POPUP_DIALOG::PROMO_LIMITED_EDITION);
}

void StarAnimation::PlaySound() {
  // Ids 0 to 2 each have their own sound; any other id stays silent.
  switch (_starId) {
    case 0:
      AudioManager::Play("sfxResultStar1");
      break;
    case 1:
      AudioManager::Play("sfxResultStar2");
      break;
    case 2:
      AudioManager::Play("sfxResultStar3");
      break;
    default:
      break;
  }
}

void StarAnimation::OnAnimationEvent(std::string_view handlerName) {
  if (handlerName == "PlaySound") PlaySound();
}
