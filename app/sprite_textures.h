#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/sprite_catalog.h"

namespace app {

class FontSet;

// Sprite pictures as textures, made at the exact pixel size they are drawn at: the
// software renderer copies a same-size texture several times faster than it scales
// one. A sprite drawn at many sizes (a scale tween) gets its further sizes rounded up
// to a step instead, and the renderer scales the rest; a size that changes from frame to
// frame is drawn stretched from one already made. Textures unused for a few
// seconds are dropped, and the cache never holds more than kMaxCached.
class SpriteTextures {
 public:
  struct Tex {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    bool opaque = false;
    bool exact = false;  // made at the size asked for, not a rounded one
    std::uint64_t lastUsed = 0;
  };

  SpriteTextures(SDL_Renderer* renderer, FontSet& fonts, const SpriteCatalog& catalog);
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The picture of a catalog entry for a w x h pixel box. Emoji keep their shape and
  // come back smaller than the box on one side (centre them). Null when nothing draws.
  const Tex* Get(int entry, int w, int h);
  // A labelled box for a name the catalog lacks; logs one warning per name.
  const Tex* Missing(std::string_view name, int w, int h);
  // One opaque colour, w x h, without an alpha channel: a see-through panel (a dim, a tint)
  // is blended several times faster as this copy under an alpha mod than as a fill. Null
  // until the size has been asked for in two frames running (a size in motion stays a fill).
  const Tex* Flat(Rgba color, int w, int h);

  // Whether the last Get or Missing gave a stand-in, of another size than asked for, while
  // the size is in motion (a kept frame draws that picture again once it holds still).
  bool lastWasStandIn() const { return _standIn; }

  // Call once per frame after drawing.
  void EndFrame();
  std::size_t cachedCount() const { return _cache.size(); }

  static constexpr int kMaxSide = 4096;
  static constexpr int kNewPerFrame = 16;  // resized copies made per frame at most
  static constexpr std::uint64_t kKeepFrames = 300;
  static constexpr int kExactSizes = 4;  // exact sizes per sprite before sizes are rounded
  static constexpr int kSizeStep = 8;
  static constexpr std::size_t kMaxCached = 512;

 private:
  const Tex* Lookup(int slot, int w, int h);
  const Tex* Make(std::uint64_t key, int slot, int w, int h, bool exact);
  void Drop(std::unordered_map<std::uint64_t, Tex>::iterator it);
  SDL_Surface* Build(int slot, int w, int h, bool& opaque);

  SDL_Renderer* _renderer;
  FontSet& _fonts;
  const SpriteCatalog& _catalog;
  std::unordered_map<std::uint64_t, Tex> _cache;
  std::vector<std::uint64_t> _lastKey;  // per slot: the size made most recently
  std::vector<int> _exactCount;         // per slot: exact sizes in the cache
  // Per slot, the sizes asked for in this frame and in the one before: a size not asked
  // for last frame is a size in motion (a scale tween, a growing bar), which is drawn
  // stretched from a texture already made until it holds still for a frame.
  struct Recent {
    std::uint64_t frame = 0;
    std::array<std::uint32_t, 16> now{};
    std::array<std::uint32_t, 16> before{};
    int nowCount = 0;
    int beforeCount = 0;
  };
  std::vector<Recent> _recent;
  bool Settled(std::size_t index, int w, int h);
  // Flat colours asked for, by key, with the frame they were last asked in.
  std::unordered_map<std::uint64_t, std::uint64_t> _flatAsked;
  std::vector<bool> _warned;          // per catalog entry: its emoji failed once
  std::vector<std::string> _missing;  // names drawn as boxes (slots after the catalog's)
  std::uint64_t _frame = 1;
  int _madeThisFrame = 0;
  bool _standIn = false;
};

}  // namespace app
