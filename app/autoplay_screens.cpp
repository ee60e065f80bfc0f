// The autoplay player on the screens around play: what a person does to get back to the
// kitchen, one tap at a time.
#include "app/autoplay_player.h"
#include "core/game_controller.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/time.h"
#include "screens/ui_title_screen.h"
#include "stage/stage_manager.h"
#include "stage/stage_rules.h"

namespace app {

namespace {

bool Shown(const engine::Ref<engine::GameObject>& ref) {
  const engine::GameObject* go = ref.Get();
  return go != nullptr && go->activeInHierarchy();
}

// Shown at its full size: a popup that is still popping in is waited for, as a person
// would wait for the button to stop moving.
bool Settled(const engine::Ref<engine::GameObject>& ref) {
  if (!Shown(ref)) return false;
  const engine::Vector3 scale = ref.Get()->transform().lossyScale();
  return scale.x > 0.95f && scale.y > 0.95f;
}

}  // namespace

bool AutoplayPlayer::PopupShown() const {
  for (const ScreenTargets::Popup& popup : _screens.popups) {
    if (Shown(popup.panel)) return true;
  }
  return false;
}

bool AutoplayPlayer::PlanLeave(Gesture& out, bool& waiting) {
  const StageManager* stage = StageManager::Instance;
  const GAME_SCENE scene = GameController::CurScene;
  const bool popup = PopupShown();
  if (!_leaving && stage != nullptr && scene == GAME_SCENE::INGAME && !popup && !_idle &&
      _wrongMoveChance >= 1.0f && StageManager::GamePlayStart &&
      !StageRules::IsTimed(stage->CurRandomGameModeVariety) &&
      stage->CurRandomGamePenalty == GAME_PENALTY::NONE &&
      engine::Time::time() - _stageStartedAt > _giveUpSeconds) {
    // Never served right, this stage can't end: given up.
    _leaving = true;
  }
  if (scene == GAME_SCENE::INGAME && _leaving && !popup) {
    if (!Shown(_screens.pauseButton)) return false;
    Tap(_screens.pauseButton.Get(), out);
    return true;
  }
  if (scene != GAME_SCENE::PAUSE) {
    if (scene != GAME_SCENE::INGAME) _leaving = false;
    return false;
  }
  // Paused: on the way out, leave and confirm; else play on (a popup over the panel is
  // closed the way it offers first).
  if (!_leaving && popup) return false;
  const engine::Ref<engine::GameObject>& button =
      !_leaving ? _screens.pauseResume : (popup ? _screens.leaveConfirm : _screens.leaveButton);
  waiting = !Settled(button);
  if (waiting) return false;
  Tap(button.Get(), out);
  return true;
}

bool AutoplayPlayer::WalkScreens(Gesture& out, bool& waiting) {
  waiting = false;
  if (PlanLeave(out, waiting)) return true;
  if (waiting) return false;
  // An open popup is closed the way it offers (its close or OK button).
  for (const ScreenTargets::Popup& popup : _screens.popups) {
    if (!Shown(popup.panel)) continue;
    waiting = !Settled(popup.close);  // it is still popping in: in a moment
    if (waiting) return false;
    Tap(popup.close.Get(), out);
    return true;
  }
  // Never quit: the quit dialog is left by its way back.
  if (GameController::CurScene == GAME_SCENE::EXIT_GAMESCENE) {
    waiting = !Settled(_screens.resumeButton);
    if (waiting) return false;
    Tap(_screens.resumeButton.Get(), out);
    return true;
  }
  if (Shown(_screens.languagePanel)) {
    waiting = !Settled(_screens.languageOk);
    if (waiting) return false;
    Tap(_screens.languageOk.Get(), out);
    return true;
  }
  // Play, once the title has let go of it (it pulses then).
  const UITitleScreen* title = _screens.title.Get();
  if (GameController::CurScene == GAME_SCENE::TITLE_SCREEN && Shown(_screens.titlePanel) &&
      title != nullptr && !title->_isPlay && Shown(_screens.playButton)) {
    Tap(_screens.playButton.Get(), out);
    return true;
  }
  // The event stages' list stands in for the path.
  if (GameController::CurScene == GAME_SCENE::STAGE_SELECTION && !PopupShown() &&
      Shown(_episodes.eventList)) {
    return PlanEpisodes(out, waiting);
  }
  // The stage path: now and then the shop first; then the one button that can be pressed,
  // the current stage's.
  if (GameController::CurScene == GAME_SCENE::STAGE_SELECTION && !PopupShown() &&
      Shown(_screens.stagePath)) {
    if (PlanShop(out)) return true;
    if (PlanSavings(out, waiting) || waiting) return !waiting;
    if (PlanEpisodes(out, waiting) || waiting) return !waiting;
    const engine::Transform& path = _screens.stagePath->transform();
    for (int i = 0; i < path.childCount(); ++i) {
      engine::GameObject& child = path.GetChild(i)->gameObject();
      const auto* button = child.GetComponent<engine::Button>();
      if (child.destroyPending() || button == nullptr || !button->interactable) continue;
      Tap(&child, out);
      return true;
    }
    return false;
  }
  if (GameController::CurScene == GAME_SCENE::ACHIEVEMENT) return PlanSavings(out, waiting);
  if (GameController::CurScene == GAME_SCENE::EPISODE_SELECTION) return PlanEpisodes(out, waiting);
  if (GameController::CurScene == GAME_SCENE::STAGE_CONFIRM) {
    if (PlanSavings(out, waiting) || PlanEpisodes(out, waiting)) return true;
    waiting = !Settled(_screens.confirmStart);
    if (waiting) return false;
    Tap(_screens.confirmStart.Get(), out);
    return true;
  }
  // The result's Next shows once its count-up has ended.
  if (GameController::CurScene == GAME_SCENE::RESULT) {
    if (!Settled(_screens.resultNext)) return false;
    Tap(_screens.resultNext.Get(), out);
    return true;
  }
  if (GameController::CurScene == GAME_SCENE::REVIEW) {
    const engine::Ref<engine::GameObject>& button =
        _screens.review[static_cast<std::size_t>(_reviewVisits) % _screens.review.size()];
    waiting = !Settled(button);
    if (waiting) return false;
    Tap(button.Get(), out);
    ++_reviewVisits;
    return true;
  }
  return false;
}

}  // namespace app
