#include "core/misc_manager.h"

#include <cstdio>

#include "engine/time.h"

void MiscManager::Update() {
  if (!isFPS) return;
  ++frameCount;
  // Real frame time: the rate should still read true while the game is paused.
  dt += engine::Time::unscaledDeltaTime();
  const float window = 1.0f / updateRate;
  if (dt > window) {
    fps = static_cast<float>(frameCount) / dt;
    frameCount = 0;
    dt -= window;
    if (engine::Text* label = fpsLabel.Get()) {
      char text[48];
      std::snprintf(text, sizeof text, "FPS: %.2f", static_cast<double>(fps));
      label->text = text;
    }
  }
}
