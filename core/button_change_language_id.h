#pragma once

#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/ref.h"

// On a language button: logs the button's language id on each click while enabled.
class Button_ChangeLanguageID : public engine::Component {
 public:
  engine::Ref<engine::Button> thisButton;  // the button on the same object when not set
  std::string languageID;

 protected:
  void Awake() override;
};
