#pragma once

#include "engine/component.h"

// A back-key handler that quits the application through the quit plug-in, whatever screen
// is shown. The game answers the back key through its back-key table; this one acts only
// where the scene carries it.
class BackButtonQuit : public engine::Component {
 public:
  void Quit();

 protected:
  void Update() override;
};
