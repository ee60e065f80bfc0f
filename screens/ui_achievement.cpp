/*
 * Lets the player save coins toward a goal in each of two episodes, with a ladder of smaller rungs
 * on the way. UpdateProgressBar is the general refresh: stored progress goes into the content's
 * row, and from there to the goal bar, the ladder and the deposit button. ButtonTabung books a
 * deposit at once, then leaves PerformUpdateMicroProgress to count it out on screen. While that
 * runs, _animating keeps other refreshes off the wallet and the ladder and blocks a second
 * deposit. A rewarded ad can add bonus coins by a separate path.
 */
#include "screens/ui_achievement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/audio_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/micro_achievement_data_class.h"
#include "core/number_format.h"
#include "core/view_localization_settings.h"
#include "core/yielders.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/time.h"
#include "platform/analytics.h"
#include "platform/main_thread_dispatcher.h"
#include "platform/preference_store.h"
#include "screens/ui_stage_select.h"
#include "services/ad_mob_controller.h"
#include "services/google_play_service_controller.h"
#include "services/play_cloud_data_manager.h"
#include "stage/stage_manager.h"

namespace {

// One key serves both episodes, so the first goal to be filled is the one reported.
constexpr const char* kFinishedKey = "umrahFinish";

// Into the label's own string, within the room it has.
void SetText(const engine::Ref<engine::Text>& label, std::string_view text) {
  if (engine::Text* t = label.Get()) t->text.assign(text);
}

void SetFill(const engine::Ref<engine::Image>& image, float fill) {
  // A non-finite fill, as from a broken division, shows as an empty bar.
  if (engine::Image* i = image.Get()) i->fillAmount = std::isfinite(fill) ? fill : 0.0f;
}

// The labels below are built within the strings they have: the savings bar redraws on
// every visit and on every step of a deposit's count.
void AppendN0(std::string& out, double value) {
  char text[NumberFormat::kMaxN0Length + 1];
  out.append(text, NumberFormat::N0(value, text, sizeof text));
}

void SetAmount(const engine::Ref<engine::Text>& label, double value) {
  engine::Text* t = label.Get();
  if (t == nullptr) return;
  t->text.clear();
  AppendN0(t->text, value);
}

// "a<between>b", both in N0.
void SetAmounts(const engine::Ref<engine::Text>& label, double a, std::string_view between,
                double b) {
  engine::Text* t = label.Get();
  if (t == nullptr) return;
  t->text.clear();
  AppendN0(t->text, a);
  t->text.append(between);
  AppendN0(t->text, b);
}

// "N2" (two decimals, digits grouped by three) and a percent sign.
void SetPercentage(const engine::Ref<engine::Text>& label, double value) {
  engine::Text* t = label.Get();
  if (t == nullptr) return;
  t->text.clear();
  if (!std::isfinite(value)) {
    AppendN0(t->text, value);
    t->text.push_back('%');
    return;
  }
  // Rounding to whole hundredths first lets a carry reach the whole part: 33.333 gives 3333 and
  // "33.33%", while 9.999 gives 1000 and "10.00%".
  const double cents = std::round(value * 100.0);
  const double whole = std::trunc(cents / 100.0);
  const int rest = std::clamp(static_cast<int>(std::fabs(cents - whole * 100.0)), 0, 99);
  // Between -1 and 0 the whole part is zero and no longer tells the sign, so the minus is written
  // here.
  if (whole == 0.0 && cents < 0.0) t->text.push_back('-');
  AppendN0(t->text, whole);
  const char decimals[] = {'.', static_cast<char>('0' + rest / 10),
                           static_cast<char>('0' + rest % 10), '%'};
  t->text.append(decimals, sizeof decimals);
}

// The nearest whole number, halves to even.
double RoundEven(double v) { return std::nearbyint(v); }

bool English() {
  const View_LocalizationSettings* settings = View_LocalizationSettings::Instance;
  return settings != nullptr && settings->_LanguageType == EnumLanguage::English;
}

AchievementDataClass* RowOf(int episode) {
  GameContentManager* content = GameContentManager::Instance;
  if (content == nullptr || episode < 0 ||
      static_cast<std::size_t>(episode) >= content->_achievementDataItems.size()) {
    return nullptr;
  }
  // The pointer goes into the content's own vector: writes through it are seen by the other users
  // of the row, and it holds only until that vector reallocates.
  return &content->_achievementDataItems[static_cast<std::size_t>(episode)];
}

const std::vector<MicroAchievementDataClass>* Ladder() {
  const GameContentManager* content = GameContentManager::Instance;
  return content != nullptr ? &content->_microAchievementDataItems : nullptr;
}

int Episode() { return GameController::EpisodeSelectId; }

}  // namespace

void UIAchievement::Awake() {
  Instance.Register(this);
  // The number labels' room ("a / b" with both in the billions), so the first visit and a
  // deposit's count write in place.
  constexpr std::size_t kAmountsRoom = 64;
  for (const engine::Ref<engine::Text>* label :
       {&_progressText, &_tProgressPercentage, &_tJumlahTabung, &_progressTextMicro, &_tRandomCoin,
        &_tSaving}) {
    if (engine::Text* t = label->Get()) t->text.reserve(kAmountsRoom);
  }
}

void UIAchievement::Start() {
  engine::SetShown(_bonusGo, false);
  for (const auto& ending : _ending) engine::SetShown(ending, false);
  engine::SetShown(_confirmTabung, false);
  // This comes after the panels are hidden and gives the deposit label and button a first state
  // before any refresh.
  UpdateSavingButton();
  // The rung labels take the room of the ladder's longest texts now, not step by step as
  // the rungs climb.
  if (const std::vector<MicroAchievementDataClass>* rows = Ladder()) {
    std::size_t name = 0;
    std::size_t description = 0;
    for (const MicroAchievementDataClass& row : *rows) {
      name = std::max(name, row._name.size());
      description = std::max(description, row._description.size());
    }
    for (const auto* label : {&_textMicroTitle, &_textMicroTitle2}) {
      if (engine::Text* t = label->Get()) t->text.reserve(name);
    }
    for (const auto* label : {&_tAchievementBuff, &_tAchievementBuff2}) {
      if (engine::Text* t = label->Get()) t->text.reserve(description);
    }
  }
}

float UIAchievement::SaneProgress(float stored) {
  // NaN, infinity and negative values from the store all read as no savings.
  return std::isfinite(stored) && stored > 0.0f ? stored : 0.0f;
}

float UIAchievement::GoalOf(int episode) {
  // The flags are static, so the warning comes once per episode for the whole run, not once per
  // screen.
  static bool warned[2] = {false, false};
  const AchievementDataClass* row = RowOf(episode);
  if (row != nullptr && std::isfinite(row->_goal) && row->_goal > 0.0f) return row->_goal;
  // Without the content at all there is nothing to tell: its manager says so itself.
  if (GameContentManager::Instance && episode >= 0 && episode < 2 && !warned[episode]) {
    warned[episode] = true;
    engine::Log::Warning("UIAchievement: episode " + std::to_string(episode) +
                         " has no usable savings goal; no savings for it");
  }
  // A result of 0 means there is no usable goal. Callers test for it before they divide or take a
  // deposit.
  return 0.0f;
}

UIAchievement::Rungs UIAchievement::FindRungs(const std::vector<MicroAchievementDataClass>& rows,
                                              int episode, float p) {
  Rungs found;
  if (episode < 0) return found;
  // The ladder is one flat list with kRungsPerEpisode rows for each episode in turn. A list that
  // ends early just gives fewer rungs, or none, which leaves target at -1.
  const std::size_t first = static_cast<std::size_t>(episode) * kRungsPerEpisode;
  const std::size_t end = std::min(rows.size(), first + kRungsPerEpisode);
  int last = -1;
  int beforeLast = -1;
  float previous = 0.0f;
  for (std::size_t i = first; i < end; ++i) {
    const float goal = rows[i]._goal;
    // Only goals that rise above the last accepted one count, so the distance between reached and
    // target is positive and can be divided by.
    if (!std::isfinite(goal) || goal <= previous) continue;
    // With goals 100, 300 and 600, p = 150 gives target 300 and reached 100. A goal met exactly
    // counts as reached, so p = 300 moves the target on to 600.
    if (goal > p) {
      found.target = static_cast<int>(i);
      found.reached = last;
      return found;
    }
    beforeLast = last;
    last = static_cast<int>(i);
    previous = goal;
  }
  // Past every rung: the last one stays the target.
  found.target = last;
  // With the last rung as target, the one before it is the reached one, so the ladder bar shows
  // the last stretch as full instead of an empty range.
  found.reached = beforeLast;
  return found;
}

float UIAchievement::GetMissionProgress(int episodeId) {
  GameDataManager* data = GameDataManager::Instance;
  AchievementDataClass* row = RowOf(episodeId);
  const float goal = GoalOf(episodeId);
  if (data == nullptr || row == nullptr || goal <= 0.0f) return 0.0f;
  // The row is refreshed from the store as a side effect, so later readers of _progress see the
  // same value. The returned share is not held to 1.
  row->_progress = SaneProgress(data->LoadAchievementProgress(episodeId));
  return row->_progress / goal;
}

void UIAchievement::ShowGoal(float p, float goal) {
  // Savings above the goal are shown as the goal: 120 of 100 reads as 100 and 100.00%. Without a
  // goal, text and bar both show zero.
  const float shown = goal > 0.0f ? std::min(p, goal) : 0.0f;
  const float share = goal > 0.0f ? shown / goal : 0.0f;
  SetAmounts(_progressText, shown, "/", goal);
  SetFill(_progressBar, share);
  SetPercentage(_tProgressPercentage, static_cast<double>(share) * 100.0);
}

void UIAchievement::UpdateProgressBar(bool checkEnding) {
  const int e = Episode();
  if (e < 0 || e > 1) return;  // the event episode saves nothing
  // The ladder, the deposit button and ButtonTabung all work on this episode, so it is set before
  // any of them is refreshed.
  _achievementTargetId = e;
  for (auto* list : {&_AchievementImages, &_SavingImages, &_AchievementTitle}) {
    // Everything in the list is hidden before the episode's own entry is shown. The index is not
    // checked, so each list needs an entry for both episodes.
    for (const auto& object : *list) engine::SetShown(object, false);
    engine::SetShown((*list)[static_cast<std::size_t>(e)], true);
  }
  // Mid-deposit the wallet is the animation's to show.
  if (!_animating) SetAmount(_tJumlahTabung, GameDataManager::GetTotalGoldCollected());

  GameDataManager* data = GameDataManager::Instance;
  AchievementDataClass* row = RowOf(e);
  const float goal = GoalOf(e);
  float p = 0.0f;
  if (row != nullptr && data != nullptr) {
    row->_progress = SaneProgress(data->LoadAchievementProgress(e));
    p = row->_progress;
    // Full stays full after a restart: the flag follows the store.
    row->_achieved = goal > 0.0f && p >= goal ? 1 : 0;
  }
  ShowGoal(p, goal);
  // Mid-deposit the ladder and the ending wait for the animation's own last refresh.
  if (!_animating) CheckTargetMicroAchievement();
  if (goal > 0.0f && p >= goal && !_animating) {
    // Without checkEnding a full goal is still reported, but no ending, fanfare or music stop
    // follows.
    if (checkEnding) {
      AudioManager::Play("sfxIngameStarAchieve");
      AudioManager::Play("sfxCrowdYay");
      AudioManager::StopMusic();
      engine::SetShown(_ending[static_cast<std::size_t>(e)], true);
    }
    ReportAchievementComplete();
    if (GooglePlayServiceController* games = GooglePlayServiceController::Instance) {
      games->CheckEnding();
    }
  }
  // The button compares the row's progress with the goal, so it is refreshed after the row has
  // been loaded.
  UpdateSavingButton();
}

void UIAchievement::ReportAchievementComplete() {
  platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
  if (prefs.GetInt(kFinishedKey, 0) != 0) return;
  platform::Analytics::Instance().CustomEvent(
      "AchievementCompleteUmrah", {{"Umrah", 1},
                                   {"TotalStageUnlock", UIStageSelect::totalStageUnlocked},
                                   {"TotalCoinCollect", GameDataManager::GetTotalGoldCollected()}});
  // Saving the flag is what keeps the event from being sent again in a later run.
  prefs.SetInt(kFinishedKey, 1);
  prefs.Save();
}

void UIAchievement::ShowRungs(float p, float& g0, float& g1) {
  // Both ends start at zero, so a caller without a ladder gets an empty range and can tell by g1 -
  // g0 being 0.
  g0 = 0.0f;
  g1 = 0.0f;
  const std::vector<MicroAchievementDataClass>* rows = Ladder();
  const Rungs rungs = rows != nullptr ? FindRungs(*rows, _achievementTargetId, p) : Rungs{};
  if (rungs.target < 0) {
    // No ladder for this episode: nothing to climb.
    SetText(_textMicroTitle, "");
    SetText(_textMicroTitle2, "");
    SetText(_tAchievementBuff, "");
    SetText(_tAchievementBuff2, "");
    // This is more than display: the tips buff is shared game state, and drawing the ladder is
    // what sets it here.
    GameDataManager::TotalTipsBuff = 0.0f;
    return;
  }
  _microtargetId = rungs.target;
  const MicroAchievementDataClass& target = (*rows)[static_cast<std::size_t>(rungs.target)];
  g1 = target._goal;
  if (rungs.reached >= 0) {
    const MicroAchievementDataClass& reached = (*rows)[static_cast<std::size_t>(rungs.reached)];
    g0 = reached._goal;
    SetText(_textMicroTitle, reached._name);
  } else {
    SetText(_textMicroTitle, "");
  }
  SetText(_textMicroTitle2, target._name);
  SetText(_tAchievementBuff, target._description);
  SetText(_tAchievementBuff2, target._description);
  // In English the rung names are blanked, while the descriptions stay.
  if (English()) {
    SetText(_textMicroTitle, "");
    SetText(_textMicroTitle2, "");
  }
  // The buff comes from the rung being climbed toward, not from the one already reached.
  GameDataManager::TotalTipsBuff = target._buff;
}

void UIAchievement::CheckTargetMicroAchievement() {
  const AchievementDataClass* row = RowOf(_achievementTargetId);
  const float p = row != nullptr ? row->_progress : 0.0f;
  float g0 = 0.0f;
  float g1 = 0.0f;
  ShowRungs(p, g0, g1);
  // The ladder bar measures from the reached rung, not from zero. With g0 = 100, g1 = 300 and p =
  // 150 it reads "50 / 200" and is a quarter full.
  const float a = std::max(p - g0, 0.0f);
  const float b = g1 - g0;
  if (b <= 0.0f) {
    SetText(_progressTextMicro, "0 / 0");
    SetFill(_progressBarMicro, 0.0f);
    return;
  }
  const float shown = std::min(a, b);
  SetAmounts(_progressTextMicro, shown, " / ", b);
  SetFill(_progressBarMicro, shown / b);
  // A full stretch sends no idle trigger, so the animator is left in the state it has.
  if (a < b) {
    if (engine::Animator* anim = _animAchieve.Get()) anim->SetTrigger("triggerIdle");
  }
}

void UIAchievement::OpenTabungConfirm() {
  engine::SetShown(_bonusGo, false);
  // The bonus is fixed when the panel opens, so the amount shown is the one paid after the ad.
  // Without a stage manager the earlier amount stays.
  if (StageManager* stage = StageManager::Instance) _randomRewards = stage->GetUpgradeWorth();
  SetAmount(_tRandomCoin, _randomRewards);
  const AdMobController* ads = AdMobController::Instance;
  engine::SetShown(_bonusGo, ads != nullptr && ads->CheckIsRewardedReady());
  engine::SetShown(_confirmTabung, true);
  UpdateSavingButton();
  AudioManager::Play("sfxButtonOK");
}

void UIAchievement::HideConfirmation() {
  engine::SetShown(_confirmTabung, false);
  // A goal already full brings up its ending here, as the panel closes.
  UpdateProgressBar(true);
  AudioManager::Play("sfxButtonBack");
  if (PlayCloudDataManager* cloud = PlayCloudDataManager::Instance) {
    cloud->SaveDataSaveDataFormat(true);
  }
}

void UIAchievement::ChangeMultiplier() {
  const char* label = nullptr;
  // The steps go 1, 10, 100, 1000, 0 and back to 1. Comparing floats with == works because each
  // value assigned here is a whole number a float holds exactly. Any other value matches no branch
  // and leaves step and label alone.
  if (_savingMultiply == 1.0f) {
    _savingMultiply = 10.0f;
    label = "10x";
  } else if (_savingMultiply == 10.0f) {
    _savingMultiply = 100.0f;
    label = "100x";
  } else if (_savingMultiply == 100.0f) {
    _savingMultiply = 1000.0f;
    label = "1000x";
  } else if (_savingMultiply == 1000.0f) {
    _savingMultiply = 0.0f;
    label = "MAX";
  } else if (_savingMultiply == 0.0f) {
    _savingMultiply = 1.0f;
    label = "1x";
  }
  if (label != nullptr) SetText(_textMultiplier, label);
  AudioManager::Play("sfxButtonOK");
  UpdateSavingButton();
}

void UIAchievement::UpdateSavingButton() {
  _savingValue = _savingMultiply * 1000.0f;
  // A multiplier of 0 is the MAX step and stands for the whole wallet, read afresh on each call.
  // The other steps are thousands of coins: 10x is 10000.
  if (_savingValue == 0.0f) _savingValue = GameDataManager::GetTotalGoldCollected();
  SetAmount(_tSaving, _savingValue);
  CheckButtonSaving();
}

void UIAchievement::CheckButtonSaving() {
  engine::Button* button = _bSaving.Get();
  if (button == nullptr) return;
  const float coins = GameDataManager::GetTotalGoldCollected();
  const AchievementDataClass* row = RowOf(_achievementTargetId);
  const float goal = GoalOf(_achievementTargetId);
  const bool open = goal > 0.0f && row != nullptr && row->_progress < goal;
  // The coins > 0 test matters at MAX with an empty wallet, where the step is 0 as well and coins
  // >= _savingValue would pass.
  button->interactable = !_animating && open && coins >= _savingValue && coins > 0.0f;
}

void UIAchievement::ButtonTabung() {
  const int e = _achievementTargetId;
  AchievementDataClass* row = RowOf(e);
  GameDataManager* data = GameDataManager::Instance;
  const float goal = GoalOf(e);
  const float coins = GameDataManager::GetTotalGoldCollected();
  // The conditions are tested again here, as the wallet or the row may have changed since the
  // button was last refreshed.
  if (_animating || row == nullptr || data == nullptr || goal <= 0.0f || row->_achieved > 0 ||
      coins < _savingValue) {
    return;
  }
  const float p = SaneProgress(data->LoadAchievementProgress(e));
  // With a step of 10000, a wallet of 25000 and 995000 saved of 1000000, left is 5000 and so is
  // the deposit.
  const float left = goal - p;
  // Never more than the step, the wallet or what the goal still lacks; nothing at all when
  // that is not a positive amount.
  const float amount = std::min({_savingValue, coins, left});
  // Written as a negated comparison so that a NaN amount also ends here.
  if (!(amount > 0.0f)) {
    UpdateProgressBar(false);
    return;
  }
  row->_progress = p;
  if (engine::Button* button = _bSaving.Get()) button->interactable = false;
  AudioManager::Play("sfxIngameCoinCollect");
  AudioManager::Play("sfxIngameCoinMove");
  // Set before the routine starts, so a refresh in between does not draw over the count or accept
  // another deposit.
  _animating = true;
  // The routine counts down from the wallet it reads at its start, so it has to begin before
  // UpdateGold below takes the coins. It gets both totals as arguments because the row changes
  // right after this.
  StartCoroutine(PerformUpdateMicroProgress(p, p + amount, amount));

  GameDataManager::UpdateGold(-amount);
  row->_progress += amount;
  // The call names only the episode, so the row's total is raised first. Coins and savings are
  // booked here and do not wait for the animation to finish.
  data->SaveAchievementProgress(e);
  // From here on ButtonTabung turns further deposits away.
  if (goal - row->_progress <= 0.0f) row->_achieved = 1;
  // The goal bar jumps to the new total at once; only the ladder and the wallet are counted step
  // by step.
  ShowGoal(row->_progress, goal);
  engine::Log::Info([&] { return "targetProgressLeft " + std::to_string(left); });
  engine::Log::Info([&] { return "jumlahYangDiTabung " + std::to_string(amount); });
  engine::Log::Info([&] { return "Progress " + std::to_string(row->_progress); });
  engine::Log::Info([&] { return "goal " + std::to_string(goal); });
  engine::Log::Info([&] { return "normal " + std::to_string(row->_progress / goal); });
}

engine::Routine UIAchievement::PerformUpdateMicroProgress(float before, float after, float moved) {
  float g0 = 0.0f;
  float g1 = 0.0f;
  ShowRungs(before, g0, g1);
  // Both totals are measured from the rung reached before the deposit. Going from 250 to 350 on
  // the stretch 100 to 300 runs from 150 toward 250 and stops at 200, which it meets halfway
  // through the count.
  const float microBefore = before - g0;
  const float microAfter = after - g0;
  const float goalMicro = g1 - g0;
  const float wallet = GameDataManager::GetTotalGoldCollected();
  // Without a ladder the stretch is 0; dividing by 1 instead keeps the fill finite.
  const float safeGoal = goalMicro > 0.0f ? goalMicro : 1.0f;
  AudioManager::Play("sfxCoinLoop");
  float t = 0.0f;
  while (t < 1.0f) {
    // The count takes about one second of engine time whatever the amount. The last step can
    // overshoot, so k is clamped and the loop ends on the exact final values.
    t += engine::Time::deltaTime();
    const float k = std::clamp(t, 0.0f, 1.0f);
    // Past the target rung the bar stays full until the refresh moves on to the next one.
    const float v = std::min(microBefore + (microAfter - microBefore) * k, goalMicro);
    SetAmounts(_progressTextMicro, RoundEven(v), " / ", goalMicro);
    SetFill(_progressBarMicro, std::min(v / safeGoal, 1.0f));
    SetAmount(_tJumlahTabung, RoundEven(wallet - moved * k));
    co_await Yielders::Get(0.01f);
  }
  // A deposit that ends exactly on the rung counts as reaching it.
  if (goalMicro > 0.0f && microAfter >= goalMicro) {
    if (engine::Animator* anim = _animAchieve.Get()) anim->SetTrigger("triggerAchieve");
    AudioManager::Play("sfxIngameStarAchieve");
    AudioManager::Play("sfxCrowdYay");
  }
  AudioManager::Stop("sfxCoinLoop");
  // The steps above showed rounded values; this writes the end value itself.
  SetAmounts(_progressTextMicro, std::min(microAfter, goalMicro), " / ", goalMicro);
  SetFill(_progressBarMicro, std::min(microAfter / safeGoal, 1.0f));
  co_await Yielders::Get(1.0f);
  // Cleared before the refresh, which would otherwise skip the wallet, the ladder and the ending.
  _animating = false;
  // The refresh shows the true wallet and the next rung; the ending, if the goal is full.
  UpdateProgressBar(true);
}

void UIAchievement::ButtonRequestVideoAds() {
  AdMobController* ads = AdMobController::Instance;
  if (ads == nullptr || !ads->isRewardedAdsReady()) {
    AudioManager::Play("sfxButtonBack");
    return;
  }
  AudioManager::Play("sfxButtonOK");
  // The reward type is set before the ad is shown, so it is in place when the ad reports back.
  ads->_rewardedAds = REWARDEDADS_TYPE::BONUS_COIN_TABUNG;
  // The ad can outlast this screen, so the callbacks hold a Ref and look it up again instead of
  // keeping this.
  const engine::Ref<UIAchievement> self(this);
  ads->ShowRewardedAds([self](bool result) {
    // The ad's callback may come on another thread, and the coins and widgets are handled on the
    // main one.
    platform::MainThreadDispatcher::Instance().RunOnMainThread([self, result] {
      if (UIAchievement* savings = self.Get()) savings->HandleShowRewardedVideoAdsResult(result);
    });
  });
}

void UIAchievement::HandleShowRewardedVideoAdsResult(bool result) {
  // An ad that gave no reward changes nothing, and the offer stays visible.
  if (!result) return;
  const engine::Ref<UIAchievement> self(this);
  platform::MainThreadDispatcher::Instance().RunOnMainThread([self] {
    UIAchievement* savings = self.Get();
    if (savings == nullptr) return;
    GameDataManager::UpdateGold(savings->_randomRewards);
    // Hiding the offer goes with the payment, and the button refresh follows because the larger
    // wallet may now cover the chosen step.
    engine::SetShown(savings->_bonusGo, false);
    savings->UpdateSavingButton();
    savings->StartCoroutine(savings->PlayCoinSounds());
  });
}

engine::Routine UIAchievement::PlayCoinSounds() {
  // The sounds wait two frames after the coins have been added.
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  AudioManager::Play("sfxIngameCoinCollect");
  AudioManager::Play("sfxIngameCoinMove");
}
