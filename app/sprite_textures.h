#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/sprite_catalog.h"

namespace app {

class FontSet;

// Sprite pictures as textures, each made at the exact pixel size it is drawn at: the
// software renderer copies a same-size texture several times faster than it scales
// one. Textures unused for a few seconds are dropped.
class SpriteTextures {
 public:
  struct Tex {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    bool opaque = false;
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

  // Call once per frame after drawing.
  void EndFrame();
  std::size_t cachedCount() const { return _cache.size(); }

  static constexpr int kMaxSide = 4096;
  static constexpr int kNewPerFrame = 16;  // resized copies made per frame at most
  static constexpr std::uint64_t kKeepFrames = 300;

 private:
  const Tex* Lookup(std::uint64_t key, int slot, int w, int h);
  SDL_Surface* Build(int slot, int w, int h, bool& opaque);

  SDL_Renderer* _renderer;
  FontSet& _fonts;
  const SpriteCatalog& _catalog;
  std::unordered_map<std::uint64_t, Tex> _cache;
  std::vector<std::uint64_t> _lastKey;  // per slot: the size made most recently
  std::vector<bool> _warned;            // per catalog entry: its emoji failed once
  std::vector<std::string> _missing;    // names drawn as boxes (slots after the catalog's)
  std::uint64_t _frame = 1;
  int _madeThisFrame = 0;
};

}  // namespace app
