// The window's renderer keeps the last frame, and the layer under the topmost picture over
// the whole view (a dim), and redraws only where something changed. A change missed in
// either leaves a trail or a stale picture: every frame drawn that way must be the same
// pixels as the frame drawn whole.
#include "app/renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/offscreen_canvas.h"
#include "app/sprite_catalog.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "tests/support/frame_pixels.h"

namespace {

const char* kCatalog = R"({"sprites": {
  "t/floor": {"shape": "rect", "color": "#d8c8a0ff", "w": 12.8, "h": 7.2},
  "t/walker": {"shape": "circle", "color": "#2050e0ff", "w": 0.8, "h": 0.8},
  "t/dim": {"shape": "rect", "color": "#120b08b8", "w": 12.8, "h": 7.2},
  "t/piece": {"shape": "rect", "color": "#ffd23fff", "w": 0.2, "h": 0.32},
  "t/card": {"shape": "roundrect", "color": "#fff5e1ff", "w": 4.0, "h": 3.0, "corner": 0.4}
}})";

using test::ReadFrame;

// Pixels whose colour differs by more than rounding.
std::size_t Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      const int x = static_cast<int>((a[i] >> shift) & 0xffu);
      const int y = static_cast<int>((b[i] >> shift) & 0xffu);
      if (std::abs(x - y) > 2) {
        ++n;
        break;
      }
    }
  }
  return n;
}

engine::GameObject* Place(engine::Scene& scene, const char* sprite, engine::Vector2 size) {
  engine::GameObject* go = scene.CreateObject(sprite);
  go->SetRectSize(size);
  go->AddComponent<engine::Image>()->sprite = sprite;
  return go;
}

// A floor with walkers on it under a dim, turning pieces falling over the dim and behind a
// rounded card on top (hidden behind its face, seen past its corners); the dim comes and
// goes, a walker leaves and comes back.
TEST(RendererKeptFrameTest, KeptFramesAndTheirLayerMatchTheSameFramesDrawnWhole) {
  app::OffscreenCanvas canvas;
  ASSERT_TRUE(canvas.Open());
  app::SpriteCatalog catalog;
  ASSERT_TRUE(catalog.LoadText(kCatalog, "test"));
  engine::Engine eng;
  engine::Scene& scene = eng.scene();
  Place(scene, "t/floor", {12.8f, 7.2f});
  std::vector<engine::GameObject*> walkers;
  for (int i = 0; i < 3; ++i) walkers.push_back(Place(scene, "t/walker", {0.8f, 0.8f}));
  engine::GameObject* dim = Place(scene, "t/dim", {12.8f, 7.2f});
  std::vector<engine::GameObject*> pieces;
  for (int i = 0; i < 12; ++i) pieces.push_back(Place(scene, "t/piece", {0.2f, 0.32f}));
  engine::GameObject* card = Place(scene, "t/card", {4.0f, 3.0f});
  card->transform().SetLocalPosition({1.0f, 0.5f, 0.0f});

  app::Renderer kept(canvas.renderer(), catalog);
  app::Renderer whole(canvas.renderer(), catalog);
  kept.Init();
  whole.Init();
  int layerInPart = 0;
  int layerAgain = 0;
  for (int frame = 0; frame < 200; ++frame) {
    const float t = static_cast<float>(frame) / 64.0f;
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      const float f = static_cast<float>(i);
      walkers[i]->transform().SetLocalPosition({-5.0f + t * (1.0f + f), -2.0f + f * 1.5f, 0.0f});
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const float f = static_cast<float>(i);
      const float y = 3.5f - std::fmod(f * 0.6f + t * (1.5f + 0.1f * f), 7.0f);
      pieces[i]->transform().SetLocalPosition({-5.5f + f * 0.95f, y, 0.0f});
      pieces[i]->transform().SetLocalRotation(
          engine::Quaternion::Euler(0.0f, 0.0f, 180.0f * std::sin(t * 2.0f + f)));
    }
    dim->SetActive(frame < 60 || frame >= 90);
    walkers[1]->SetActive(frame < 120 || frame >= 150);
    eng.Frame(1.0f / 64.0f);
    kept.Draw(scene);
    if (kept.stats().standIns > 0) continue;
    if (frame >= 2 && dim->activeSelf()) {
      layerInPart += !kept.stats().full && !kept.stats().layerWhole;
      layerAgain += kept.stats().layerWhole;
    }
    const std::vector<Uint32> a = ReadFrame(canvas.renderer());
    whole.UpdateTargetSize();  // drawn whole
    whole.Draw(scene);
    const std::vector<Uint32> b = ReadFrame(canvas.renderer());
    ASSERT_EQ(Differing(a, b), 0u) << "frame " << frame << " drawn kept differs";
  }
  EXPECT_GT(layerInPart, 0) << "the layer was never kept and drawn again in part";
  EXPECT_GT(layerAgain, 0) << "the layer was never drawn whole again";
}

}  // namespace
