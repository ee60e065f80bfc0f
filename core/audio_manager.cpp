/*
 * Hands sound and music calls to the audio toolkit and keeps one switch for music and one for
 * effects. Each setter changes its flag first and then applies it, since the volume is worked out
 * from the flag. Off means volume 0 for the categories concerned: Play and PlayMusic do not look
 * at the switches and still reach the toolkit.
 */
#include "core/audio_manager.h"

#include "platform/audio_toolkit.h"

namespace {
constexpr std::string_view kMusicCategory = "MUSIC";
// The effects switch reaches only the categories listed here, so a new effects category has to be
// added to follow it.
constexpr std::string_view kSfxCategories[] = {"GeneralSFX", "IngameSfx", "VO"};

platform::AudioToolkit& Toolkit() { return platform::AudioToolkit::Instance(); }
}  // namespace

void AudioManager::Awake() { Instance.Register(this); }

void AudioManager::Play(std::string_view name) { Toolkit().Play(name); }

void AudioManager::Stop(std::string_view name) { Toolkit().Stop(name); }

void AudioManager::PlayMusic(std::string_view name) { Toolkit().PlayMusic(name); }

void AudioManager::StopMusic() { Toolkit().StopMusic(); }

void AudioManager::PlaySfx(std::string_view name) { Play(name); }

void AudioManager::SetMusicOn() {
  _musicON = true;
  ApplyMusicVolume();
}

void AudioManager::SetMusicOff() {
  _musicON = false;
  ApplyMusicVolume();
}

bool AudioManager::SetMusicOnOff() {
  _musicON = !_musicON;
  ApplyMusicVolume();
  return _musicON;
}

void AudioManager::SetSfxOn() {
  _sfxON = true;
  ApplySfxVolume();
}

void AudioManager::SetSfxOff() {
  _sfxON = false;
  ApplySfxVolume();
}

bool AudioManager::SetSfxOnOff() {
  _sfxON = !_sfxON;
  ApplySfxVolume();
  return _sfxON;
}

void AudioManager::ApplyMusicVolume() {
  Toolkit().SetCategoryVolume(kMusicCategory, _musicON ? 1.0f : 0.0f);
}

void AudioManager::ApplySfxVolume() {
  for (std::string_view category : kSfxCategories) {
    Toolkit().SetCategoryVolume(category, _sfxON ? 1.0f : 0.0f);
  }
}
