#include "app/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

#include "engine/camera.h"
#include "engine/drawable.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace app {

namespace {

constexpr SDL_Color kBackdrop{42, 29, 23, 255};  // behind the scene, inside the letterbox
constexpr float kPi = 3.14159265358979f;
// Below this share of opacity a picture is not drawn (hit areas: they still catch the pointer).
constexpr float kInvisibleAlpha = 0.05f;
// A frame whose changes cover more than this share of the view's tiles is drawn whole.
constexpr double kFullShare = 0.7;
// See-through flat panels at least this large (pixels) are drawn from a texture.
constexpr float kFlatArea = 64.0f * 64.0f;
constexpr int kBoundsMargin = 2;  // pixels around a drawable's box: rounding and anti-aliasing

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}
std::uint64_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Everything of a drawable that changes what it paints.
std::uint64_t Hash(const engine::Drawable& d) {
  std::uint64_t h = static_cast<std::uint64_t>(d.kind) + 1;
  h = Mix(h, std::hash<std::string_view>{}(d.sprite));
  h = Mix(h, std::hash<std::string_view>{}(d.text));
  h = Mix(h, Bits(d.center.x) | (Bits(d.center.y) << 32));
  h = Mix(h, Bits(d.size.x) | (Bits(d.size.y) << 32));
  h = Mix(h, Bits(d.color.r) | (Bits(d.color.g) << 32));
  h = Mix(h, Bits(d.color.b) | (Bits(d.color.a) << 32));
  h = Mix(h, Bits(d.rotation) | (Bits(d.fillAmount) << 32));
  h = Mix(h, Bits(d.fontSize) | (static_cast<std::uint64_t>(d.fillMethod) << 32) |
                 (static_cast<std::uint64_t>(d.alignment) << 40) |
                 (static_cast<std::uint64_t>(d.flipX) << 48) |
                 (static_cast<std::uint64_t>(d.flipY) << 49) |
                 (static_cast<std::uint64_t>(d.preserveAspect) << 50));
  return h;
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// The pixel box around a float box turned by `degrees` about `pivot`, with a margin.
SDL_Rect Around(const SDL_FRect& box, float degrees, SDL_FPoint pivot) {
  float x0 = box.x;
  float y0 = box.y;
  float x1 = box.x + box.w;
  float y1 = box.y + box.h;
  if (std::abs(degrees) > 0.01f) {
    // Far enough from the pivot for any turn.
    float r = 0.0f;
    for (float cx : {x0, x1}) {
      for (float cy : {y0, y1}) r = std::max(r, std::hypot(cx - pivot.x, cy - pivot.y));
    }
    x0 = pivot.x - r;
    x1 = pivot.x + r;
    y0 = pivot.y - r;
    y1 = pivot.y + r;
  }
  const int ix0 = static_cast<int>(std::floor(x0)) - kBoundsMargin;
  const int iy0 = static_cast<int>(std::floor(y0)) - kBoundsMargin;
  const int ix1 = static_cast<int>(std::ceil(x1)) + kBoundsMargin;
  const int iy1 = static_cast<int>(std::ceil(y1)) + kBoundsMargin;
  return SDL_Rect{ix0, iy0, ix1 - ix0, iy1 - iy0};
}

std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color Mul(Rgba base, const engine::Color& c) {
  return SDL_Color{Byte(base.r / 255.0f * c.r), Byte(base.g / 255.0f * c.g),
                   Byte(base.b / 255.0f * c.b), Byte(base.a / 255.0f * c.a)};
}

SDL_RendererFlip Flip(bool x, bool y) {
  int f = SDL_FLIP_NONE;
  if (x) f |= SDL_FLIP_HORIZONTAL;
  if (y) f |= SDL_FLIP_VERTICAL;
  return static_cast<SDL_RendererFlip>(f);
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, const SpriteCatalog& catalog)
    : _sdl(sdl), _catalog(catalog) {}

Renderer::~Renderer() {
  if (_frame != nullptr) SDL_DestroyTexture(_frame);
  if (_layer != nullptr) SDL_DestroyTexture(_layer);
  // Textures go before the fonts that made them.
  _texts.reset();
  _textures.reset();
}

bool Renderer::Init() {
  const bool ok = _fonts.Load();
  _textures = std::make_unique<SpriteTextures>(_sdl, _fonts, _catalog);
  _texts = std::make_unique<TextCache>(_sdl, _fonts);
  SDL_RendererInfo info{};
  _retained = SDL_GetRendererInfo(_sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
              SDL_RenderTargetSupported(_sdl) == SDL_TRUE;
  _items.reserve(1024);
  _last.reserve(1024);
  _dirty.reserve(256);
  _layerDirty.reserve(256);
  _covers.reserve(256);
  UpdateTargetSize();
  return ok;
}

void Renderer::UpdateTargetSize() {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(_sdl, &w, &h) == 0) _box.Resize(w, h);
  _frameValid = false;
  _layerValid = false;
}

SDL_FRect Renderer::TargetRect(const engine::Drawable& d) const {
  const engine::Vector2 ref = engine::Camera::main().WorldToScreen(d.center);
  const Letterbox::Point c = _box.ToTarget(ref.x, ref.y);
  const float k = engine::Camera::kPixelsPerUnit * _box.scale();
  const float w = d.size.x * k;
  const float h = d.size.y * k;
  return SDL_FRect{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

void Renderer::Draw(const engine::Scene& scene) {
  if (_retained && EnsureFrame()) {
    DrawRetained(scene);
    return;
  }
  Begin();
  _stats.full = true;
  scene.ForEachDrawable([this](const engine::Drawable& d) { DrawItem(d); });
  End();
}

bool Renderer::EnsureFrame() {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(_sdl, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  if (_frame != nullptr && w == _frameW && h == _frameH) return true;
  if (_frame != nullptr) SDL_DestroyTexture(_frame);
  _frame = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  _frameW = w;
  _frameH = h;
  _frameValid = false;
  if (_frame == nullptr) {
    engine::Log::Warning(std::string("renderer: no frame texture, every frame drawn whole: ") +
                         SDL_GetError());
    _retained = false;
    return false;
  }
  SDL_SetTextureBlendMode(_frame, SDL_BLENDMODE_NONE);
  if (_layer != nullptr) SDL_DestroyTexture(_layer);
  _layer = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  _layerValid = false;
  if (_layer != nullptr) {
    SDL_SetTextureBlendMode(_layer, SDL_BLENDMODE_NONE);
  } else {
    engine::Log::Warning(std::string("renderer: no layer texture, drawn without: ") +
                         SDL_GetError());
  }
  return true;
}

SDL_Rect Renderer::ViewRect() const {
  return SDL_Rect{static_cast<int>(std::lround(_box.offsetX())),
                  static_cast<int>(std::lround(_box.offsetY())),
                  static_cast<int>(std::lround(Letterbox::kReferenceWidth * _box.scale())),
                  static_cast<int>(std::lround(Letterbox::kReferenceHeight * _box.scale()))};
}

void Renderer::DrawRetained(const engine::Scene& scene) {
  _items.clear();
  scene.ForEachDrawable([this](const engine::Drawable& d) {
    const bool visible = Visible(d);
    _items.push_back(Item{d, visible ? Bounds(d) : SDL_Rect{0, 0, 0, 0}, Hash(d), false, -1,
                          visible ? CoverBox(d) : SDL_Rect{0, 0, 0, 0}});
  });
  const SDL_Rect view = ViewRect();
  _tilesX = std::max(1, (view.w + kTile - 1) / kTile);
  _tilesY = std::max(1, (view.h + kTile - 1) / kTile);
  const std::size_t tiles = static_cast<std::size_t>(_tilesX * _tilesY);
  _tiles.assign(tiles, 0);
  _layerTiles.assign(tiles, 0);
  bool full = !_frameValid;
  if (!full) FindChanges();
  // The layer holds everything up to the topmost picture over the whole view (what a dim
  // or a tint lies on): changes above it are drawn over a copy of it.
  std::size_t top = _layer != nullptr ? LayerTop(view) : 0;
  if (_layer != nullptr && top == 0 && !full) top = PrefixTop();
  const bool layered = top > 0 && top < _items.size();
  // Kept when it holds the same list up to the same top picture, unchanged.
  bool layerWhole = !layered || !_layerValid || full || _layerEnd == 0 ||
                    _items[top - 1].match != static_cast<int>(_layerEnd) - 1;
  if (!full) {
    _covers.clear();
    for (std::size_t i = 0; i < _items.size(); ++i) {
      const Item& item = _items[i];
      if (item.match >= 0 && !Empty(item.cover)) {
        _covers.push_back(Cover{i, static_cast<std::size_t>(item.match), item.cover});
      }
    }
    const bool keepLayer = layered && !layerWhole;
    for (std::size_t i = 0; i < _items.size(); ++i) {
      if (_items[i].match >= 0) continue;
      AddChange(_items[i].bounds, i, false);
      if (keepLayer && i < top) AddDirty(_layerTiles, _items[i].bounds);
    }
    for (std::size_t j = 0; j < _last.size(); ++j) {
      if (_last[j].match >= 0) continue;
      AddChange(_last[j].bounds, j, true);
      if (keepLayer && j < _layerEnd) AddDirty(_layerTiles, _last[j].bounds);
    }
    const int changed = MergeDirty(_tiles, _dirty);
    full = static_cast<double>(changed) > kFullShare * static_cast<double>(tiles);
  }
  _stats = Stats{};
  if (layered) {
    SDL_SetRenderTarget(_sdl, _layer);
    if (!layerWhole) {
      const int changed = MergeDirty(_layerTiles, _layerDirty);
      layerWhole = static_cast<double>(changed) > kFullShare * static_cast<double>(tiles);
    }
    if (layerWhole) {
      Begin();
      DrawRange(0, top, nullptr);
    } else {
      DrawRegions(_layerDirty, 0, top, nullptr);
    }
    _layerValid = true;
    _layerEnd = top;
    _stats.layerWhole = layerWhole;
  } else {
    _layerValid = false;
  }
  SDL_SetRenderTarget(_sdl, _frame);
  if (full) {
    if (layered) {
      SDL_RenderSetClipRect(_sdl, nullptr);
      SDL_RenderCopy(_sdl, _layer, &view, &view);
      SDL_RenderSetClipRect(_sdl, &view);
      DrawRange(top, _items.size(), nullptr);
    } else {
      Begin();
      DrawRange(0, _items.size(), nullptr);
    }
    _stats.full = true;
  } else {
    DrawRegions(_dirty, layered ? top : 0, _items.size(), layered ? _layer : nullptr);
    _stats.regions = static_cast<int>(_dirty.size());
  }
  SDL_RenderSetClipRect(_sdl, nullptr);
  SDL_SetRenderTarget(_sdl, nullptr);
  if (full && (_box.offsetX() >= 0.5f || _box.offsetY() >= 0.5f)) {
    SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
    SDL_RenderClear(_sdl);
  }
  SDL_RenderCopy(_sdl, _frame, &view, &view);
  End();
  _frameValid = true;
  // A picture drawn from a stand-in counts as changed next frame, so it is drawn again
  // once its own texture is made.
  for (Item& item : _items) {
    if (item.standIn) item.hash = ~item.hash;
  }
  std::swap(_items, _last);
}

std::size_t Renderer::LayerTop(const SDL_Rect& view) const {
  for (std::size_t k = _items.size(); k > 0; --k) {
    const SDL_Rect& b = _items[k - 1].bounds;
    if (!Empty(b) && b.x <= view.x && b.y <= view.y && b.x + b.w >= view.x + view.w &&
        b.y + b.h >= view.y + view.h) {
      return k;
    }
  }
  return 0;
}

// Without a picture over the whole view: the part of the list at its bottom that holds
// still (a sky, the buildings behind the stall). The layer's top stays where it is while
// it holds; it moves up once the list has held still well above it for a while, and down
// when something under it changes frame after frame.
std::size_t Renderer::PrefixTop() {
  constexpr std::size_t kMinLayer = 16;  // items; fewer are not worth a layer
  constexpr std::size_t kStep = 32;
  constexpr int kSettleFrames = 32;
  std::size_t still = 0;
  while (still < _items.size() && _items[still].match >= 0) ++still;
  std::size_t kept = 0;
  if (_layerValid && _layerEnd > 0 && _layerEnd <= _last.size() &&
      _last[_layerEnd - 1].match >= 0) {
    kept = static_cast<std::size_t>(_last[_layerEnd - 1].match) + 1;
  }
  if (kept > 0) {
    if (still >= _items.size()) return kept;  // nothing changed
    _stillAbove = still >= kept + kStep ? _stillAbove + 1 : 0;
    _changedUnder = still + 1 < kept ? _changedUnder + 1 : 0;
    if (_stillAbove < kSettleFrames && _changedUnder < kSettleFrames) return kept;
  }
  _stillAbove = 0;
  _changedUnder = 0;
  return still >= kMinLayer && still < _items.size() ? still : 0;
}

void Renderer::DrawRange(std::size_t from, std::size_t to, const SDL_Rect* clip) {
  for (std::size_t k = from; k < to; ++k) {
    Item& item = _items[k];
    if (clip != nullptr &&
        (Empty(item.bounds) || SDL_HasIntersection(&item.bounds, clip) != SDL_TRUE)) {
      continue;
    }
    DrawItem(item.d);
    item.standIn = item.standIn || _drewStandIn;
  }
}

// Each box again, clipped: from a copy of the layer under it, or from the backdrop.
void Renderer::DrawRegions(const std::vector<SDL_Rect>& regions, std::size_t from, std::size_t to,
                           SDL_Texture* under) {
  const SDL_Rect view = ViewRect();
  for (const SDL_Rect& r : regions) {
    SDL_RenderSetClipRect(_sdl, &r);
    if (under != nullptr) {
      SDL_RenderCopy(_sdl, under, &r, &r);
    } else {
      SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(_sdl, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
      SDL_RenderFillRect(_sdl, &view);
    }
    DrawRange(from, to, &r);
  }
}

void Renderer::AddDirty(std::vector<std::uint8_t>& tiles, const SDL_Rect& r) {
  if (Empty(r)) return;
  const SDL_Rect view = ViewRect();
  SDL_Rect c;
  if (SDL_IntersectRect(&r, &view, &c) != SDL_TRUE) return;
  const int x0 = (c.x - view.x) / kTile;
  const int y0 = (c.y - view.y) / kTile;
  const int x1 = std::min(_tilesX - 1, (c.x + c.w - 1 - view.x) / kTile);
  const int y1 = std::min(_tilesY - 1, (c.y + c.h - 1 - view.y) / kTile);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) tiles[static_cast<std::size_t>(y * _tilesX + x)] = 1;
  }
}

void Renderer::AddChange(const SDL_Rect& r, std::size_t index, bool then) {
  bool under = false;
  for (const Cover& c : _covers) under = under || (then ? c.then : c.now) > index;
  if (!under) {
    AddDirty(_tiles, r);
    return;
  }
  const SDL_Rect view = ViewRect();
  SDL_Rect c;
  if (Empty(r) || SDL_IntersectRect(&r, &view, &c) != SDL_TRUE) return;
  const int x0 = (c.x - view.x) / kTile;
  const int y0 = (c.y - view.y) / kTile;
  const int x1 = std::min(_tilesX - 1, (c.x + c.w - 1 - view.x) / kTile);
  const int y1 = std::min(_tilesY - 1, (c.y + c.h - 1 - view.y) / kTile);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // The part of the change in this tile, and whether a cover over it holds all of it.
      const SDL_Rect tile{view.x + x * kTile, view.y + y * kTile, kTile, kTile};
      SDL_Rect part;
      if (SDL_IntersectRect(&tile, &c, &part) != SDL_TRUE) continue;
      bool hidden = false;
      for (const Cover& cover : _covers) {
        if ((then ? cover.then : cover.now) <= index) continue;
        const SDL_Rect& o = cover.box;
        hidden = hidden || (part.x >= o.x && part.y >= o.y && part.x + part.w <= o.x + o.w &&
                            part.y + part.h <= o.y + o.h);
      }
      if (!hidden) _tiles[static_cast<std::size_t>(y * _tilesX + x)] = 1;
    }
  }
}

// Matches this frame's list against the last one's, in order: what matches paints the same
// pixels in the same order; what doesn't is redrawn where it is and where it was. Each
// item's match is the index of its twin in the other list, -1 for none.
void Renderer::FindChanges() {
  const std::size_t n = _items.size();
  const std::size_t m = _last.size();
  for (Item& item : _items) item.match = -1;
  for (Item& item : _last) item.match = -1;
  constexpr std::size_t kLookAhead = 8;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n && j < m) {
    if (_items[i].hash == _last[j].hash) {
      _items[i].match = static_cast<int>(j);
      _last[j].match = static_cast<int>(i);
      ++i;
      ++j;
      continue;
    }
    // Something came or went: look a little ahead on both sides for the match.
    std::size_t skipNew = 0;
    std::size_t skipOld = 0;
    if (n != m) {
      for (std::size_t k = 1; k <= kLookAhead && skipNew == 0 && skipOld == 0; ++k) {
        if (i + k < n && _items[i + k].hash == _last[j].hash) skipNew = k;
        if (j + k < m && _items[i].hash == _last[j + k].hash) skipOld = k;
      }
    }
    if (skipNew > 0) {
      i += skipNew;
    } else if (skipOld > 0) {
      j += skipOld;
    } else {
      ++i;
      ++j;
    }
  }
}

// The marked tiles as boxes: runs of a row, joined with the same run of the row above.
// Returns how many tiles are marked.
int Renderer::MergeDirty(const std::vector<std::uint8_t>& tiles, std::vector<SDL_Rect>& dirty) {
  dirty.clear();
  const SDL_Rect view = ViewRect();
  int marked = 0;
  for (int y = 0; y < _tilesY; ++y) {
    for (int x = 0; x < _tilesX;) {
      if (tiles[static_cast<std::size_t>(y * _tilesX + x)] == 0) {
        ++x;
        continue;
      }
      int end = x;
      while (end < _tilesX && tiles[static_cast<std::size_t>(y * _tilesX + end)] != 0) ++end;
      marked += end - x;
      SDL_Rect run{view.x + x * kTile, view.y + y * kTile, (end - x) * kTile, kTile};
      bool joined = false;
      for (std::size_t k = 0; k < dirty.size() && !joined; ++k) {
        SDL_Rect& above = dirty[k];
        if (above.x == run.x && above.w == run.w && above.y + above.h == run.y) {
          above.h += kTile;
          joined = true;
        }
      }
      if (!joined) dirty.push_back(run);
      x = end;
    }
  }
  for (SDL_Rect& r : dirty) {
    SDL_Rect c;
    if (SDL_IntersectRect(&r, &view, &c) == SDL_TRUE) r = c;
  }
  return marked;
}

// Where a picture paints only opaque pixels, well inside its edges: a flat or rounded
// panel, unturned, whole, at full opacity. Only large ones: the covers are checked for
// every change.
SDL_Rect Renderer::CoverBox(const engine::Drawable& d) const {
  constexpr SDL_Rect kNone{0, 0, 0, 0};
  constexpr float kMinSide = 64.0f;
  if (d.kind == engine::DrawableKind::Text || d.color.a < 1.0f || std::abs(d.rotation) > 0.01f ||
      (d.fillMethod != engine::FillMethod::None && d.fillAmount < 1.0f) || d.preserveAspect) {
    return kNone;
  }
  float inset = static_cast<float>(kBoundsMargin);
  const SDL_FRect box = TargetRect(d);
  if (box.w < kMinSide || box.h < kMinSide) return kNone;
  if (!d.sprite.empty()) {
    const int entry = _catalog.IndexOf(d.sprite);
    if (entry < 0) return kNone;
    const SpriteEntry& e = _catalog.At(entry);
    if (e.color.a < 255 || (e.shape != SpriteShape::Rect && e.shape != SpriteShape::RoundRect)) {
      return kNone;
    }
    // Clear of the rounded corners whole, the radius in from each side.
    if (e.shape == SpriteShape::RoundRect) {
      inset += std::min(box.w, box.h) * 0.5f * std::clamp(e.corner, 0.0f, 1.0f);
    }
  }
  const int x0 = static_cast<int>(std::ceil(box.x + inset));
  const int y0 = static_cast<int>(std::ceil(box.y + inset));
  const int x1 = static_cast<int>(std::floor(box.x + box.w - inset));
  const int y1 = static_cast<int>(std::floor(box.y + box.h - inset));
  if (x1 <= x0 || y1 <= y0) return kNone;
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool Renderer::Visible(const engine::Drawable& d) const {
  float alpha = d.color.a;
  if (d.kind != engine::DrawableKind::Text && !d.sprite.empty()) {
    const int entry = _catalog.IndexOf(d.sprite);
    if (entry >= 0) alpha *= _catalog.At(entry).color.a / 255.0f;
  }
  return alpha >= kInvisibleAlpha;
}

SDL_Rect Renderer::Bounds(const engine::Drawable& d) {
  const SDL_FRect box = TargetRect(d);
  const SDL_FPoint centre{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
  if (d.kind != engine::DrawableKind::Text) return Around(box, d.rotation, centre);
  // A text's picture can be larger than its box.
  const int px = static_cast<int>(std::lround(d.fontSize * _box.scale()));
  if (d.text.empty() || px < 2) return SDL_Rect{0, 0, 0, 0};
  const int wrap = box.w >= 1.0f ? static_cast<int>(box.w) : 0;
  const int align = d.alignment == engine::TextAlignment::Left    ? -1
                    : d.alignment == engine::TextAlignment::Right ? 1
                                                                  : 0;
  const Rgba rgb{Byte(d.color.r), Byte(d.color.g), Byte(d.color.b), 255};
  const TextCache::Tex* tex = _texts->Get(FontFace::Regular, px, d.text, rgb, wrap, align);
  if (tex == nullptr) return SDL_Rect{0, 0, 0, 0};
  const float w = static_cast<float>(tex->w);
  const float h = static_cast<float>(tex->h);
  // Centred, or against either edge of the box when wrapped.
  const float x0 = std::min({box.x, centre.x - w * 0.5f, box.x + box.w - w});
  const float x1 = std::max({box.x + box.w, centre.x + w * 0.5f, box.x + w});
  const float y0 = std::min(box.y, centre.y - h * 0.5f);
  const float y1 = std::max(box.y + box.h, centre.y + h * 0.5f);
  const SDL_FRect all{x0 - 1.0f, y0 - 1.0f, x1 - x0 + 2.0f, y1 - y0 + 2.0f};
  return Around(all, d.rotation, centre);
}

void Renderer::DrawItem(const engine::Drawable& d) {
  _drewStandIn = false;
  if (!Visible(d)) return;
  if (d.kind == engine::DrawableKind::Text) {
    DrawText(d);
  } else {
    DrawPicture(d);
  }
}

void Renderer::Begin() {
  _stats = Stats{};
  SDL_RenderSetClipRect(_sdl, nullptr);
  SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
  if (_box.offsetX() >= 0.5f || _box.offsetY() >= 0.5f) {
    // Black bars only where the window's shape differs from the screen's.
    SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 255);
    SDL_RenderClear(_sdl);
  }
  const SDL_Rect view{static_cast<int>(std::lround(_box.offsetX())),
                      static_cast<int>(std::lround(_box.offsetY())),
                      static_cast<int>(std::lround(Letterbox::kReferenceWidth * _box.scale())),
                      static_cast<int>(std::lround(Letterbox::kReferenceHeight * _box.scale()))};
  SDL_SetRenderDrawColor(_sdl, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
  SDL_RenderFillRect(_sdl, &view);
  SDL_RenderSetClipRect(_sdl, &view);
}

void Renderer::End() {
  SDL_RenderSetClipRect(_sdl, nullptr);
  _textures->EndFrame();
  _texts->EndFrame();
}

void Renderer::DrawPicture(const engine::Drawable& d) {
  SDL_FRect dst = TargetRect(d);
  const int entry = d.sprite.empty() ? -1 : _catalog.IndexOf(d.sprite);
  const SpriteEntry* e = entry >= 0 ? &_catalog.At(entry) : nullptr;
  if (d.preserveAspect && e != nullptr && e->shape != SpriteShape::Emoji) {
    // The sprite's own shape, as large as fits in the rect.
    const float k = std::min(dst.w / e->w, dst.h / e->h);
    const float fw = e->w * k;
    const float fh = e->h * k;
    dst = SDL_FRect{dst.x + (dst.w - fw) * 0.5f, dst.y + (dst.h - fh) * 0.5f, fw, fh};
  }
  const int w = static_cast<int>(std::lround(dst.w));
  const int h = static_cast<int>(std::lround(dst.h));
  if (w < 1 || h < 1) return;
  const bool turned = std::abs(d.rotation) > 0.01f;
  const bool flipped = d.flipX || d.flipY;
  const bool filled = d.fillMethod != engine::FillMethod::None;
  const float amount = filled ? std::clamp(d.fillAmount, 0.0f, 1.0f) : 1.0f;
  if (amount <= 0.0f) return;

  // No sprite at all is a plain coloured panel. Shapes of the catalog are copied from a
  // texture of their size, opaque flat rects too (the software renderer fills rects row by
  // row, several times slower than it copies); a see-through flat rect (a dim) is blended
  // fastest as a fill.
  const bool flatRect = e != nullptr && e->shape == SpriteShape::Rect && e->label.empty();
  const bool plain = d.sprite.empty() || (flatRect && (e->color.a < 255 || d.color.a < 1.0f));
  if (plain && !turned && d.fillMethod != engine::FillMethod::Radial360) {
    const SDL_Color c = e != nullptr ? Mul(e->color, d.color) : Mul(Rgba{}, d.color);
    SDL_FRect r = dst;
    if (d.fillMethod == engine::FillMethod::Horizontal) {
      if (d.flipX) r.x += r.w * (1.0f - amount);
      r.w *= amount;
    } else if (d.fillMethod == engine::FillMethod::Vertical) {
      if (!d.flipY) r.y += r.h * (1.0f - amount);
      r.h *= amount;
    }
    ++_stats.shapes;
    if (c.a < 255 && r.w * r.h >= kFlatArea) {
      // A see-through panel: an opaque copy under an alpha mod blends fastest.
      const int fw = static_cast<int>(r.w);  // the whole pixels SDL fills the rect with
      const int fh = static_cast<int>(r.h);
      if (const SpriteTextures::Tex* flat = _textures->Flat(Rgba{c.r, c.g, c.b, 255}, fw, fh)) {
        SDL_SetTextureColorMod(flat->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(flat->texture, c.a);
        SDL_SetTextureBlendMode(flat->texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(_sdl, flat->texture, nullptr, &r);
        return;
      }
    }
    SDL_SetRenderDrawBlendMode(_sdl, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_sdl, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(_sdl, &r);
    return;
  }

  const SpriteTextures::Tex* tex =
      e != nullptr
          ? _textures->Get(entry, w, h)
          : _textures->Missing(d.sprite.empty() ? std::string_view("(none)") : d.sprite, w, h);
  _drewStandIn = _textures->lastWasStandIn();
  _stats.standIns += _drewStandIn;
  if (tex == nullptr) return;
  SDL_Color mod = e != nullptr && e->shape == SpriteShape::Emoji ? Mul(e->color, d.color)
                                                                 : Mul(Rgba{}, d.color);
  if (e != nullptr && e->shape == SpriteShape::Emoji) {
    // Fitted inside the box, keeping the picture's shape.
    const float k = std::min(dst.w / tex->w, dst.h / tex->h);
    const float fw = tex->w * k;
    const float fh = tex->h * k;
    dst = SDL_FRect{dst.x + (dst.w - fw) * 0.5f, dst.y + (dst.h - fh) * 0.5f, fw, fh};
    ++_stats.sprites;
  } else {
    ++_stats.shapes;
  }
  SDL_SetTextureColorMod(tex->texture, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(tex->texture, mod.a);
  // A turned copy is blended even when opaque: SDL copies a turned picture without blending
  // through a mask of its corners, ten times slower.
  SDL_SetTextureBlendMode(tex->texture, tex->opaque && mod.a == 255 && !turned
                                            ? SDL_BLENDMODE_NONE
                                            : SDL_BLENDMODE_BLEND);
  if (d.fillMethod == engine::FillMethod::Radial360 && amount < 1.0f) {
    DrawRadial(tex->texture, dst, d.rotation, d.flipX, d.flipY, amount, mod);
    return;
  }
  SDL_Rect src{0, 0, tex->w, tex->h};
  SDL_FPoint pivot{dst.w * 0.5f, dst.h * 0.5f};
  if (d.fillMethod == engine::FillMethod::Horizontal && amount < 1.0f) {
    // Fills from the left edge (the right one when mirrored, which the flip handles).
    src.w = std::max(1, static_cast<int>(std::lround(tex->w * amount)));
    dst.w *= amount;
    if (d.flipX) dst.x += pivot.x * 2.0f - dst.w;
    pivot.x = d.flipX ? dst.w - pivot.x : pivot.x;
  } else if (d.fillMethod == engine::FillMethod::Vertical && amount < 1.0f) {
    // Fills from the bottom edge.
    const int sh = std::max(1, static_cast<int>(std::lround(tex->h * amount)));
    src.y = tex->h - sh;
    src.h = sh;
    const float full = dst.h;
    dst.h *= amount;
    if (!d.flipY) dst.y += full - dst.h;
    pivot.y = d.flipY ? full * 0.5f : full * 0.5f - (full - dst.h);
  }
  const bool whole = src.w == tex->w && src.h == tex->h;
  if (whole && std::abs(dst.w - tex->w) < 1.0f && std::abs(dst.h - tex->h) < 1.0f) {
    // Made at this size: a copy on whole pixels, which the software renderer does without
    // scaling.
    dst = SDL_FRect{std::round(dst.x + (dst.w - tex->w) * 0.5f),
                    std::round(dst.y + (dst.h - tex->h) * 0.5f), static_cast<float>(tex->w),
                    static_cast<float>(tex->h)};
    pivot = SDL_FPoint{dst.w * 0.5f, dst.h * 0.5f};
  }
  if (!turned && !flipped) {
    SDL_RenderCopyF(_sdl, tex->texture, whole ? nullptr : &src, &dst);
  } else {
    // SDL turns clockwise on screen; our angles turn anticlockwise in y-up world space.
    SDL_RenderCopyExF(_sdl, tex->texture, whole ? nullptr : &src, &dst, -d.rotation, &pivot,
                      Flip(d.flipX, d.flipY));
  }
}

void Renderer::DrawRadial(SDL_Texture* tex, const SDL_FRect& dst, float rotation, bool flipX,
                          bool flipY, float amount, SDL_Color mod) {
  // A fan from the centre, clockwise from twelve o'clock, cut at the fill angle.
  const float cx = dst.x + dst.w * 0.5f;
  const float cy = dst.y + dst.h * 0.5f;
  const float hw = dst.w * 0.5f;
  const float hh = dst.h * 0.5f;
  const float rad = -rotation * kPi / 180.0f;
  const float cs = std::cos(rad);
  const float sn = std::sin(rad);
  const float end = amount * 2.0f * kPi;
  const float corner = std::atan2(hw, hh);
  const float corners[4] = {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner};
  auto vertex = [&](float lx, float ly) {
    SDL_Vertex v{};
    v.position.x = cx + lx * cs - ly * sn;
    v.position.y = cy + lx * sn + ly * cs;
    v.color = mod;
    // SDL refuses the whole fan for a coordinate a rounding step outside 0..1.
    const float u = std::clamp((lx + hw) / dst.w, 0.0f, 1.0f);
    const float t = std::clamp((ly + hh) / dst.h, 0.0f, 1.0f);
    v.tex_coord.x = flipX ? 1.0f - u : u;
    v.tex_coord.y = flipY ? 1.0f - t : t;
    return v;
  };
  auto edgePoint = [&](float a) {
    const float dx = std::sin(a);
    const float dy = -std::cos(a);
    const float k = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f,
                             std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f);
    return vertex(dx * k, dy * k);
  };
  int n = 0;
  _fan[static_cast<std::size_t>(n++)] = vertex(0.0f, 0.0f);
  const float step = 2.0f * kPi / 32.0f;
  int nextCorner = 0;
  for (float a = 0.0f;; a += step) {
    while (nextCorner < 4 && corners[nextCorner] < std::min(a, end)) {
      _fan[static_cast<std::size_t>(n++)] = edgePoint(corners[nextCorner++]);
    }
    if (a >= end) {
      _fan[static_cast<std::size_t>(n++)] = edgePoint(end);
      break;
    }
    _fan[static_cast<std::size_t>(n++)] = edgePoint(a);
    if (n >= static_cast<int>(_fan.size()) - 6) break;
  }
  int m = 0;
  for (int i = 1; i + 1 < n; ++i) {
    _fanIndex[static_cast<std::size_t>(m++)] = 0;
    _fanIndex[static_cast<std::size_t>(m++)] = i;
    _fanIndex[static_cast<std::size_t>(m++)] = i + 1;
  }
  if (m > 0) SDL_RenderGeometry(_sdl, tex, _fan.data(), n, _fanIndex.data(), m);
}

void Renderer::DrawText(const engine::Drawable& d) {
  if (d.text.empty()) return;
  const SDL_FRect box = TargetRect(d);
  const int px = static_cast<int>(std::lround(d.fontSize * _box.scale()));
  if (px < 2) return;
  const int wrap = box.w >= 1.0f ? static_cast<int>(box.w) : 0;
  const bool top = d.alignment == engine::TextAlignment::TopLeft;
  const int align = d.alignment == engine::TextAlignment::Left || top ? -1
                    : d.alignment == engine::TextAlignment::Right     ? 1
                                                                      : 0;
  const Rgba rgb{Byte(d.color.r), Byte(d.color.g), Byte(d.color.b), 255};
  const TextCache::Tex* tex = _texts->Get(FontFace::Regular, px, d.text, rgb, wrap, align);
  if (tex == nullptr) return;
  const float cx = box.x + box.w * 0.5f;
  float x = cx - tex->w * 0.5f;
  if (wrap > 0 && align < 0) x = box.x;
  if (wrap > 0 && align > 0) x = box.x + box.w - tex->w;
  const float y = top ? box.y : box.y + box.h * 0.5f - tex->h * 0.5f;
  SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(tex->w),
                static_cast<float>(tex->h)};
  SDL_SetTextureAlphaMod(tex->texture, Byte(d.color.a));
  if (std::abs(d.rotation) > 0.01f || d.flipX || d.flipY) {
    SDL_FPoint pivot{cx - dst.x, box.y + box.h * 0.5f - dst.y};
    SDL_RenderCopyExF(_sdl, tex->texture, nullptr, &dst, -d.rotation, &pivot,
                      Flip(d.flipX, d.flipY));
  } else {
    SDL_RenderCopyF(_sdl, tex->texture, nullptr, &dst);
  }
  ++_stats.texts;
}

namespace {

// Every write and the close are checked: a full disk must not leave a cut picture that
// reads as a success. A cut file of our own is removed.
bool WritePng(SDL_Surface* shot, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    engine::Log::Error("screenshot: cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  std::string why;
  if (SDL_RWops* rw = SDL_RWFromFP(file, SDL_FALSE)) {
    if (IMG_SavePNG_RW(shot, rw, 0) != 0) why = IMG_GetError();
    SDL_RWclose(rw);
  } else {
    why = SDL_GetError();
  }
  if (why.empty() && (std::ferror(file) != 0 || std::fflush(file) != 0)) why = std::strerror(errno);
  if (std::fclose(file) != 0 && why.empty()) why = std::strerror(errno);
  if (why.empty()) return true;
  engine::Log::Error("screenshot: cannot write " + path + ": " + why);
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
  return false;
}

}  // namespace

bool Renderer::SaveScreenshot(const std::string& path) {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(_sdl, &w, &h) != 0 || w <= 0 || h <= 0) {
    engine::Log::Error(std::string("screenshot: no render target: ") + SDL_GetError());
    return false;
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (shot == nullptr) {
    engine::Log::Error(std::string("screenshot: ") + SDL_GetError());
    return false;
  }
  bool ok =
      SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (ok) {
    // The frame is opaque; read-back alpha may not be.
    SDL_LockSurface(shot);
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * shot->pitch);
      for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
    }
    SDL_UnlockSurface(shot);
    ok = WritePng(shot, path);
  } else {
    engine::Log::Error(std::string("screenshot: cannot read the frame: ") + SDL_GetError());
  }
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace app
