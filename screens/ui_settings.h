#pragma once

#include <array>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/ref.h"

// The sound settings and the language buttons' highlight. The controls exist twice (the
// settings popup and the language screen); every change shows on both sets. The two
// switches are stored: "MusicSetting" and "SFXSetting", 1 on, anything else off.
class UISettings : public engine::Component {
 public:
  // Language buttons of each set, index = EnumLanguage.
  std::array<engine::Ref<engine::Image>, 2> buttonImage;
  std::array<engine::Ref<engine::Image>, 2> buttonImage_menuSetting;
  // [0] a language not chosen, [1] the chosen one.
  std::array<std::string, 2> buttonImageSprites;
  engine::Ref<engine::GameObject> _musicOff;
  engine::Ref<engine::GameObject> _sfxOff;
  engine::Ref<engine::GameObject> _musicOff_menuSetting;
  engine::Ref<engine::GameObject> _sfxOff_menuSetting;

  void MusicButton();
  void SFXButton();
  // Highlights language `id` (0 or 1) on both sets; any other id changes nothing.
  void ButtonLanguagePressed(int id);

 protected:
  void Start() override;

 private:
  void ShowMusicOff(bool off);
  void ShowSfxOff(bool off);
};
