#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/font_set.h"
#include "app/sprite_catalog.h"

namespace app {

// Rendered texts kept as textures, keyed by what they show; a text is rendered again
// only when it changes. Alpha is applied when drawing, so fades re-render nothing.
class TextCache {
 public:
  struct Tex {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    std::uint64_t lastUsed = 0;
  };

  TextCache(SDL_Renderer* renderer, FontSet& fonts);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // align: -1 left, 0 centre, 1 right (of the lines within the block); wrapWidth 0 keeps
  // each line whole. Null for empty text or when no font is available.
  const Tex* Get(FontFace face, int px, std::string_view text, Rgba color, int wrapWidth,
                 int align);

  void EndFrame();
  std::size_t cachedCount() const { return _cache.size(); }
  static constexpr std::uint64_t kKeepFrames = 180;

 private:
  struct Key {
    FontFace face;
    int px;
    std::uint32_t rgb;
    int wrap;
    int align;
    std::string text;
  };
  struct KeyView {
    FontFace face;
    int px;
    std::uint32_t rgb;
    int wrap;
    int align;
    std::string_view text;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const;
    std::size_t operator()(const Key& k) const {
      return (*this)(KeyView{k.face, k.px, k.rgb, k.wrap, k.align, k.text});
    }
  };
  struct Equal {
    using is_transparent = void;
    static KeyView View(const Key& k) {
      return KeyView{k.face, k.px, k.rgb, k.wrap, k.align, k.text};
    }
    static const KeyView& View(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const KeyView x = View(a);
      const KeyView y = View(b);
      return x.face == y.face && x.px == y.px && x.rgb == y.rgb && x.wrap == y.wrap &&
             x.align == y.align && x.text == y.text;
    }
  };

  SDL_Renderer* _renderer;
  FontSet& _fonts;
  std::unordered_map<Key, Tex, Hash, Equal> _cache;
  std::uint64_t _frame = 1;
};

}  // namespace app
