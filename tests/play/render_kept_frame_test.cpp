// The window's renderer keeps the last frame and redraws only where something changed; a
// fault there leaves trails or stale pictures. Over a played run through the screens,
// every frame drawn that way must match the same frame drawn whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/autoplay_player.h"
#include "app/offscreen_canvas.h"
#include "app/renderer.h"
#include "app/sprite_catalog.h"
#include "core/game_controller.h"
#include "engine/game_object.h"
#include "screens/ui_game_result.h"
#include "tests/play/stall_world.h"
#include "tests/support/frame_pixels.h"

namespace {

using test::ReadFrame;

// Pixels inside a patch of clearly different colour at least five pixels across: what a
// stale or missing picture leaves. Two renderers whose texture caches made a picture at
// sizes a few pixels apart differ only along its outlines, which this leaves out.
std::size_t StalePatches(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int w, int h) {
  constexpr int kRadius = 2;
  std::vector<std::uint8_t> mask(a.size(), 0);
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      const int x = static_cast<int>((a[i] >> shift) & 0xffu);
      const int y = static_cast<int>((b[i] >> shift) & 0xffu);
      if (std::abs(x - y) > 48) mask[i] = 1;
    }
  }
  // Eroded along rows, then along columns: a pixel stays when its whole neighbourhood does.
  auto erode = [&](int count, int stride, int lines, int step) {
    std::vector<std::uint8_t> out(mask.size(), 0);
    for (int line = 0; line < lines; ++line) {
      int run = 0;
      for (int k = 0; k < count; ++k) {
        const std::size_t at = static_cast<std::size_t>(line * step + k * stride);
        run = mask[at] != 0 ? run + 1 : 0;
        if (run >= 2 * kRadius + 1) {
          out[static_cast<std::size_t>(line * step + (k - kRadius) * stride)] = 1;
        }
      }
    }
    mask.swap(out);
  };
  erode(w, 1, h, w);
  erode(h, w, w, 1);
  std::size_t n = 0;
  for (std::uint8_t m : mask) n += m;
  return n;
}

TEST(KeptFrame, EveryFrameOfAPlayedRunMatchesTheSameFrameDrawnWhole) {
  app::OffscreenCanvas canvas;
  ASSERT_TRUE(canvas.Open());
  app::SpriteCatalog catalog;
  catalog.LoadDirectory(std::string(PULZEN_DATA_DIR) + "/sprites");
  play::StallWorld stall(7);
  app::AutoplayPlayer* player =
      app::BuildAutoplayPlayer(stall.world().engine(), stall.scene(), 7).Get();
  player->_shopChance = 0.0f;
  app::Renderer kept(canvas.renderer(), catalog);
  app::Renderer whole(canvas.renderer(), catalog);
  kept.Init();
  whole.Init();
  std::vector<bool> seen(32, false);
  int partial = 0;
  int resultFrames = 0;
  bool confetti = false;
  bool layerKept = false;
  // The title, the stage path, a stage and its result: the card's show, the count-up and
  // the confetti falling over the stage (left on screen, the player waiting).
  bool resultSeen = false;
  for (int frame = 0; frame < 64 * 120 && !resultSeen; ++frame) {
    stall.world().StepFrames(1);
    if (GameController::CurScene == GAME_SCENE::RESULT) player->SetEnabled(false);
    kept.Draw(stall.world().engine().scene());
    layerKept = layerKept || (!kept.stats().full && !kept.stats().layerWhole);
    // Compared when nothing is caught mid-scale (drawn stretched from another size).
    const bool inStage = GameController::CurScene == GAME_SCENE::INGAME;
    if (frame % (inStage ? 64 : 8) != 0 || kept.stats().standIns > 0) continue;
    partial += !kept.stats().full;
    const std::vector<Uint32> a = ReadFrame(canvas.renderer());
    whole.UpdateTargetSize();  // drawn whole
    whole.Draw(stall.world().engine().scene());
    if (whole.stats().standIns > 0) continue;
    const std::vector<Uint32> b = ReadFrame(canvas.renderer());
    const auto screen = static_cast<std::size_t>(GameController::CurScene);
    if (screen < seen.size()) seen[screen] = true;
    if (GameController::CurScene == GAME_SCENE::RESULT) {
      const engine::GameObject* fall = stall.scene().gameResult->_confeti.Get();
      confetti = confetti || (fall != nullptr && fall->activeInHierarchy());
      resultSeen = ++resultFrames > 24;
    }
    // Less than a coin's worth of pixels.
    ASSERT_EQ(StalePatches(a, b, 1280, 720), 0u)
        << "frame " << frame << " on screen " << screen << " drawn kept differs";
  }
  EXPECT_GT(partial, 0) << "no frame was drawn in part";
  EXPECT_TRUE(layerKept) << "no frame was drawn over a kept layer";
  EXPECT_TRUE(confetti) << "the result never showed its confetti";
  for (GAME_SCENE s : {GAME_SCENE::TITLE_SCREEN, GAME_SCENE::STAGE_SELECTION, GAME_SCENE::INGAME,
                       GAME_SCENE::RESULT}) {
    EXPECT_TRUE(seen[static_cast<std::size_t>(s)]) << "never drew screen " << static_cast<int>(s);
  }
}

}  // namespace
