#pragma once

#include <SDL.h>

namespace app {

// A 1280x720 software render target without a display: a hidden window of SDL's
// dummy (or offscreen) video driver, or, when neither starts, a plain surface.
// For screenshots, tests and benchmarks.
class OffscreenCanvas {
 public:
  OffscreenCanvas() = default;
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  // False (with an error line) when no software renderer could be made.
  bool Open(int width = 1280, int height = 720);
  SDL_Renderer* renderer() const { return _renderer; }

 private:
  SDL_Window* _window = nullptr;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  bool _video = false;
};

}  // namespace app
