#pragma once

#include "engine/component.h"

// On the sign-in button: signs the player in, and hides the button once that worked.
class Button_GPG : public engine::Component {
 public:
  // The button's handler. Already signed in, nothing happens and the button stays.
  void TryLogin();
};
