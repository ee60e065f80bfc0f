#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace test {

// What the renderer's target holds now, one ARGB word a pixel, row by row.
inline std::vector<Uint32> ReadFrame(SDL_Renderer* sdl) {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(sdl, &w, &h);
  std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
  return pixels;
}

}  // namespace test
