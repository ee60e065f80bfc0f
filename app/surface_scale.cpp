/*
 * Resamples an image in two passes, rows then columns, over premultiplied float pixels. Weights
 * builds a table of which inputs feed each output, and both passes use it, so one routine covers
 * shrinking and growing on either axis. The result is divided by alpha again and packed into a new
 * surface, which the caller owns; the source surface is left as it was.
 */
#include "app/surface_scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {

namespace {

// One input sample and its share of an output sample. The shares of one output add up to 1, apart
// from rounding.
struct Tap {
  int index;
  float weight;
};

// For each output sample, the input samples it reads and their weights.
void Weights(int srcN, int dstN, std::vector<int>& start, std::vector<Tap>& taps) {
  // The taps of output i run from start[i] up to, but not including, start[i + 1]. The extra last
  // entry closes the final range.
  start.assign(static_cast<std::size_t>(dstN) + 1, 0);
  taps.clear();
  const double s = static_cast<double>(srcN) / dstN;
  for (int i = 0; i < dstN; ++i) {
    start[static_cast<std::size_t>(i)] = static_cast<int>(taps.size());
    if (s > 1.0) {
      // Output i covers the inputs from a to b, each weighted by its overlap. Going from 5 to 2, s
      // is 2.5 and output 0 covers 0 to 2.5, so inputs 0, 1 and 2 weigh 0.4, 0.4 and 0.2.
      const double a = i * s;
      const double b = (i + 1) * s;
      for (int j = static_cast<int>(std::floor(a)); j < static_cast<int>(std::ceil(b)); ++j) {
        const double w = std::min<double>(b, j + 1) - std::max<double>(a, j);
        // Rounding in b can reach one sample past the end; the j < srcN test keeps it out.
        if (w > 0.0 && j < srcN) taps.push_back({j, static_cast<float>(w / s)});
      }
    } else {
      // Lines up sample centres. Going from 2 to 4, output 1 has c = 0.25 and takes 0.75 of input
      // 0 and 0.25 of input 1. Output 0 has c = -0.25, and the clamps make both its taps read
      // input 0.
      const double c = (i + 0.5) * s - 0.5;
      const int j0 = static_cast<int>(std::floor(c));
      const float f = static_cast<float>(c - j0);
      taps.push_back({std::clamp(j0, 0, srcN - 1), 1.0f - f});
      taps.push_back({std::clamp(j0 + 1, 0, srcN - 1), f});
    }
  }
  start[static_cast<std::size_t>(dstN)] = static_cast<int>(taps.size());
}

}  // namespace

SDL_Surface* ScaleSurface(SDL_Surface* src, int w, int h) {
  if (src == nullptr || w <= 0 || h <= 0) return nullptr;
  // A single known format lets the shifts below be fixed.
  SDL_Surface* in = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (in == nullptr) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out == nullptr) {
    SDL_FreeSurface(in);
    return nullptr;
  }
  const int sw = in->w;
  const int sh = in->h;
  // Premultiplied floats, four per pixel.
  std::vector<float> pm(static_cast<std::size_t>(sw) * sh * 4);
  SDL_LockSurface(in);
  for (int y = 0; y < sh; ++y) {
    // Rows are stepped by pitch, since a row may be padded beyond its pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(in->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * in->pitch);
    for (int x = 0; x < sw; ++x) {
      const Uint32 p = row[x];
      const float a = static_cast<float>((p >> 24) & 0xffu) / 255.0f;
      float* o = &pm[(static_cast<std::size_t>(y) * sw + x) * 4];
      // Alpha comes first, from 0 to 1; the colours keep their 0 to 255 scale times alpha.
      o[0] = a;
      o[1] = static_cast<float>((p >> 16) & 0xffu) * a;
      o[2] = static_cast<float>((p >> 8) & 0xffu) * a;
      o[3] = static_cast<float>(p & 0xffu) * a;
    }
  }
  SDL_UnlockSurface(in);
  SDL_FreeSurface(in);

  std::vector<int> start;
  std::vector<Tap> taps;
  // Rows first: sw -> w.
  Weights(sw, w, start, taps);
  // Already w wide but still sh high. It starts at zero because the taps are summed into it.
  std::vector<float> mid(static_cast<std::size_t>(w) * sh * 4, 0.0f);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < w; ++x) {
      float* o = &mid[(static_cast<std::size_t>(y) * w + x) * 4];
      for (int k = start[static_cast<std::size_t>(x)]; k < start[static_cast<std::size_t>(x) + 1];
           ++k) {
        const Tap& t = taps[static_cast<std::size_t>(k)];
        const float* s = &pm[(static_cast<std::size_t>(y) * sw + t.index) * 4];
        for (int c = 0; c < 4; ++c) o[c] += s[c] * t.weight;
      }
    }
  }
  // Then columns: sh -> h.
  Weights(sh, h, start, taps);
  SDL_LockSurface(out);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * out->pitch);
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int k = start[static_cast<std::size_t>(y)]; k < start[static_cast<std::size_t>(y) + 1];
           ++k) {
        const Tap& t = taps[static_cast<std::size_t>(k)];
        const float* s = &mid[(static_cast<std::size_t>(t.index) * w + x) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += s[c] * t.weight;
      }
      const float a = std::clamp(acc[0], 0.0f, 1.0f);
      Uint32 r = 0, g = 0, b = 0;
      // Dividing by alpha undoes the premultiplication. A fully transparent pixel keeps colour 0,
      // which avoids dividing by zero.
      if (a > 0.0f) {
        r = static_cast<Uint32>(std::clamp(acc[1] / a, 0.0f, 255.0f) + 0.5f);
        g = static_cast<Uint32>(std::clamp(acc[2] / a, 0.0f, 255.0f) + 0.5f);
        b = static_cast<Uint32>(std::clamp(acc[3] / a, 0.0f, 255.0f) + 0.5f);
        r = std::min<Uint32>(r, 255u);
        g = std::min<Uint32>(g, 255u);
        b = std::min<Uint32>(b, 255u);
      }
      const Uint32 ai = static_cast<Uint32>(a * 255.0f + 0.5f);
      row[x] = (ai << 24) | (r << 16) | (g << 8) | b;
    }
  }
  SDL_UnlockSurface(out);
  return out;
}

}  // namespace app
