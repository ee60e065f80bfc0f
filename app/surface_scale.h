#pragma once

#include <SDL.h>

namespace app {

// A new ARGB8888 surface holding src resampled to w x h: area averaging where it
// shrinks (no shimmering emoji at small sizes), linear where it grows; colours are
// weighted by alpha so transparent edges keep no dark fringe. Null on failure.
SDL_Surface* ScaleSurface(SDL_Surface* src, int w, int h);

}  // namespace app
