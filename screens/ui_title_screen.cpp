/*
 * Guards the Play button with _isPlay and runs the move from the title to the first episode. Locks
 * set by time are lifted by an invoke of ResetPlayButton; a press sets the flag itself, and
 * PerformPlay clears it once its wait and the episode choice are done.
 */
#include "screens/ui_title_screen.h"

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/yielders.h"
#include "engine/log.h"
#include "screens/ui_episode_selection.h"
#include "services/custom_event_controller.h"

void UITitleScreen::OnEnable() {
  EventManager::onChangeGameSceneEvent.Add<&UITitleScreen::OnChangeGameScene>(this);
}

void UITitleScreen::OnDisable() {
  EventManager::onChangeGameSceneEvent.Remove<&UITitleScreen::OnChangeGameScene>(this);
}

void UITitleScreen::Start() { LockFor(kStartLock); }

void UITitleScreen::OnChangeGameScene(GAME_SCENE gameScene) {
  if (gameScene == GAME_SCENE::TITLE_SCREEN) LockFor(kReturnLock);
}

// Each lock ends on its own invoke, so an earlier one can end a later lock early.
void UITitleScreen::LockFor(float seconds) {
  _isPlay = true;
  Invoke("ResetPlayButton", seconds, [this] { ResetPlayButton(); });
}

void UITitleScreen::ResetPlayButton() { _isPlay = false; }

void UITitleScreen::PlayGame() {
  if (_isPlay) return;
  // Set before the coroutine starts, so a second press during its wait returns at the check above.
  _isPlay = true;
  AudioManager::Play("sfxButtonOK");
  if (engine::Animator* anim = _anim.Get()) anim->SetTrigger("triggerPlay");
  StartCoroutine(PerformPlay());
}

engine::Routine UITitleScreen::PerformPlay() {
  co_await Yielders::Get(kPlayDelay);
  AudioManager::PlayMusic("mskMenuLoop");
  CustomEventController::TriggerCustomAds();
  if (UIEpisodeSelection* episodes = UIEpisodeSelection::Instance) {
    episodes->SelectEpisode(0);
  } else {
    engine::Log::Warning("UITitleScreen: no episode list to open the first episode with");
  }
  // Cleared in the branch without an episode list too, so the player can press again.
  _isPlay = false;
}
