// The autoplay player and the monthly events: every tenth stage it opens the medal menu
// from the stage selection, looks, turns a page when there is one, and goes back; after the
// first look, once, it opens the story.
#include "app/autoplay_player.h"
#include "core/game_controller.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace app {

namespace {

bool Showing(const engine::Ref<engine::GameObject>& ref) {
  const engine::GameObject* go = ref.Get();
  return go != nullptr && go->activeInHierarchy();
}

// Shown at its full size, not popping in any more.
bool Settled(const engine::Ref<engine::GameObject>& ref) {
  if (!Showing(ref)) return false;
  const engine::Vector3 scale = ref.Get()->transform().lossyScale();
  return scale.x > 0.95f && scale.y > 0.95f;
}

}  // namespace

bool AutoplayPlayer::PlanMonthlyEvents(Gesture& out, bool& waiting) {
  waiting = false;
  if (GameController::CurScene == GAME_SCENE::MEDAL_MENU && Showing(_screens.medalPanel)) {
    if (!_medalSeen) {
      _medalSeen = true;
      _medalLook = _medalLookSeconds;
      _medalPaged = false;
      ++_medalVisits;
    }
    if (_medalLook > 0.0f) {
      _medalLook -= _thinkSeconds;
      waiting = true;
      return false;
    }
    if (!_medalPaged && Showing(_screens.medalNext)) {
      _medalPaged = true;
      _medalLook = _medalLookSeconds;
      Tap(_screens.medalNext.Get(), out);
      return true;
    }
    if (!Showing(_screens.medalBack)) return false;
    Tap(_screens.medalBack.Get(), out);
    return true;
  }
  _medalSeen = false;
  if (GameController::CurPopupDialog != POPUP_DIALOG::NONE) return false;
  const bool medalsDue = _nextMedalVisit > 0 && _stagesStarted >= _nextMedalVisit;
  const bool storyDue = !_storyTold && _medalVisits > 0;
  // The next stage's confirm, when the medals or the story are due: back to the stage path.
  if (GameController::CurScene == GAME_SCENE::STAGE_CONFIRM && (medalsDue || storyDue)) {
    waiting = !Settled(_shop.confirmBackButton);
    if (waiting) return false;
    Tap(_shop.confirmBackButton.Get(), out);
    return true;
  }
  // From the stage path with nothing over it.
  if (GameController::CurScene != GAME_SCENE::STAGE_SELECTION) return false;
  if (medalsDue && Showing(_screens.questWidget)) {
    _nextMedalVisit += _medalMenuEvery;
    Tap(_screens.questWidget.Get(), out);
    return true;
  }
  // The story, once, after the first look at the medals.
  if (storyDue && Showing(_screens.storyButton)) {
    _storyTold = true;
    Tap(_screens.storyButton.Get(), out);
    return true;
  }
  return false;
}

}  // namespace app
