#include "screens/ui_in_game.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/number_format.h"
#include "engine/animator.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/time.h"
#include "engine/tween_animation.h"
#include "stage/stage_manager.h"
#include "stage/stage_rules.h"

namespace {

void SetSceneDirectly(GAME_SCENE scene) {
  if (GameController::Instance) GameController::Instance->_curScene = scene;
  GameController::CurScene = scene;
}

void ChangeScene(GAME_SCENE scene) {
  if (GameController* controller = GameController::Instance) {
    controller->ChangeScene(scene);
  } else {
    engine::Log::Warning("UIInGame: no screen state to change");
  }
}

void ChangePopUp(POPUP_DIALOG popup) {
  if (GameController* controller = GameController::Instance) {
    controller->ChangePopUpDialog(popup);
  } else {
    engine::Log::Warning("UIInGame: no screen state for a popup");
  }
}

// Writes into a label without reaching the heap once the label has room for the text.
// Not inlined: g++ 12 at -O3 misreads the inlined assign of a short text as an overlap.
[[gnu::noinline]] void Show(const engine::Ref<engine::Text>& label, const char* text,
                            std::size_t length) {
  if (engine::Text* t = label.Get()) t->text.assign(text, length);
}

void ShowN0(const engine::Ref<engine::Text>& label, double value) {
  char text[NumberFormat::kMaxN0Length + 1];
  Show(label, text, NumberFormat::N0(value, text, sizeof text));
}

// "Level " and the stage's number as the confirm showed it (within its episode).
void ShowLevel(const engine::Ref<engine::Text>& label, int stage) {
  char text[32];
  const int n = std::snprintf(text, sizeof text, "Level %d", stage);
  if (n > 0) Show(label, text, std::min(static_cast<std::size_t>(n), sizeof text - 1));
}

}  // namespace

std::size_t UIInGame::FormatTimer(float seconds, bool timed, char* out, std::size_t size) {
  if (size == 0) return 0;
  int written = 0;
  if (!timed) {
    written = std::snprintf(out, size, "-");
  } else {
    // A value that is not a number shows as no time left.
    const double v =
        std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), 0.0, 100000.0);
    // Whole seconds first, so 59.6 s reads 01:00 rather than 00:60.
    const auto whole = static_cast<long long>(std::round(v));
    written = std::snprintf(out, size, "%02lld:%02lld", whole / 60, whole % 60);
  }
  if (written < 0) return 0;
  return std::min(static_cast<std::size_t>(written), size - 1);
}

std::size_t UIInGame::FormatTimeLimit(float seconds, char* out, std::size_t size) {
  if (size == 0) return 0;
  const auto [end, ec] = std::to_chars(out, out + size - 1, seconds, std::chars_format::general);
  const std::size_t n = ec == std::errc() ? static_cast<std::size_t>(end - out) : 0;
  out[n] = '\0';
  return n;
}

float UIInGame::GoalShare(double value, double maxValue) {
  if (!(maxValue > 0.0)) return 1.0f;  // nothing to reach: reached
  const double share = value / maxValue;
  if (std::isnan(share)) return 0.0f;
  return static_cast<float>(std::clamp(share, 0.0, 1.0));
}

void UIInGame::Awake() { Instance.Register(this); }

void UIInGame::OnEnable() {
  EventManager::onGameStartEvent.Add<&UIInGame::OnGameStart>(this);
  EventManager::onUpdateUICoinEvent.Add<&UIInGame::OnUpdateUICoin>(this);
  EventManager::onUpdateUITimeEvent.Add<&UIInGame::OnUpdateUITime>(this);
  EventManager::onUpdateUIGoalEvent.Add<&UIInGame::OnUpdateUIGoal>(this);
  EventManager::onActivateStarGoalEvent.Add<&UIInGame::OnActivateStarGoal>(this);
}

void UIInGame::OnDisable() {
  EventManager::onGameStartEvent.Remove<&UIInGame::OnGameStart>(this);
  EventManager::onUpdateUICoinEvent.Remove<&UIInGame::OnUpdateUICoin>(this);
  EventManager::onUpdateUITimeEvent.Remove<&UIInGame::OnUpdateUITime>(this);
  EventManager::onUpdateUIGoalEvent.Remove<&UIInGame::OnUpdateUIGoal>(this);
  EventManager::onActivateStarGoalEvent.Remove<&UIInGame::OnActivateStarGoal>(this);
}

void UIInGame::OnGameStart() {
  const StageManager* stage = StageManager::Instance;
  if (stage == nullptr) {
    engine::Log::Warning("UIInGame: no stage manager; the HUD shows nothing new");
    return;
  }
  if (engine::Animator* card = _animTransition.Get()) {
    card->gameObject().SetActive(true);
    card->SetTrigger("SetIntro");
  }
  engine::GameObject* header = _headerFrameUI.Get();
  const engine::Transform* marker = _headerFramePosition.Get();
  if (header != nullptr && marker != nullptr) header->transform().SetPosition(marker->position());

  const int e = GameController::EpisodeSelectId;
  ShowLevel(_tStageTransition_GameMode, e == 2 ? stage->_curStage : stage->_curStage - 100 * e);

  char limit[32];
  if (StageRules::IsTimed(stage->CurRandomGameModeVariety)) {
    std::size_t n = FormatTimeLimit(stage->_time, limit, sizeof limit - 1);
    limit[n++] = 's';
    Show(_tStageTransition_TimeLimit, limit, n);
  } else {
    Show(_tStageTransition_TimeLimit, "-", 1);
  }

  for (const auto* icons : {&_topping, &_drinks}) {
    for (const engine::Ref<engine::GameObject>& icon : *icons) engine::SetShown(icon, false);
  }
  for (std::size_t i = 0; i < kIconCount; ++i) {
    const int topping = i < stage->_toppingUnlock.size() ? stage->_toppingUnlock[i] : 0;
    const int drink = i < stage->_drinkUnlock.size() ? stage->_drinkUnlock[i] : 0;
    if (topping > 0) {
      engine::SetShown(_topping[i], true);
      engine::Log::Info([&] {
        return "Unlock topping id " + std::to_string(i) + " Unlock " + std::to_string(topping);
      });
    }
    if (drink > 0) {
      engine::SetShown(_drinks[i], true);
      engine::Log::Info([&] {
        return "Unlock topping id " + std::to_string(i) + " Unlock " + std::to_string(drink);
      });
    }
  }

  ShowN0(_tGoal, stage->GetGoalValue());
  ShowN0(_tStageTransition_Goal, stage->GetGoalValue());
  _shownSeconds = -2;
}

void UIInGame::OnUpdateUITime(float value) {
  const StageManager* stage = StageManager::Instance;
  const bool timed = stage != nullptr && StageRules::IsTimed(stage->CurRandomGameModeVariety);
  // Most frames the shown second still holds: rounding (half away from zero) gives it back
  // for any value in [second - 0.5, second + 0.5), so that span is tested before rounding;
  // without a limit "-" stays. The rest is out of line, so these frames save no registers.
  if (!timed) {
    if (_shownSeconds == -1) return;
  } else if (_shownSeconds >= 1 && _shownSeconds < 100000) {
    const double v = static_cast<double>(value);
    const double shown = static_cast<double>(_shownSeconds);
    if (v >= shown - 0.5 && v < shown + 0.5) return;
  }
  ShowTime(value, timed);
}

void UIInGame::ShowTime(float value, bool timed) {
  // Rewritten only when the shown second changes: the label is refreshed every frame.
  const long long seconds =
      !timed ? -1
             : static_cast<long long>(std::round(
                   std::isnan(value) ? 0.0 : std::clamp(static_cast<double>(value), 0.0, 1e5)));
  if (seconds == _shownSeconds) return;
  _shownSeconds = seconds;
  char text[24];
  Show(_tTime, text, FormatTimer(value, timed, text, sizeof text));
}

void UIInGame::OnUpdateUIGoal(double value, double maxValue) {
  const float share = GoalShare(value, maxValue);
  if (engine::Image* bar = _goalProgress.Get()) bar->fillAmount = share;
  engine::Transform* cursor = CursorArrow.Get();
  const engine::Transform* left = minPos.Get();
  const engine::Transform* right = maxPos.Get();
  if (cursor == nullptr || left == nullptr || right == nullptr) return;
  const engine::Vector3 from = left->position();
  const engine::Vector3 to = right->position();
  cursor->SetPosition(
      engine::Vector3{from.x + share * (to.x - from.x), from.y, cursor->position().z});
}

void UIInGame::OnUpdateUICoin(double value) {
  (void)value;  // the shown value follows the goal kind: coins or customers
  const StageManager* stage = StageManager::Instance;
  ShowN0(_tGold, stage != nullptr ? stage->GetCurPointValue() : 0.0);
  if (engine::TweenAnimation* bounce = dgGoalIcon.Get()) bounce->DORestart();
}

void UIInGame::OnActivateStarGoal(int starId) {
  (void)starId;
  AudioManager::Play("sfxIngameStarAchieve");
}

void UIInGame::ButtonPause() {
  // Only a stage in play pauses: the HUD also shows under the result.
  if (GameController::CurScene != GAME_SCENE::INGAME) return;
  engine::Time::SetTimeScale(0.0f);
  AudioManager::Play("sfxButtonOK");
  SetSceneDirectly(GAME_SCENE::PAUSE);
  engine::SetShown(_gamePause, true);
}

void UIInGame::ButtonResume() {
  engine::Time::SetTimeScale(1.0f);
  AudioManager::Play("sfxButtonOK");
  SetSceneDirectly(GAME_SCENE::INGAME);
  engine::SetShown(_gamePause, false);
}

void UIInGame::ButtonHome() {
  engine::Time::SetTimeScale(1.0f);
  AudioManager::Play("sfxButtonOK");
  // Leaving for the stage selection ends the stage: what it collected is banked, and
  // nothing of it can end it later from the menus.
  if (StageManager* stage = StageManager::Instance) stage->ExitIngame();
  AudioManager::StopMusic();
  AudioManager::PlayMusic("mskMenuLoop");
  ChangePopUp(POPUP_DIALOG::NONE);
  ChangeScene(GAME_SCENE::STAGE_SELECTION);
}

void UIInGame::ButtonShowExitInGame() {
  AudioManager::Play("sfxButtonOK");
  ChangePopUp(POPUP_DIALOG::EXIT_INGAMESCENE);
}

void UIInGame::ButtonCancelExitInGame() {
  AudioManager::Play("sfxButtonBack");
  ChangePopUp(POPUP_DIALOG::HIDE);
}

void UIInGame::ButtonExit() {
  AudioManager::Play("sfxButtonBack");
  // Left from the pause panel: the game must not stay frozen for the next stage.
  engine::Time::SetTimeScale(1.0f);
  if (StageManager* stage = StageManager::Instance) {
    stage->ExitIngame();
  } else {
    engine::Log::Warning("UIInGame: no stage manager to leave the stage with");
  }
  ChangeScene(GAME_SCENE::STAGE_SELECTION);
}

void UIInGame::ButtonShowCredits() {
  AudioManager::Play("sfxButtonOK");
  ChangePopUp(POPUP_DIALOG::CREDITS);
}

void UIInGame::ButtonHideCredits() {
  AudioManager::Play("sfxButtonOK");
  ChangePopUp(POPUP_DIALOG::HIDE);
}

void UIInGame::SetupInGameSet(int gamesetId) {
  for (const auto* sets : {&_IngameSets, &_IngameFrameSets}) {
    for (const engine::Ref<engine::GameObject>& set : *sets) engine::SetShown(set, false);
  }
  for (const auto* sets : {&_IngameFrameSets, &_IngameSets}) {
    if (sets->empty()) continue;  // the scene has no looks per episode
    if (gamesetId < 0 || static_cast<std::size_t>(gamesetId) >= sets->size()) {
      engine::Log::Warning("UIInGame: no stall set " + std::to_string(gamesetId));
      continue;
    }
    engine::SetShown((*sets)[static_cast<std::size_t>(gamesetId)], true);
  }
}
