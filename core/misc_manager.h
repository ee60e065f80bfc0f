#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/text.h"

// Frame-rate label for testing builds: refreshed updateRate times a second while isFPS.
class MiscManager : public engine::Component {
 public:
  int frameCount = 0;
  float dt = 0.0f;
  float fps = 0.0f;
  float updateRate = 4.0f;
  engine::Ref<engine::Text> fpsLabel;
  bool isFPS = false;

 protected:
  void Update() override;
};
