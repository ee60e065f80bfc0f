#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <string>

#include "app/font_set.h"
#include "app/letterbox.h"
#include "app/sprite_catalog.h"
#include "app/sprite_textures.h"
#include "app/text_cache.h"

namespace engine {
class Scene;
struct Drawable;
}  // namespace engine

namespace app {

// Draws the scene's images, sprites, skins, particles and texts in tree order, from
// world units to the render target through the camera and our letterbox.
class Renderer {
 public:
  struct Stats {
    int sprites = 0;
    int shapes = 0;
    int texts = 0;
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
};

}  // namespace app
