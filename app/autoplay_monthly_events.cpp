// The autoplay player and the monthly events: every tenth stage it opens the medal menu
// from the stage selection, looks, turns a page when there is one, and goes back; after the
// first look, once, it opens the story.
#include "app/autoplay_player.h"
#include "core/game_controller.h"
#include "engine/game_object.h"

namespace app {

namespace {

bool Showing(const engine::Ref<engine::GameObject>& ref) {
  const engine::GameObject* go = ref.Get();
  return go != nullptr && go->activeInHierarchy();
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
  // From the stage path with nothing over it.
  if (GameController::CurScene != GAME_SCENE::STAGE_SELECTION ||
      GameController::CurPopupDialog != POPUP_DIALOG::NONE) {
    return false;
  }
  if (_nextMedalVisit > 0 && _stagesStarted >= _nextMedalVisit && Showing(_screens.questWidget)) {
    _nextMedalVisit += _medalMenuEvery;
    Tap(_screens.questWidget.Get(), out);
    return true;
  }
  // The story, once, after the first look at the medals.
  if (!_storyTold && _medalVisits > 0 && Showing(_screens.storyButton)) {
    _storyTold = true;
    Tap(_screens.storyButton.Get(), out);
    return true;
  }
  return false;
}

}  // namespace app
