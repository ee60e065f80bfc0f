#pragma once

#include "engine/component.h"

// The quit dialog over the title (game time stands still while it shows).
class UIExitScreen : public engine::Component {
 public:
  // The quit button.
  void ExitGame();
  // Ends the application through the quit plug-in.
  void Quit();
  // The cancel button: back to the title.
  void ResumeGame();
};
