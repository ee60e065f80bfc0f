#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/single_instance.h"

// The one door from the game to the audio toolkit. Every sound and music track is named by
// its id; the toolkit's table maps each id to its clip, category and volume.
// Categories: "MUSIC" for music; "GeneralSFX", "IngameSfx" and "VO" for effects.
class AudioManager : public engine::Component {
 public:
  // The one facade; set when it is created.
  static inline engine::SingleInstance<AudioManager> Instance;

  bool _musicON = true;
  bool _sfxON = true;

  static void Play(std::string_view name);
  static void Stop(std::string_view name);
  // The one music track, at volume 1, from its start.
  static void PlayMusic(std::string_view name);
  static void StopMusic();

  // Same as Play, for buttons wired in the scene.
  void PlaySfx(std::string_view name);

  void SetMusicOn();
  void SetMusicOff();
  // Flips the music switch; returns the new state.
  bool SetMusicOnOff();
  void SetSfxOn();
  void SetSfxOff();
  // Flips the effects switch; returns the new state.
  bool SetSfxOnOff();

 protected:
  void Awake() override;

 private:
  void ApplyMusicVolume();
  void ApplySfxVolume();
};
