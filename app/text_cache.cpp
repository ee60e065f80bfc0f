/*
 * Turns text into textures on demand and drops those no longer drawn. Get looks a text up through
 * a view, without copying the string, and renders and stores it on a miss; EndFrame advances the
 * frame counter that dates each use. A returned pointer belongs to the cache and lasts until its
 * entry is swept.
 */
#include "app/text_cache.h"

#include <functional>

namespace app {

// Stored keys are hashed through this same function, so a view and its equal key land in the same
// bucket.
std::size_t TextCache::Hash::operator()(const KeyView& k) const {
  std::size_t h = std::hash<std::string_view>{}(k.text);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<std::size_t>(k.face));
  mix(static_cast<std::size_t>(k.px));
  mix(k.rgb);
  mix(static_cast<std::size_t>(k.wrap));
  mix(static_cast<std::size_t>(k.align + 1));
  return h;
}

TextCache::TextCache(SDL_Renderer* renderer, FontSet& fonts) : _renderer(renderer), _fonts(fonts) {}

TextCache::~TextCache() {
  // The renderer must still exist here, because destroying it frees its textures too.
  for (auto& [key, tex] : _cache) SDL_DestroyTexture(tex.texture);
}

const TextCache::Tex* TextCache::Get(FontFace face, int px, std::string_view text, Rgba color,
                                     int wrapWidth, int align) {
  if (text.empty() || px <= 0) return nullptr;
  const std::uint32_t rgb = (static_cast<std::uint32_t>(color.r) << 16) |
                            (static_cast<std::uint32_t>(color.g) << 8) | color.b;
  const KeyView view{face, px, rgb, wrapWidth, align, text};
  auto it = _cache.find(view);
  if (it != _cache.end()) {
    it->second.lastUsed = _frame;
    // A failed render is cached with a null texture, so it is not tried again on each call.
    return it->second.texture != nullptr ? &it->second : nullptr;
  }
  Tex tex;
  tex.lastUsed = _frame;
  SDL_Surface* s = _fonts.RenderBlock(face, px, text, SDL_Color{color.r, color.g, color.b, 255},
                                      wrapWidth, align);
  if (s != nullptr) {
    tex.texture = SDL_CreateTextureFromSurface(_renderer, s);
    tex.w = s->w;
    tex.h = s->h;
    SDL_FreeSurface(s);
    if (tex.texture != nullptr) SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
  }
  auto [pos, inserted] =
      _cache.emplace(Key{face, px, rgb, wrapWidth, align, std::string(text)}, tex);
  return pos->second.texture != nullptr ? &pos->second : nullptr;
}

void TextCache::EndFrame() {
  ++_frame;
  if (_frame % 64 != 0) return;
  for (auto it = _cache.begin(); it != _cache.end();) {
    // The sweep runs every 64 frames. An entry last used in frame 10 survives the sweep at 128 and
    // goes at 192, being 182 frames old.
    if (_frame - it->second.lastUsed > kKeepFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = _cache.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace app
