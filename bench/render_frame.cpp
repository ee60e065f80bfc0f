// Window render time per frame at 1280x720 with SDL's software renderer, offscreen: a
// synthetic busy frame, and the whole game on each of its main screens.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/autoplay_player.h"
#include "app/offscreen_canvas.h"
#include "app/renderer.h"
#include "app/scene_assembly.h"
#include "app/sprite_catalog.h"
#include "bench/support/allocation_counter.h"
#include "bench/support/bench_stall.h"
#include "core/game_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"

namespace {

// Measures the cost of painting a frame with the software renderer, and of SDL_RenderPresent in a
// real window. One benchmark redraws a motionless scene built from the small catalog below; the
// others step the real game and report their own times through manual timing. For those, the
// autoplay player walks the game to the wanted screen, and the static GameController::CurScene
// tells when it has arrived. Setup comes before the measured loop, and counters are filled in
// after it from the renderer's stats, the allocation counter and the per-frame samples.
const char* kCatalog = R"({"sprites": {
  "b/e0": {"emoji": "🍲", "w": 0.8, "h": 0.8}, "b/e1": {"emoji": "🍜", "w": 0.8, "h": 0.8},
  "b/e2": {"emoji": "🥤", "w": 0.6, "h": 0.6}, "b/e3": {"emoji": "🧋", "w": 0.6, "h": 0.6},
  "b/e4": {"emoji": "🍳", "w": 0.7, "h": 0.7}, "b/e5": {"emoji": "🥚", "w": 0.5, "h": 0.5},
  "b/e6": {"emoji": "🧅", "w": 0.5, "h": 0.5}, "b/e7": {"emoji": "🌶️", "w": 0.5, "h": 0.5},
  "b/e8": {"emoji": "🥢", "w": 0.6, "h": 0.6}, "b/e9": {"emoji": "🪙", "w": 0.4, "h": 0.4},
  "b/rect": {"shape": "rect", "color": "#d64933ff", "w": 1.0, "h": 0.4},
  "b/round": {"shape": "roundrect", "color": "#fff3dcff", "w": 1.2, "h": 0.5, "label": "Order"},
  "b/circle": {"shape": "circle", "color": "#ffe38aff", "w": 0.5, "h": 0.5}
}})";

// About a busy moment of play: 100 pictures, 40 shapes and 30 texts on a full screen.
void BuildBusyScene(engine::Scene& scene) {
  const char* shapes[] = {"b/rect", "b/round", "b/circle"};
  // The floor is created first and spans 12.8 by 7.2 units, the same 16:9 proportion as the
  // 1280x720 frame.
  engine::GameObject* floor = scene.CreateObject("Floor");
  floor->SetRectSize({12.8f, 7.2f});
  floor->AddComponent<engine::Image>()->color = engine::Color{0.9f, 0.8f, 0.65f, 1.0f};
  for (int i = 0; i < 100; ++i) {
    engine::GameObject* go = scene.CreateObject("Picture");
    // Twenty columns by five rows: i = 47 gives column 7 and row 2, so x = -6.0 + 7 * 0.62 = -1.66
    // and y = -3.0 + 2 * 1.3 = -0.4.
    go->transform().SetLocalPosition({-6.0f + (i % 20) * 0.62f, -3.0f + (i / 20) * 1.3f, 0.0f});
    auto* s = go->AddComponent<engine::SpriteRenderer>();
    // The remainder walks through b/e0 to b/e9, so a hundred pictures use each emoji ten times.
    // These names must match the keys in kCatalog.
    s->sprite = "b/e" + std::to_string(i % 10);
    go->SetRectSize({0.6f, 0.6f});
  }
  for (int i = 0; i < 40; ++i) {
    engine::GameObject* go = scene.CreateObject("Shape");
    go->transform().SetLocalPosition({-5.8f + (i % 10) * 1.25f, -2.4f + (i / 10) * 1.3f, 0.0f});
    go->SetRectSize({1.1f, 0.45f});
    go->AddComponent<engine::Image>()->sprite = shapes[i % 3];
  }
  for (int i = 0; i < 30; ++i) {
    engine::GameObject* go = scene.CreateObject("Label");
    go->transform().SetLocalPosition({-5.5f + (i % 6) * 2.2f, -3.3f + (i / 6) * 1.4f, 0.0f});
    go->SetRectSize({2.0f, 0.4f});
    auto* t = go->AddComponent<engine::Text>();
    // Every third label mixes an emoji into its text: i = 3 reads "Coins 300 🪙", i = 4 just "Coins
    // 400". The thirty strings all differ.
    t->text = "Coins " + std::to_string(100 * i) + (i % 3 == 0 ? " 🪙" : "");
    t->fontSize = 26.0f;
    t->color = engine::Color{0.2f, 0.12f, 0.08f, 1.0f};
  }
}

// Times the same still scene again and again. The engine is stepped once before the loop and not
// inside it, so differences between iterations come from drawing and not from game logic.
void BM_RenderBusyFrame(benchmark::State& state) {
  app::OffscreenCanvas canvas;
  if (!canvas.Open()) {
    state.SkipWithError("no software renderer");
    return;
  }
  app::SpriteCatalog catalog;
  catalog.LoadText(kCatalog, "bench");
  engine::Engine eng;
  BuildBusyScene(eng.scene());
  eng.Frame(1.0f / 64.0f);
  app::Renderer renderer(canvas.renderer(), catalog);
  renderer.Init();
  renderer.Draw(eng.scene());  // warm the texture caches
  // The baseline is taken after the warm-up draw, so allocations made while filling the caches
  // stay out of allocs_per_frame.
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    renderer.UpdateTargetSize();  // nothing moves here: every frame is drawn whole
    renderer.Draw(eng.scene());
    SDL_RenderFlush(canvas.renderer());  // SDL queues draws; this makes it paint them
  }
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                       static_cast<double>(state.iterations());
  state.counters["sprites"] = renderer.stats().sprites;
  state.counters["shapes"] = renderer.stats().shapes;
  state.counters["texts"] = renderer.stats().texts;
}
// No manual time here: the whole loop body is the work to measure, so the library's own clock is
// enough.
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);

// The whole game on one screen, drawn every frame as the window draws it while the game
// runs on: the autoplay player walks there from the title (buying in the shop when the
// shop is the screen), then, off the stage, leaves the screen to its own animations; on
// the stage it plays on. The draw of every frame is timed, SDL's flush included.
void BM_RenderScreen(benchmark::State& state, GAME_SCENE screen) {
  app::OffscreenCanvas canvas;
  if (!canvas.Open()) {
    state.SkipWithError("no software renderer");
    return;
  }
  // The library may call this function several times with growing iteration counts until the
  // minimum time is met, and each call builds a new stall and walks to the screen again.
  bench::Stall stall;
  app::AutoplayPlayer* player = app::BuildAutoplayPlayer(*stall.engine, stall.scene, 5).Get();
  player->_shopChance = screen == GAME_SCENE::SHOP ? 1.0f : 0.0f;
  // The title shows from the first frame; the others are reached within a few minutes.
  int reached = 0;
  // Gives up after 38,400 frames, ten minutes of play at 64 frames a second, so a screen that is
  // not reached cannot hang the run.
  for (int i = 0; i < 64 * 600; ++i) {
    stall.Frames(1);
    if (GameController::CurScene != screen) {
      // Only consecutive frames on the screen count. The stage needs 1,280 of them, 20 seconds of
      // play, so leaving it after 900 starts the count again from zero; any other screen is
      // accepted on its first frame.
      reached = 0;
    } else if (++reached >= (screen == GAME_SCENE::INGAME ? 64 * 20 : 1)) {
      break;
    }
  }
  if (GameController::CurScene != screen) {
    state.SkipWithError("the screen was never reached");
    return;
  }
  if (screen != GAME_SCENE::INGAME) player->SetEnabled(false);
  // Declared after the canvas and the stall, so it is destroyed before the SDL renderer and the
  // catalog it was built with. There is no warm-up draw here, so the first samples include the
  // first use of the textures.
  app::Renderer renderer(canvas.renderer(), stall.catalog);
  renderer.Init();
  std::vector<double> drawMicros;
  drawMicros.reserve(1 << 16);
  long long allocations = 0;
  long long whole = 0;
  long long layerWhole = 0;
  for (auto _ : state) {
    // The game step runs before the clock is read, so its cost is in neither the draw time nor the
    // allocation count.
    stall.engine->Frame(bench::kFrame);
    const long long a0 = bench::AllocationCount();
    const bench::Clock::time_point t0 = bench::Clock::now();
    renderer.Draw(stall.engine->scene());
    SDL_RenderFlush(canvas.renderer());
    const double micros = bench::Micros(bench::Clock::now() - t0);
    // Read after the elapsed time is fixed and before the sample is stored, so counting does not
    // lengthen the draw and the bookkeeping below is not counted.
    allocations += bench::AllocationCount() - a0;
    whole += renderer.stats().full;
    layerWhole += renderer.stats().layerWhole;
    // Manual timing needs this in every iteration, in seconds: 2,500 microseconds become 0.0025.
    state.SetIterationTime(micros / 1e6);
    // Storing stops at the reserved capacity so the vector does not grow. With more frames than
    // that, the median, mean, p99 and max describe the earliest ones, while the sums above cover
    // all.
    if (drawMicros.size() < drawMicros.capacity()) drawMicros.push_back(micros);
  }
  const bench::Summary s = bench::Summarize(std::move(drawMicros));
  state.counters["draw_ms_median"] = s.median / 1000.0;
  state.counters["draw_ms_mean"] = s.mean / 1000.0;
  state.counters["draw_ms_p99"] = s.p99 / 1000.0;
  state.counters["draw_ms_max"] = s.max / 1000.0;
  // Average per frame: 150 whole draws in 600 frames give 0.25. The lower bound of 1 keeps the
  // divisor from being zero.
  state.counters["drawn_whole"] =
      static_cast<double>(whole) / static_cast<double>(std::max<long long>(1, state.iterations()));
  state.counters["layer_drawn_whole"] =
      static_cast<double>(layerWhole) /
      static_cast<double>(std::max<long long>(1, state.iterations()));
  // 1 when the game is on the requested screen after the last frame, 0 when it has moved on, in
  // which case some samples belong to other screens. A visit elsewhere and back does not show.
  state.counters["still_on_screen"] = GameController::CurScene == screen;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) /
      static_cast<double>(std::max<long long>(1, state.iterations()));
}
BENCHMARK_CAPTURE(BM_RenderScreen, title, GAME_SCENE::TITLE_SCREEN)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderScreen, stage_selection, GAME_SCENE::STAGE_SELECTION)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_RenderScreen, shop, GAME_SCENE::SHOP)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);
// The minimum counts manual time, so two seconds of drawing take longer on the wall once the
// untimed game steps are added. The stage gets twice the time of the other screens.
BENCHMARK_CAPTURE(BM_RenderScreen, stage, GAME_SCENE::INGAME)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_RenderScreen, result, GAME_SCENE::RESULT)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0);

// SDL_RenderPresent of the software renderer in a real window, timed apart from the
// draw: needs a display (run under Xvfb: xvfb-run -s "-screen 0 1280x720x24" ...).
void BM_PresentInAWindow(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  // The order matters: the pointer is tested before it is read, and SDL video is started only when
  // a display is named. If this test fails there is no subsystem to shut down.
  if (display == nullptr || *display == '\0' || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display (run under Xvfb)");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("pulzen-stall bench", 0, 0, 1280, 720, 0);
  SDL_Renderer* sdl =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  // Covers both failures, since a missing window also leaves the renderer null. Whatever was
  // created is released here because the teardown at the end is skipped.
  if (sdl == nullptr) {
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    state.SkipWithError("no software renderer in a window");
    return;
  }
  {
    // The inner scope makes the stall and the app renderer go away before the SDL renderer and
    // window are destroyed below.
    bench::Stall stall;
    app::BuildAutoplayPlayer(*stall.engine, stall.scene, 5);
    for (int i = 0; i < 64 * 600 && GameController::CurScene != GAME_SCENE::INGAME; ++i) {
      stall.Frames(1);
    }
    // Plays 20 seconds more, the same settling time BM_RenderScreen asks of the stage. The player
    // stays enabled and goes on playing during the measured frames.
    stall.Frames(64 * 20);
    app::Renderer renderer(sdl, stall.catalog);
    renderer.Init();
    std::vector<double> presentMicros;
    presentMicros.reserve(1 << 16);
    for (auto _ : state) {
      stall.engine->Frame(bench::kFrame);
      renderer.Draw(stall.engine->scene());
      const bench::Clock::time_point t0 = bench::Clock::now();
      SDL_RenderPresent(sdl);
      const double micros = bench::Micros(bench::Clock::now() - t0);
      state.SetIterationTime(micros / 1e6);
      if (presentMicros.size() < presentMicros.capacity()) presentMicros.push_back(micros);
    }
    const bench::Summary s = bench::Summarize(std::move(presentMicros));
    state.counters["present_ms_median"] = s.median / 1000.0;
    state.counters["present_ms_mean"] = s.mean / 1000.0;
    state.counters["present_ms_p99"] = s.p99 / 1000.0;
    state.counters["present_ms_max"] = s.max / 1000.0;
  }
  // Released in the reverse order of creation: renderer, window, then the video subsystem.
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_PresentInAWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
