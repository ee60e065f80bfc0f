// The stage rules: drawn from the difficulty counter after a win, replayed from the
// preference store after a loss; the counter and the stored stage number.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "platform/preference_store.h"
#include "stage/stage_manager.h"
#include "stage/stage_rules.h"

namespace {

// These names are the stored format. Renaming one makes existing values look missing: the mode
// then falls back to its default, for example, and a missing variety causes a new draw.
constexpr const char* kProgressKey = "Progress";
constexpr const char* kLastCompleteKey = "LastProgressStageComplete";
constexpr const char* kVarietyKey = "RandomVariety";
constexpr const char* kModeKey = "RandomModeVariety";
constexpr const char* kPenaltyKey = "RandomGamePenalty";
constexpr const char* kToppingKey = "RandomToppingUnlock";
constexpr const char* kDrinkKey = "RandomDrinkUnlock";
constexpr const char* kTimeKey = "RandomTime";
constexpr const char* kMaxGoalKey = "RandomMaxGoal";
constexpr const char* kServedGoalKey = "RandomMaxServedGoal";

platform::PreferenceStore& Prefs() { return platform::PreferenceStore::Instance(); }

// n distinct entries out of 7 set to 1 (a drawn entry already set is drawn again);
// `first` is set before the draw when >= 0. n is capped at 7 so the draw always ends.
void UnlockDistinct(std::array<int, StageManager::kUnlockCount>& list, int n, int first,
                    const char* what) {
  if (n > StageManager::kUnlockCount) n = StageManager::kUnlockCount;
  // The list must come in all zero. Entries set beforehand are not counted, so the loop could run
  // out of free ones and never end; startLoadGameVariety clears both lists first.
  int set = 0;
  if (first >= 0) {
    // The fixed entry counts towards n: n = 3 with first = 0 sets entry 0 and draws two more.
    list[static_cast<std::size_t>(first)] = 1;
    set = 1;
  }
  while (set < n) {
    const int index = engine::Random::Range(0, StageManager::kUnlockCount);
    if (list[static_cast<std::size_t>(index)] != 0) continue;  // drawn already: draw again
    list[static_cast<std::size_t>(index)] = 1;
    ++set;
    engine::Log::Info([&] {
      return std::string("Unlock ") + what + " id " + std::to_string(index) + " Unlock " +
             std::to_string(list[static_cast<std::size_t>(index)]);
    });
  }
}

// Refuses NaN and infinity as well as zero and negative amounts.
bool IsUsableAmount(float value) { return std::isfinite(value) && value > 0.0f; }

// A stored amount the difficulty's draw could have given: a whole number in its range.
bool IsDrawable(double value, int min, int max) {
  // With a range of 60 to 90, 75 passes while 75.5 and 120 fail. NaN fails too, since its
  // comparisons are false. A double holds every float and 32-bit int exactly, so widening the
  // argument changes no result.
  return value >= min && value <= max && value == std::floor(value);
}

}  // namespace

// Chooses between new rules and a replay. A store without the completion key counts as completed,
// so a first start draws; a stored value other than 1 replays the last rules.
void StageManager::startLoadGameVariety() {
  progress = Prefs().GetInt(kProgressKey, 1);
  progressStageComplete =
      !Prefs().HasKey(kLastCompleteKey) || Prefs().GetInt(kLastCompleteKey, 1) == 1;
  // Cleared before either path, because UnlockDistinct needs empty lists, also when a failed
  // replay falls back to a draw.
  _toppingUnlock.fill(0);
  _drinkUnlock.fill(0);
  if (progressStageComplete) {
    SetToppingVariety();
  } else {
    engine::Log::Info("Load stage terakhir");
    LoadRandomVariety();
  }
}

GAME_MODE_VARIETY StageManager::GetRandomGameMode() const {
  // Up to counter 3 the draw below offers just the two untimed modes; from 4 on it covers all
  // four. The cast relies on the modes being numbered 0 to 3.
  if (progress > 3) return static_cast<GAME_MODE_VARIETY>(engine::Random::Range(0, 4));
  return engine::Random::Range(0, 2) == 0 ? GAME_MODE_VARIETY::COIN_inf_TIME
                                          : GAME_MODE_VARIETY::SERVE_inf_TIME;
}

GAME_PENALTY StageManager::GetRandomGamePenalty() const {
  if (progress < 5) return GAME_PENALTY::NONE;
  // No penalty is drawn below counter 5. From there NONE can still come up, and the cast relies on
  // the penalties being numbered 0 to 2.
  return static_cast<GAME_PENALTY>(engine::Random::Range(0, 3));
}

void StageManager::SetToppingVariety() {
  std::optional<GAME_TOPPING_VARIETY> variety = StageRules::VarietyForProgress(progress);
  if (!variety) {
    engine::Log::Error("Invalid progress value. Resetting progress to 1.");
    // The correction must come before the mode and penalty draws, which both read the counter.
    // Counter 1 gives an untimed mode and no penalty.
    progress = 1;
    variety = GAME_TOPPING_VARIETY::EASY;
  }
  CurRandomVariety = *variety;
  CurRandomGameModeVariety = GetRandomGameMode();
  CurRandomGamePenalty = GetRandomGamePenalty();

  platform::PreferenceStore& prefs = Prefs();
  // Stored as names, so the parsers used by LoadRandomVariety must accept exactly what NameOf
  // writes.
  prefs.SetString(kVarietyKey, StageRules::NameOf(CurRandomVariety));
  prefs.SetString(kModeKey, StageRules::NameOf(CurRandomGameModeVariety));
  prefs.SetString(kPenaltyKey, StageRules::NameOf(CurRandomGamePenalty));
  engine::Log::Info([&] {
    return "stage progress " + std::to_string(progress) + "RandomVariety" +
           std::string(StageRules::NameOf(CurRandomVariety));
  });

  ApplyDifficulty();
  // Written back because the counter may have been corrected above.
  prefs.SetInt(kProgressKey, progress);

  // Must stay after ApplyDifficulty, which stores the finite drawn time. If infinity were stored
  // instead, IsUsableAmount would refuse it and the replay of an untimed stage would turn into a
  // new draw.
  if (!IsTimedMode()) _time = std::numeric_limits<float>::infinity();
}

void StageManager::ApplyDifficulty() {
  platform::PreferenceStore& prefs = Prefs();
  if (const StageRules::Difficulty* d = StageRules::DifficultyOf(CurRandomVariety)) {
    if (d->everything) {
      // This difficulty unlocks every topping and drink, so nothing is drawn.
      _toppingUnlock.fill(1);
      _drinkUnlock.fill(1);
    } else {
      const int toppings = engine::Random::RangeInclusive(d->toppingsMin, d->toppingsMax);
      // Topping 0 is unlocked in each such draw and counts towards the number; the drinks have no
      // fixed entry.
      UnlockDistinct(_toppingUnlock, toppings, 0, "topping");
      UnlockDistinct(_drinkUnlock, d->drinks, -1, "drink");
    }
    // Time and goals are drawn as whole numbers with both ends included, which is what IsDrawable
    // later expects of the stored values.
    _time = static_cast<float>(engine::Random::RangeInclusive(d->timeMin, d->timeMax));
    _maxGoal = static_cast<float>(engine::Random::RangeInclusive(d->coinGoalMin, d->coinGoalMax));
    _customerServedGoal = engine::Random::RangeInclusive(d->serveGoalMin, d->serveGoalMax);
  } else {
    engine::Log::Error("Unknown GAME_TOPPING_VARIETY");
  }
  // Together with the three names stored by SetToppingVariety, these five values are what a replay
  // reads back. A new rule needs a key here and a check in LoadRandomVariety.
  prefs.SetString(kToppingKey, StageRules::FormatUnlockList(_toppingUnlock));
  prefs.SetString(kDrinkKey, StageRules::FormatUnlockList(_drinkUnlock));
  prefs.SetFloat(kTimeKey, _time);
  prefs.SetFloat(kMaxGoalKey, _maxGoal);
  prefs.SetInt(kServedGoalKey, _customerServedGoal);
}

// Replays the stored rules after a loss. The checks run in turn and keep the first bad key for the
// log; a single bad value discards the whole set and new rules are drawn for the current counter.
void StageManager::LoadRandomVariety() {
  platform::PreferenceStore& prefs = Prefs();
  // Everything is read and checked before any field changes: stored rules are outside
  // input, and a half-read replay would mix two stages.
  std::string problem;
  std::optional<GAME_TOPPING_VARIETY> variety;
  if (prefs.HasKey(kVarietyKey)) {
    variety = StageRules::ParseVariety(prefs.GetString(kVarietyKey));
    if (!variety) problem = kVarietyKey;
  } else {
    // A missing variety is a problem in itself, unlike the other keys, which have defaults,
    // because the allowed time and goal ranges depend on it.
    problem = kVarietyKey;
  }

  const std::string modeText = prefs.GetString(kModeKey, "COIN_inf_TIME");
  const std::optional<GAME_MODE_VARIETY> mode = StageRules::ParseMode(modeText);
  if (problem.empty() && !mode) problem = kModeKey;

  const std::string penaltyText = prefs.GetString(kPenaltyKey, "NONE");
  const std::optional<GAME_PENALTY> penalty = StageRules::ParsePenalty(penaltyText);
  if (problem.empty() && !penalty) problem = kPenaltyKey;

  StageRules::UnlockList toppings{};
  StageRules::UnlockList drinks{};
  // A missing list stays all zero and is accepted, while one that cannot be parsed rejects the
  // replay. The drinks below follow the same rule.
  if (problem.empty() && prefs.HasKey(kToppingKey)) {
    const auto parsed = StageRules::ParseUnlockList(prefs.GetString(kToppingKey));
    if (parsed) {
      toppings = *parsed;
    } else {
      problem = kToppingKey;
    }
  }
  if (problem.empty() && prefs.HasKey(kDrinkKey)) {
    const auto parsed = StageRules::ParseUnlockList(prefs.GetString(kDrinkKey));
    if (parsed) {
      drinks = *parsed;
    } else {
      problem = kDrinkKey;
    }
  }

  // The default of 1 passes the usable-amount tests, and the range checks further down skip absent
  // keys, so a missing amount does not reject the replay.
  const float time = prefs.GetFloat(kTimeKey, 1.0f);
  const float maxGoal = prefs.GetFloat(kMaxGoalKey, 1.0f);
  const int servedGoal = prefs.GetInt(kServedGoalKey, 1);
  if (problem.empty() && !IsUsableAmount(time)) problem = kTimeKey;
  if (problem.empty() && !IsUsableAmount(maxGoal)) problem = kMaxGoalKey;
  if (problem.empty() && servedGoal <= 0) problem = kServedGoalKey;
  // Stored amounts the draw could never have given (a goal of 3e38, a time of 1e-30) would
  // make a stage that never ends or ends at once.
  if (const StageRules::Difficulty* d = variety ? StageRules::DifficultyOf(*variety) : nullptr) {
    if (problem.empty() && prefs.HasKey(kTimeKey) && !IsDrawable(time, d->timeMin, d->timeMax)) {
      problem = kTimeKey;
    }
    if (problem.empty() && prefs.HasKey(kMaxGoalKey) &&
        !IsDrawable(maxGoal, d->coinGoalMin, d->coinGoalMax)) {
      problem = kMaxGoalKey;
    }
    if (problem.empty() && prefs.HasKey(kServedGoalKey) &&
        !IsDrawable(servedGoal, d->serveGoalMin, d->serveGoalMax)) {
      problem = kServedGoalKey;
    }
  }

  if (!problem.empty()) {
    engine::Log::Error("Stored stage rules unreadable (" + problem + "); drawing new rules");
    // No rule field has changed yet and the unlock lists are still clear, so this draw starts
    // clean. It also overwrites the unreadable stored rules.
    SetToppingVariety();
    return;
  }

  // An empty problem means that variety, mode and penalty were all parsed, so reading the three
  // optionals here is valid.
  CurRandomVariety = *variety;
  engine::Log::Info([&] {
    return "Loaded random game topping variety: " +
           std::string(StageRules::NameOf(CurRandomVariety));
  });
  CurRandomGameModeVariety = *mode;
  engine::Log::Info([&] {
    return "Loaded random game topping variety: " +
           std::string(StageRules::NameOf(CurRandomGameModeVariety));
  });
  CurRandomGamePenalty = *penalty;
  engine::Log::Info([&] {
    return "Loaded random game Penalty: " + std::string(StageRules::NameOf(CurRandomGamePenalty));
  });
  _toppingUnlock = toppings;
  _drinkUnlock = drinks;
  _time = time;
  _maxGoal = maxGoal;
  _customerServedGoal = servedGoal;
  // The stored time is finite even for an untimed stage, so the limit is lifted here, after the
  // checks.
  if (!IsTimedMode()) _time = std::numeric_limits<float>::infinity();
}

// Decides what the next start does. A win advances the difficulty counter and lets new rules be
// drawn; a loss keeps the counter, and the stored rules are replayed. The stage number is separate
// and moves in AddStageProgress.
void StageManager::SelesaiSessionPermainan(bool stageComplete) {
  SetProgressStageComplete(stageComplete);
  if (stageComplete) {
    progress = StageRules::NextProgress(progress);
    Prefs().SetInt(kProgressKey, progress);
  } else {
    engine::Log::Info("Progress permainan gagal. Tidak menambahkan progress.");
  }
}

void StageManager::SetProgressStageComplete(bool stageComplete) {
  progressStageComplete = stageComplete;
  // startLoadGameVariety compares this value with 1, so the two must agree on the encoding.
  Prefs().SetInt(kLastCompleteKey, stageComplete ? 1 : 0);
}

void StageManager::AddStageProgress(int stageIncrement) {
  // Saturates: a stored number at the top of the range must not wrap to a negative stage.
  const long long next = static_cast<long long>(_curStage) + stageIncrement;
  // The sum is made in 64 bits and then clamped: 2147483647 plus 1 stays 2147483647.
  _curStage = static_cast<int>(std::clamp<long long>(next, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  engine::Log::Info(
      [&] { return "Stage progress added. Current stage: " + std::to_string(_curStage); });
  SaveGameProgress();
}

void StageManager::SaveGameProgress() {
  platform::PreferenceStore& prefs = Prefs();
  prefs.SetInt(stageKey, _curStage);
  // The rule keys above are set without a Save() of their own; the stage number is followed by one
  // at once.
  prefs.Save();
  engine::Log::Info(
      [&] { return "Game progress saved. Current stage: " + std::to_string(_curStage); });
}

void StageManager::LoadGameProgress() {
  platform::PreferenceStore& prefs = Prefs();
  if (!prefs.HasKey(stageKey)) {
    engine::Log::Info("No saved progress found. Starting from stage 1.");
    return;
  }
  const int stored = prefs.GetInt(stageKey, _curStage);
  // A number below 1 has no row in the stage table, as 0 would point to row -1. The current number
  // is kept and the stored one is left as it is.
  if (stored < 1) {
    engine::Log::Warning("Stored stage number " + std::to_string(stored) +
                         " is not a stage; keeping " + std::to_string(_curStage));
    return;
  }
  _curStage = stored;
  engine::Log::Info(
      [&] { return "Game progress loaded. Current stage: " + std::to_string(_curStage); });
}
