#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/font_set.h"
#include "app/letterbox.h"
#include "app/sprite_catalog.h"
#include "app/sprite_textures.h"
#include "app/text_cache.h"
#include "engine/drawable.h"

namespace engine {
class Scene;
}  // namespace engine

namespace app {

// Draws the scene's images, sprites, skins, particles and texts in tree order, from
// world units to the render target through the camera and our letterbox.
//
// With SDL's software renderer every pixel costs, so the last frame is kept in a texture
// and only where something changed is drawn again: each drawable's looks are hashed, the
// list is matched against the last frame's, and the screen boxes of what differs (where a
// thing is now and where it was) are redrawn, clipped, with everything that overlaps them.
// Other renderers draw the whole frame.
class Renderer {
 public:
  struct Stats {
    int sprites = 0;
    int shapes = 0;
    int texts = 0;
    int regions = 0;          // boxes redrawn in the last frame (0: nothing changed)
    bool full = false;        // the last frame was drawn whole
    bool layerWhole = false;  // the layer under the top pictures was drawn whole
    int standIns = 0;         // pictures drawn from a stand-in of another size (sizes in motion)
  };

  // Not owned: the SDL renderer and the catalog outlive this.
  Renderer(SDL_Renderer* sdl, const SpriteCatalog& catalog);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Fonts; false only when SDL_ttf cannot start (the scene then draws without text).
  bool Init();

  // Picks up the render target's size; call after a resize.
  void UpdateTargetSize();
  const Letterbox& letterbox() const { return _box; }

  // Clears and draws one frame (no present): Begin, every drawable of the scene, End.
  void Draw(const engine::Scene& scene);
  void Begin();
  void DrawItem(const engine::Drawable& d);
  void End();
  // Writes what was drawn last as a PNG; false with an error line on failure.
  bool SaveScreenshot(const std::string& path);

  const Stats& stats() const { return _stats; }
  SDL_Renderer* sdl() const { return _sdl; }

 private:
  struct Item {
    engine::Drawable d;
    SDL_Rect bounds;  // where it can paint, in target pixels; empty when it paints nothing
    std::uint64_t hash;
    bool standIn = false;  // drawn from a stand-in picture: counts as changed next frame
    int match = -1;        // its twin in the other frame's list, -1 when changed
    SDL_Rect cover;        // where it paints every pixel opaque, when that is large; or empty
  };
  // An unchanged opaque picture: a change under it, in both frames, is hidden there.
  struct Cover {
    std::size_t now;   // its index in this frame's list
    std::size_t then;  // and in the last frame's
    SDL_Rect box;
  };

  bool Visible(const engine::Drawable& d) const;
  SDL_Rect Bounds(const engine::Drawable& d);
  void FindChanges();
  SDL_Rect CoverBox(const engine::Drawable& d) const;
  void AddDirty(std::vector<std::uint8_t>& tiles, const SDL_Rect& r);
  // Marks the tiles of a change at `index` of this frame's list (or the last frame's, when
  // `then`), but for where a cover drawn over it hides it.
  void AddChange(const SDL_Rect& r, std::size_t index, bool then);
  int MergeDirty(const std::vector<std::uint8_t>& tiles, std::vector<SDL_Rect>& dirty);
  std::size_t LayerTop(const SDL_Rect& view) const;
  std::size_t PrefixTop();
  void DrawRange(std::size_t from, std::size_t to, const SDL_Rect* clip);
  void DrawRegions(const std::vector<SDL_Rect>& regions, std::size_t from, std::size_t to,
                   SDL_Texture* under);
  SDL_Rect ViewRect() const;
  bool EnsureFrame();
  void DrawRetained(const engine::Scene& scene);

  void DrawPicture(const engine::Drawable& d);
  void DrawText(const engine::Drawable& d);
  void DrawRadial(SDL_Texture* tex, const SDL_FRect& dst, float rotation, bool flipX, bool flipY,
                  float amount, SDL_Color mod);
  SDL_FRect TargetRect(const engine::Drawable& d) const;

  SDL_Renderer* _sdl;
  const SpriteCatalog& _catalog;
  FontSet _fonts;
  std::unique_ptr<SpriteTextures> _textures;
  std::unique_ptr<TextCache> _texts;
  Letterbox _box;
  Stats _stats;
  std::array<SDL_Vertex, 64> _fan{};
  std::array<int, 192> _fanIndex{};

  // The kept frame (software renderer only).
  bool _retained = false;
  SDL_Texture* _frame = nullptr;
  int _frameW = 0;
  int _frameH = 0;
  bool _frameValid = false;  // holds the last frame drawn
  std::vector<Item> _items;
  std::vector<Item> _last;
  std::vector<SDL_Rect> _dirty;
  bool _drewStandIn = false;  // the last DrawItem used a stand-in picture
  // The view in tiles of kTile pixels, marked where something changed.
  static constexpr int kTile = 48;
  int _tilesX = 0;
  int _tilesY = 0;
  std::vector<std::uint8_t> _tiles;
  std::vector<Cover> _covers;
  // Everything under the topmost picture over the whole view (else the bottom of the list
  // that holds still), kept the same way as the frame: items [0, _layerEnd) of the last
  // frame's list.
  SDL_Texture* _layer = nullptr;
  bool _layerValid = false;
  std::size_t _layerEnd = 0;
  int _stillAbove = 0;    // frames the list held still well above the layer's top
  int _changedUnder = 0;  // frames running in which something under it changed
  std::vector<std::uint8_t> _layerTiles;
  std::vector<SDL_Rect> _layerDirty;
};

}  // namespace app
