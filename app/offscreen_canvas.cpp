#include "app/offscreen_canvas.h"

#include <string>

#include "engine/log.h"

namespace app {

OffscreenCanvas::~OffscreenCanvas() {
  if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
  if (_window != nullptr) SDL_DestroyWindow(_window);
  if (_surface != nullptr) SDL_FreeSurface(_surface);
  if (_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool OffscreenCanvas::Open(int width, int height) {
  if (_renderer != nullptr) return true;
  // Asked for by name, over any SDL_VIDEODRIVER in the environment: never a real display.
  // The dummy driver first: the offscreen one loads EGL, which leaks at exit.
  for (const char* driver : {"dummy", "offscreen"}) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      _video = true;
      break;
    }
  }
  if (_video) {
    _window = SDL_CreateWindow("pulzen-stall", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (_window != nullptr) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (_renderer == nullptr) {
    // No usable driver: software rendering straight into memory.
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface != nullptr) _renderer = SDL_CreateSoftwareRenderer(_surface);
  }
  if (_renderer == nullptr) {
    engine::Log::Error(std::string("offscreen: no software renderer: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace app
