/*
 * Switches music and effects through the audio manager, keeps the off marks of both control sets
 * in step and stores each switch. At start the stored values drive the audio; after that a button
 * press asks the manager to switch first, and its answer decides the mark and the value stored.
 * Without an audio manager a press changes and stores nothing.
 */
#include "screens/ui_settings.h"

#include <cstddef>

#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "engine/log.h"
#include "platform/preference_store.h"

namespace {

constexpr const char* kMusicKey = "MusicSetting";
constexpr const char* kSfxKey = "SFXSetting";

void Show(const engine::Ref<engine::GameObject>& mark, bool shown) {
  if (engine::GameObject* go = mark.Get()) go->SetActive(shown);
}

}  // namespace

void UISettings::ShowMusicOff(bool off) {
  Show(_musicOff, off);
  Show(_musicOff_menuSetting, off);
}

void UISettings::ShowSfxOff(bool off) {
  Show(_sfxOff, off);
  Show(_sfxOff_menuSetting, off);
}

// The marks are hidden before the audio check, so with no audio manager both controls read as on.
void UISettings::Start() {
  ShowMusicOff(false);
  ShowSfxOff(false);
  AudioManager* audio = AudioManager::Instance;
  if (audio == nullptr) {
    engine::Log::Warning("UISettings: no audio to switch");
    return;
  }
  const platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
  // A switch that was not stored yet reads as 1, so a first run has music and effects on.
  if (prefs.GetInt(kMusicKey, 1) == 1) {
    audio->SetMusicOn();
  } else {
    ShowMusicOff(true);
    audio->SetMusicOff();
  }
  if (prefs.GetInt(kSfxKey, 1) == 1) {
    audio->SetSfxOn();
  } else {
    ShowSfxOff(true);
    audio->SetSfxOff();
  }
}

void UISettings::MusicButton() {
  AudioManager* audio = AudioManager::Instance;
  if (audio == nullptr) {
    engine::Log::Warning("UISettings: no audio to switch");
    return;
  }
  platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
  // False means the music is now off, and the mark, the stored 0 and the stopped track follow from
  // that answer.
  if (!audio->SetMusicOnOff()) {
    AudioManager::Play("sfxButtonBack");
    ShowMusicOff(true);
    prefs.SetInt(kMusicKey, 0);
    AudioManager::StopMusic();
    prefs.Save();
    return;
  }
  AudioManager::Play("sfxButtonConfirm");
  ShowMusicOff(false);
  prefs.SetInt(kMusicKey, 1);
  prefs.Save();
  // Switching off stopped the track, so switching on has to start one, chosen by the current
  // screen. Screens not listed here start none.
  switch (GameController::CurScene) {
    case GAME_SCENE::INGAME:
    case GAME_SCENE::PAUSE:
      AudioManager::PlayMusic("mskIngameLoop");
      break;
    case GAME_SCENE::STAGE_SELECTION:
      AudioManager::PlayMusic("mskMenuLoop");
      break;
    default:
      break;
  }
}

void UISettings::SFXButton() {
  AudioManager* audio = AudioManager::Instance;
  if (audio == nullptr) {
    engine::Log::Warning("UISettings: no audio to switch");
    return;
  }
  platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
  if (!audio->SetSfxOnOff()) {
    AudioManager::Play("sfxButtonConfirm");
    ShowSfxOff(true);
    prefs.SetInt(kSfxKey, 0);
  } else {
    ShowSfxOff(false);
    prefs.SetInt(kSfxKey, 1);
  }
  prefs.Save();
}

void UISettings::ButtonLanguagePressed(int id) {
  if (id != 0 && id != 1) return;
  // With id 1, button 0 gets sprite 0 and button 1 gets sprite 1.
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string& sprite = buttonImageSprites[static_cast<int>(i) == id ? 1 : 0];
    if (engine::Image* image = buttonImage[i].Get()) image->sprite = sprite;
    if (engine::Image* image = buttonImage_menuSetting[i].Get()) image->sprite = sprite;
  }
  AudioManager::Play("sfxButtonConfirm");
}
