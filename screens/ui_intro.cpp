/*
 * Runs a story panel: showing it switches to the story music, hiding it returns to the menu loop,
 * and the end handlers, reached from animation events, ask GameController for the stage selection.
 */
#include "screens/ui_intro.h"

#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "engine/log.h"

namespace {

void ToStageSelection() {
  if (GameController* controller = GameController::Instance) {
    controller->ChangeScene(GAME_SCENE::STAGE_SELECTION);
  } else {
    engine::Log::Warning("UIIntro: no screen state to leave the story with");
  }
}

}  // namespace

void UIIntro::Awake() {
  if (engine::GameObject* skip = _skipButton.Get()) skip->SetActive(true);
}

void UIIntro::OnEnable() {
  AudioManager::StopMusic();
  AudioManager::PlayMusic("msxStoryMusic");
}

void UIIntro::OnDisable() {
  AudioManager::StopMusic();
  AudioManager::PlayMusic("mskMenuLoop");
}

// The names must match the animation's event names exactly; an unknown one is ignored, so the
// story would not end by itself.
void UIIntro::OnAnimationEvent(std::string_view handlerName) {
  if (handlerName == "EndIntroAnimation") {
    EndIntroAnimation();
  } else if (handlerName == "EndEndingAnimation") {
    EndEndingAnimation();
  } else if (handlerName == "EndIntroEpisode2Animation") {
    EndIntroEpisode2Animation();
  }
}

void UIIntro::EndIntroAnimation() {
  AudioManager::Play("sfxButtonOK");
  ToStageSelection();
}

void UIIntro::EndEndingAnimation() {
  AudioManager::Play("sfxButtonOK");
  AudioManager::StopMusic();
  AudioManager::PlayMusic("mskMenuLoop");
  ToStageSelection();
  gameObject().SetActive(false);
}

// Hides its own object after asking for the new screen, because UIMenu's screen change leaves
// _intro_Episode_2 out of the panels it clears. Hiding comes last, and is done even without a
// controller.
void UIIntro::EndIntroEpisode2Animation() {
  AudioManager::Play("sfxButtonOK");
  AudioManager::StopMusic();
  AudioManager::PlayMusic("mskMenuLoop");
  ToStageSelection();
  gameObject().SetActive(false);
}
