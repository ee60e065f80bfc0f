#include "app/sprite_textures.h"

#include <algorithm>
#include <cmath>

#include "app/font_set.h"
#include "app/surface_scale.h"
#include "engine/log.h"

namespace app {

namespace {

constexpr Rgba kMissingColor{236, 72, 153, 255};

// Slot in the high 32 bits, width in the next 16, height in the low 16: slot 2 at 64 x 32 is
// 0x0000000200400020. Sides are at most kMaxSide, so they fit, and as they are at least 1 no key
// is 0, which leaves 0 free to mean "none" in _lastKey. Drop gets the slot back by shifting.
std::uint64_t Key(int slot, int w, int h) {
  return (static_cast<std::uint64_t>(slot) << 32) | (static_cast<std::uint64_t>(w) << 16) |
         static_cast<std::uint64_t>(h);
}

Uint32 Pack(float r, float g, float b, float a) {
  // The clamp is needed because the shade can lift a channel above 255; adding 0.5 makes the cast
  // round to nearest.
  auto c = [](float v) { return static_cast<Uint32>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
  return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

// Anti-aliased shape with a faint top-to-bottom shade, so flat colours read as objects.
SDL_Surface* RasterShape(SpriteShape shape, int w, int h, Rgba color, bool border,
                         float corner = 0.45f) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return nullptr;
  SDL_LockSurface(s);
  const float hw = w * 0.5f;
  const float hh = h * 0.5f;
  // Corner radius in pixels: a 40 x 20 box with corner 0.45 gets min(20, 10) * 0.45 = 4.5.
  const float radius = shape == SpriteShape::RoundRect ? std::min(hw, hh) * corner : 0.0f;
  const float edge = border ? std::max(1.5f, std::min(w, h) * 0.05f) : 0.0f;
  const bool shaded = shape != SpriteShape::Rect;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * s->pitch);
    const float shade = shaded ? 1.06f - 0.14f * (static_cast<float>(y) + 0.5f) / h : 1.0f;
    for (int x = 0; x < w; ++x) {
      const float px = x + 0.5f - hw;
      const float py = y + 0.5f - hh;
      float d = 0.0f;  // signed distance to the outline, negative inside
      if (shape == SpriteShape::Circle) {
        const float nx = px / hw;
        const float ny = py / hh;
        // Exact for a true circle; for an ellipse it is an approximation, the normalised distance
        // scaled by the shorter half side.
        d = (std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(hw, hh);
      } else {
        // Distance to the box shrunk by the radius, less the radius. In the 40 x 20 box above, the
        // pixel x = 39, y = 10 has px = 19.5 and py = 0.5, so qx = 4, qy = -5 and d = 4 - 4.5 =
        // -0.5, just inside.
        const float qx = std::abs(px) - (hw - radius);
        const float qy = std::abs(py) - (hh - radius);
        const float ox = std::max(qx, 0.0f);
        const float oy = std::max(qy, 0.0f);
        d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
      }
      // A ramp one pixel wide: d = -0.5 is fully covered, 0 is half, 0.5 is clear. It goes into
      // alpha alone, so the colours are not premultiplied, as SDL_BLENDMODE_BLEND expects.
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      float k = shade;
      // Darkens by up to 30% within the border's width of the outline, fading out over one pixel
      // on the inner side.
      if (edge > 0.0f) k *= 1.0f - 0.3f * std::clamp(d + edge + 0.5f, 0.0f, 1.0f);
      row[x] = Pack(color.r * k, color.g * k, color.b * k, color.a * cover);
    }
  }
  SDL_UnlockSurface(s);
  return s;
}

// Dark text on light shapes, white on dark ones.
SDL_Color LabelColor(Rgba fill) {
  // Weighted brightness from 0 to 255. kMissingColor comes to about 130, below the limit of 150,
  // so its label is the light one.
  const float lum = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
  return lum > 150.0f ? SDL_Color{58, 38, 28, 255} : SDL_Color{255, 250, 240, 255};
}

void BakeLabel(FontSet& fonts, SDL_Surface* target, const std::string& label, Rgba fill) {
  // A null target is accepted, so Build can pass on a failed RasterShape unchecked.
  if (label.empty() || target == nullptr || !fonts.hasText()) return;
  const int maxW = std::max(1, target->w * 9 / 10);
  // A 100 x 50 shape allows text 90 wide and starts at 20 px. If that comes out 120 wide, k is
  // 0.75 and the second try uses 15 px. The second result is not measured again; the blit clips
  // whatever still sticks out.
  int px = std::clamp(target->h * 2 / 5, 6, 44);
  SDL_Surface* text = fonts.RenderBlock(FontFace::Bold, px, label, LabelColor(fill), maxW, 0);
  if (text != nullptr && (text->w > maxW || text->h > target->h)) {
    // Too big for the shape: one smaller try, sized from the first.
    const float k =
        std::min(static_cast<float>(maxW) / text->w, static_cast<float>(target->h) / text->h);
    SDL_FreeSurface(text);
    px = std::max(5, static_cast<int>(px * k));
    text = fonts.RenderBlock(FontFace::Bold, px, label, LabelColor(fill), maxW, 0);
  }
  if (text == nullptr) return;
  SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
  SDL_Rect dst{(target->w - text->w) / 2, (target->h - text->h) / 2, text->w, text->h};
  SDL_BlitSurface(text, nullptr, target, &dst);
  SDL_FreeSurface(text);
}

}  // namespace

// The renderer, fonts and catalog are borrowed and must outlive this object; the destructor still
// needs the renderer for its textures.
SpriteTextures::SpriteTextures(SDL_Renderer* renderer, FontSet& fonts, const SpriteCatalog& catalog)
    : _renderer(renderer), _fonts(fonts), _catalog(catalog) {}

SpriteTextures::~SpriteTextures() {
  for (auto& [key, tex] : _cache) SDL_DestroyTexture(tex.texture);
}

const SpriteTextures::Tex* SpriteTextures::Get(int entry, int w, int h) {
  if (entry < 0 || entry >= _catalog.size()) return nullptr;
  return Lookup(entry, std::clamp(w, 1, kMaxSide), std::clamp(h, 1, kMaxSide));
}

const SpriteTextures::Tex* SpriteTextures::Missing(std::string_view name, int w, int h) {
  int slot = -1;
  for (std::size_t i = 0; i < _missing.size(); ++i) {
    if (_missing[i] == name) {
      // Slots of unmapped names follow the catalog's: with 10 entries, the second such name is
      // slot 11. Build subtracts the catalog size to get the name back.
      slot = _catalog.size() + static_cast<int>(i);
      break;
    }
  }
  if (slot < 0) {
    engine::Log::Warning("sprites: no picture for \"" + std::string(name) +
                         "\"; drawn as a labelled box");
    _missing.emplace_back(name);
    slot = _catalog.size() + static_cast<int>(_missing.size()) - 1;
  }
  w = std::clamp(w, 1, kMaxSide);
  h = std::clamp(h, 1, kMaxSide);
  return Lookup(slot, w, h);
}

const SpriteTextures::Tex* SpriteTextures::Flat(Rgba color, int w, int h) {
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return nullptr;
  // Keyed apart from the catalog's and the missing pictures by the top bit.
  const std::uint32_t rgb = 0x80000000u | (static_cast<std::uint32_t>(color.r) << 16) |
                            (static_cast<std::uint32_t>(color.g) << 8) | color.b;
  // The colour's alpha is in neither the key nor the texture, so colours that differ only in alpha
  // share one copy.
  const std::uint64_t key = (static_cast<std::uint64_t>(rgb) << 32) |
                            (static_cast<std::uint64_t>(w) << 16) | static_cast<std::uint64_t>(h);
  auto it = _cache.find(key);
  if (it != _cache.end()) {
    it->second.lastUsed = _frame;
    return it->second.texture != nullptr ? &it->second : nullptr;
  }
  auto [asked, first] = _flatAsked.try_emplace(key, _frame);
  // A size last asked for in frame 10 counts as settled in frame 11 but not in frame 12. The frame
  // is stored before the budget check, so a request turned down for budget can succeed in the next
  // frame.
  const bool settled = !first && asked->second + 1 >= _frame;
  asked->second = _frame;
  if (!settled || _madeThisFrame >= kNewPerFrame) return nullptr;
  ++_madeThisFrame;
  _flatAsked.erase(asked);
  Tex tex;
  tex.lastUsed = _frame;
  tex.opaque = true;
  // Keeps flat copies out of the per-sprite count of exact sizes. If creation fails, the empty
  // entry is cached too, so it is not tried again while it stays there.
  tex.exact = false;
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, color.r, color.g, color.b));
    tex.texture = SDL_CreateTextureFromSurface(_renderer, s);
    tex.w = w;
    tex.h = h;
    SDL_FreeSurface(s);
  }
  auto [pos, inserted] = _cache.emplace(key, tex);
  return pos->second.texture != nullptr ? &pos->second : nullptr;
}

bool SpriteTextures::Settled(std::size_t index, int w, int h) {
  Recent& r = _recent[index];
  // The first request for a slot in a frame moves last frame's sizes to before; after a gap of a
  // frame or more there is nothing to compare with, so every size counts as in motion.
  if (r.frame != _frame) {
    if (r.frame + 1 == _frame) {
      r.before = r.now;
      r.beforeCount = r.nowCount;
    } else {
      r.beforeCount = 0;
    }
    r.nowCount = 0;
    r.frame = _frame;
  }
  const std::uint32_t size = (static_cast<std::uint32_t>(w) << 16) | static_cast<std::uint32_t>(h);
  bool seen = false;
  for (int i = 0; i < r.nowCount; ++i) seen = seen || r.now[static_cast<std::size_t>(i)] == size;
  // Sizes beyond the array's 16 in one frame are not recorded, so they count as in motion in the
  // next.
  if (!seen && r.nowCount < static_cast<int>(r.now.size())) {
    r.now[static_cast<std::size_t>(r.nowCount++)] = size;
  }
  for (int i = 0; i < r.beforeCount; ++i) {
    if (r.before[static_cast<std::size_t>(i)] == size) return true;
  }
  return false;
}

const SpriteTextures::Tex* SpriteTextures::Lookup(int slot, int w, int h) {
  const auto index = static_cast<std::size_t>(slot);
  if (_lastKey.size() <= index) {
    _lastKey.resize(index + 1, 0);
    _exactCount.resize(index + 1, 0);
    _recent.resize(index + 1);
  }
  _standIn = false;
  // Has to run before the cache is searched: a hit must be recorded too, or the same size would
  // look new in the next frame.
  const bool settled = Settled(index, w, h);
  std::uint64_t key = Key(slot, w, h);
  auto it = _cache.find(key);
  if (it != _cache.end()) {
    it->second.lastUsed = _frame;
    return it->second.texture != nullptr ? &it->second : nullptr;
  }
  if (!settled) {
    // In motion: the last size made, shrunk, until the size holds still; when it is too
    // small, one a quarter larger than asked for, so that the next frames shrink it too.
    auto prev = _lastKey[index] != 0 ? _cache.find(_lastKey[index]) : _cache.end();
    // The extra pixel lets a picture one pixel too small stand in rather than cause a new one.
    if (prev != _cache.end() && prev->second.texture != nullptr && w <= prev->second.w + 1 &&
        h <= prev->second.h + 1) {
      prev->second.lastUsed = _frame;
      _standIn = true;
      return &prev->second;
    }
    // Without an earlier texture this is skipped, and a sprite's first picture is made below. A
    // request for 40 x 20 grows to 51 x 26, made as not exact so that motion does not use up the
    // sprite's exact sizes.
    if (prev != _cache.end() && _madeThisFrame < kNewPerFrame) {
      const int gw = std::min(kMaxSide, w + w / 4 + 1);
      const int gh = std::min(kMaxSide, h + h / 4 + 1);
      const std::uint64_t grown = Key(slot, gw, gh);
      auto found = _cache.find(grown);
      _standIn = true;
      if (found != _cache.end()) {
        found->second.lastUsed = _frame;
        _lastKey[index] = grown;
        return found->second.texture != nullptr ? &found->second : nullptr;
      }
      return Make(grown, slot, gw, gh, false);
    }
  }
  bool exact = true;
  // Rounds up to a multiple of kSizeStep: 13 becomes 16, and 16 stays 16.
  if (_exactCount[index] >= kExactSizes) {
    // Drawn at many sizes: round up and let the renderer scale the few pixels left.
    auto up = [](int v) { return std::min(kMaxSide, (v + kSizeStep - 1) / kSizeStep * kSizeStep); };
    exact = false;
    key = Key(slot, up(w), up(h));
    w = up(w);
    h = up(h);
    it = _cache.find(key);
    if (it != _cache.end()) {
      it->second.lastUsed = _frame;
      return it->second.texture != nullptr ? &it->second : nullptr;
    }
  }
  std::uint64_t last = _lastKey[index];
  // A sprite with no earlier texture is made even when the budget is spent, since there is nothing
  // to show in its place.
  if (_madeThisFrame >= kNewPerFrame && last != 0) {
    // A burst of new sizes (a scale tween on many objects): reuse the last size made
    // for this sprite and let the renderer stretch it until the burst is over.
    auto prev = _cache.find(last);
    if (prev != _cache.end() && prev->second.texture != nullptr) {
      prev->second.lastUsed = _frame;
      _standIn = true;
      return &prev->second;
    }
  }
  return Make(key, slot, w, h, exact);
}

const SpriteTextures::Tex* SpriteTextures::Make(std::uint64_t key, int slot, int w, int h,
                                                bool exact) {
  ++_madeThisFrame;
  bool opaque = false;
  SDL_Surface* surface = Build(slot, w, h, opaque);
  Tex tex;
  tex.lastUsed = _frame;
  tex.opaque = opaque;
  tex.exact = exact;
  if (surface != nullptr) {
    tex.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    // The surface's own size, which for an emoji can be smaller than the box in the key.
    tex.w = surface->w;
    tex.h = surface->h;
    SDL_FreeSurface(surface);
    if (tex.texture != nullptr) {
      SDL_SetTextureBlendMode(tex.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
  }
  const auto index = static_cast<std::size_t>(slot);
  _lastKey[index] = key;
  if (exact) ++_exactCount[index];
  // A failed picture is cached with a null texture, so later requests return null instead of
  // building it again each time.
  auto [pos, inserted] = _cache.emplace(key, tex);
  return pos->second.texture != nullptr ? &pos->second : nullptr;
}

// Undoes what Make recorded for the slot; the caller still has to erase the entry. Flat keys give
// an index far past both vectors, so the bounds checks pass them by.
void SpriteTextures::Drop(std::unordered_map<std::uint64_t, Tex>::iterator it) {
  const auto index = static_cast<std::size_t>(it->first >> 32);
  if (it->second.exact && index < _exactCount.size()) --_exactCount[index];
  if (index < _lastKey.size() && _lastKey[index] == it->first) _lastKey[index] = 0;
  SDL_DestroyTexture(it->second.texture);
}

SDL_Surface* SpriteTextures::Build(int slot, int w, int h, bool& opaque) {
  opaque = false;
  if (slot >= _catalog.size()) {
    SDL_Surface* box = RasterShape(SpriteShape::Rect, w, h, kMissingColor, true);
    BakeLabel(_fonts, box, _missing[static_cast<std::size_t>(slot - _catalog.size())],
              kMissingColor);
    return box;
  }
  const SpriteEntry& e = _catalog.At(slot);
  if (e.shape == SpriteShape::Emoji) {
    SDL_Surface* glyph = _fonts.EmojiGlyph(e.emoji);
    if (glyph == nullptr) {
      if (_warned.size() <= static_cast<std::size_t>(slot)) {
        _warned.resize(static_cast<std::size_t>(slot) + 1, false);
      }
      // Warns once per entry, though the box is drawn again for each new size.
      if (!_warned[static_cast<std::size_t>(slot)]) {
        _warned[static_cast<std::size_t>(slot)] = true;
        engine::Log::Warning("sprites: the emoji of \"" + e.name +
                             "\" cannot be drawn; drawn as a labelled box");
      }
      SDL_Surface* box = RasterShape(SpriteShape::RoundRect, w, h, kMissingColor, true);
      BakeLabel(_fonts, box, e.name, kMissingColor);
      return box;
    }
    // Fits the glyph inside the box: in a 40 x 40 box a 128 x 64 glyph becomes 40 x 20, while a 64
    // x 128 one would be 80 high and so becomes 20 x 40.
    const float aspect = static_cast<float>(glyph->w) / glyph->h;
    int fw = w;
    int fh = static_cast<int>(std::lround(w / aspect));
    if (fh > h) {
      fh = h;
      fw = std::max(1, static_cast<int>(std::lround(h * aspect)));
    }
    return ScaleSurface(glyph, std::max(1, fw), std::max(1, fh));
  }
  const bool rounded = e.shape != SpriteShape::Rect;
  SDL_Surface* s = RasterShape(e.shape, w, h, e.color, rounded && e.label.size() > 0, e.corner);
  BakeLabel(_fonts, s, e.label, e.color);
  // A plain rect covers its edge pixels fully, so only its colour's alpha matters; the other
  // shapes have see-through corners and need blending.
  opaque = e.shape == SpriteShape::Rect && e.color.a == 255;
  return s;
}

void SpriteTextures::EndFrame() {
  const bool full = _cache.size() > kMaxCached;
  // Stale textures are looked for every 64 frames, but a cache over its bound is swept at once.
  // Textures drawn this frame survive both.
  if (full || (_frame + 1) % 64 == 0) {
    // Over the bound, everything not drawn this frame goes; otherwise only the stale.
    for (auto it = _cache.begin(); it != _cache.end();) {
      const bool stale =
          full ? it->second.lastUsed != _frame : _frame + 1 - it->second.lastUsed > kKeepFrames;
      if (stale) {
        // Drop reads the entry, so it must come before the erase.
        Drop(it);
        it = _cache.erase(it);
      } else {
        ++it;
      }
    }
  }
  if ((_frame + 1) % 64 == 0) {
    for (auto it = _flatAsked.begin(); it != _flatAsked.end();) {
      // Keeps requests from this frame and the one before, which Flat needs to recognise a settled
      // size.
      it = it->second + 1 < _frame ? _flatAsked.erase(it) : std::next(it);
    }
  }
  // Advances last, because the sweeps above compare against the frame just drawn.
  ++_frame;
  _madeThisFrame = 0;
}

}  // namespace app
