/*
 * Runs the game either headless, at a fixed frame length for a set span of game time, or in an SDL
 * window whose frames follow the clock. Both paths go through Start, which applies the options,
 * loads the sprites and builds the scene; a window session that finds no display turns into a
 * headless run. Folders, clock, log level and audio backend are shared by the whole process, so
 * the destructor puts them back.
 */
#include "app/runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/audio_synth.h"
#include "app/autoplay_player.h"
#include "app/event_printer.h"
#include "app/letterbox.h"
#include "app/offscreen_canvas.h"
#include "app/renderer.h"
#include "app/report.h"
#include "app/tutorial_demo.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite_sizes.h"
#include "platform/audio_toolkit.h"
#include "platform/data_folder.h"
#include "platform/local_clock.h"
#include "platform/local_games_service.h"
#include "platform/main_thread_dispatcher.h"
#include "platform/preference_store.h"
#include "platform/quit_plugin.h"
#include "platform/save_store.h"

namespace app {

namespace {

// 1/64 is exact in binary, so the cast to float changes nothing and 10 seconds are exactly 640
// frames.
constexpr double kHeadlessFrame = 1.0 / 64.0;
constexpr float kMaxFrameSeconds = 0.1f;  // a stall (window drag, breakpoint) is one long frame

// Keys outside this table become None, which the event loop drops. The back key of a device counts
// as Escape.
engine::KeyCode KeyFor(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return engine::KeyCode::Escape;
    case SDLK_x:
      return engine::KeyCode::X;
    case SDLK_c:
      return engine::KeyCode::C;
    case SDLK_l:
      return engine::KeyCode::L;
    case SDLK_h:
      return engine::KeyCode::H;
    case SDLK_b:
      return engine::KeyCode::B;
    case SDLK_F2:
      return engine::KeyCode::F2;
    default:
      return engine::KeyCode::None;
  }
}

engine::Vector2 ToScreen(const Letterbox& box, int x, int y) {
  const Letterbox::Point p = box.ToReference(static_cast<float>(x), static_cast<float>(y), true);
  return engine::Vector2{p.x, p.y};
}

}  // namespace

Runner::Runner(RunOptions options) : _options(std::move(options)) {}

// Undoes what Start and Run set for the process, so that a later Runner begins from the defaults.
// An override is put back only if its option was given, and the stores close before the data
// folder is changed under them.
Runner::~Runner() {
  platform::AudioToolkit::Instance().SetBackend(nullptr);
  // The engine goes while the stores are still open, so whatever its teardown saves is part of the
  // closing writes.
  _engine.reset();
  // Quitting: the cloud writes asked for are finished, and what the stores hold is written
  // and checkpointed before the files close.
  platform::LocalGamesService::FinishSharedWrites();
  platform::SaveStore::CloseInstance();
  platform::PreferenceStore::CloseInstance();
  Report::SetEcho(false);
  engine::Log::SetEchoLevel(engine::LogLevel::Info);
  if (!_options.dataDir.empty()) platform::DataFolder::ResetToDefault();
  if (!_options.settingsDir.empty()) platform::DataFolder::SetSettingsFolder({});
  if (!_options.cloudDir.empty()) platform::LocalGamesService::UseCloudFolder({});
  if (!_options.now.empty()) platform::LocalClock::UseRealClock();
}

void Runner::Start() {
  // Both run paths call Start; a second call must not rebuild the engine and the scene.
  if (_started) return;
  _started = true;
  platform::QuitPlugin::Instance().Reset();  // a quit belongs to the run that asked for it
  if (!_options.dataDir.empty()) platform::DataFolder::SetCurrent(_options.dataDir);
  if (!_options.settingsDir.empty()) platform::DataFolder::SetSettingsFolder(_options.settingsDir);
  if (!_options.cloudDir.empty()) platform::LocalGamesService::UseCloudFolder(_options.cloudDir);
  _engine = std::make_unique<engine::Engine>();
  _engine->SetDataRoot(platform::DataFolder::Content().string());
  engine::Log::Info("content from " + platform::DataFolder::Content().string());
  // The clock runs on from the given start with this engine's game time.
  if (!_options.now.empty()) {
    std::string why;
    // Parse has checked this text already, but a Runner can be given options that never went
    // through it; an error is logged and the run goes on.
    if (!platform::LocalClock::ScriptFromText(_options.now, &why)) engine::Log::Error(why);
  }
  // Seeded before the scene is built, so random draws made while building repeat with the seed
  // too.
  engine::Random::Seed(_options.seed);
  _catalog.LoadDirectory((platform::DataFolder::Content() / "sprites").string());
  _catalog.RegisterNativeSizes();
  // The report is static and may hold lines of an earlier run; clearing it before BuildScene keeps
  // the lines the building adds.
  Report::Clear();
  // With --events stdout carries only the JSON lines; the summary goes to stderr.
  Report::SetEcho(false);
  BuildScene(*_engine, _scene);
  if (_options.events && _scene.eventPrinter) _scene.eventPrinter->_out = stdout;
  if (_options.autoplay) {
    AutoplayPlayer* player = BuildAutoplayPlayer(*_engine, _scene, _options.seed).Get();
    player->_wrongMoveChance = static_cast<float>(_options.autoplayErrors);
    player->_idle = _options.autoplayIdle;
  }
  if (_options.tutorial) BuildTutorialDemo(*_engine, _scene);
}

int Runner::Run() {
  // stderr is for what went wrong, in the window as headless; --verbose shows every line.
  engine::Log::SetEchoLevel(_options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
  return _options.headless ? RunHeadless() : RunWindow();
}

int Runner::RunHeadless() {
  Start();
  // Rounds up, so a span that is no whole number of frames gets one more: 0.02 seconds are 1.28
  // frames and run 2. Zero seconds run none.
  const auto frames = static_cast<std::int64_t>(std::ceil(_options.seconds / kHeadlessFrame));
  for (std::int64_t i = 0; i < frames; ++i) {
    _engine->Frame(static_cast<float>(kHeadlessFrame));
    ++_frames;
    if (QuitAsked()) break;
  }
  WriteStores();
  bool ok = true;
  if (!_options.screenshot.empty()) ok = SaveScreenshot(_options.screenshot);
  // Reports the frames run, not the seconds asked for: a quit after 96 frames gives 1.5 seconds.
  PrintSummary(static_cast<double>(_frames) * kHeadlessFrame);
  return ok ? 0 : 1;
}

bool Runner::QuitAsked() {
  // A request is noted and reported once; later calls return the kept answer.
  if (_quit || !platform::QuitPlugin::Instance().quitRequested()) return _quit;
  _quit = true;
  Report::Line("the player quit");
  return true;
}

void Runner::WriteStores() { platform::PreferenceStore::Instance().Save(); }

bool Runner::SaveScreenshot(const std::string& path) {
  OffscreenCanvas canvas;
  if (!canvas.Open()) return false;
  // Declared after the canvas, so it is destroyed first, while the SDL renderer it draws with
  // still exists. It draws the scene as the last frame left it, without advancing the game.
  Renderer renderer(canvas.renderer(), _catalog);
  renderer.Init();
  renderer.Draw(_engine->scene());
  const bool ok = renderer.SaveScreenshot(path);
  if (ok) std::fprintf(_options.events ? stderr : stdout, "screenshot: %s\n", path.c_str());
  return ok;
}

void Runner::PrintSummary(double seconds) const {
  std::FILE* out = _options.events ? stderr : stdout;
  std::fprintf(out, "pulzen-stall headless: %lld frames, %.3f game seconds, seed %llu\n",
               static_cast<long long>(_frames), seconds,
               static_cast<unsigned long long>(_options.seed));
  const std::string text = Report::Text();
  if (!text.empty()) std::fputs(text.c_str(), out);
  std::fflush(out);
}

int Runner::RunWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "no display (%s): running headless for %g game seconds\n", SDL_GetError(),
                 _options.seconds);
    return RunHeadless();
  }
  // SDL falls back to its offscreen driver when no display answers; a window there is
  // invisible, so that means headless too, unless that driver was asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    std::fprintf(stderr, "no display: running headless for %g game seconds\n", _options.seconds);
    return RunHeadless();
  }
  // Chosen after both headless fallbacks, so those keep the default seed, and before Start, which
  // feeds it to the random source.
  if (!_options.seedGiven) {
    _options.seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  }
  Start();
  // SDL reads this hint when a texture is created, so it must be set before the renderer makes
  // one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Window* window = SDL_CreateWindow("Pulzen Stall", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, 1280, 720, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    engine::Log::Error(std::string("window: cannot open: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  SDL_SetWindowMinimumSize(window, 320, 180);
  SDL_Renderer* sdl =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // True for the accelerated renderer, which was asked to wait for the display; the software one
  // below is paced by the delay at the end of the loop.
  bool vsync = sdl != nullptr;
  if (sdl == nullptr) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (sdl == nullptr) {
    engine::Log::Error(std::string("window: no renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  {
    // Lives in an inner block so that it is destroyed before SDL_DestroyRenderer, as its textures
    // belong to that SDL renderer.
    Renderer renderer(sdl, _catalog);
    renderer.Init();
    AudioSynth synth;
    synth.Open();
    // The backend is a pointer to a local, so it must be taken back before the block ends, as must
    // the render callback that refers to the local renderer.
    platform::AudioToolkit::Instance().SetBackend(&synth);
    Report::SetEcho(!_options.events);  // no summary at the end of a window session

    // Pointer positions go through our own letterbox of the window (not the renderer's
    // output, which may have more pixels on a high-density screen).
    Letterbox pointerBox;
    auto resize = [&] {
      int w = 0;
      int h = 0;
      SDL_GetWindowSize(window, &w, &h);
      pointerBox.Resize(w, h);
      renderer.UpdateTargetSize();
    };
    resize();
    _engine->SetRenderCallback([&renderer, this] { renderer.Draw(_engine->scene()); });

    // The window's frames follow the clock: a service's answer waiting for the disk comes a
    // frame later rather than holding up this one.
    platform::MainThreadDispatcher::Instance().SetWaitForUnfinished(false);
    // Pairs a press with one release: a press sets it, a release or lost focus clears it, and
    // moves and releases without it are ignored.
    bool pressed = false;
    bool running = true;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (running) {
      SDL_Event ev;
      while (SDL_PollEvent(&ev) != 0) {
        switch (ev.type) {
          case SDL_QUIT:
            running = false;
            break;
          case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resize();
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pressed) {
              // The release will never come: lift the finger where it was.
              pressed = false;
              engine::Input::PointerUp(engine::Input::pointerPosition());
            }
            break;
          case SDL_MOUSEBUTTONDOWN:
            // A press in the bars beside the picture is ignored, but a drag that began inside goes
            // on when the mouse leaves the picture.
            if (ev.button.button == SDL_BUTTON_LEFT && !pressed &&
                pointerBox.Contains(static_cast<float>(ev.button.x),
                                    static_cast<float>(ev.button.y))) {
              pressed = true;
              engine::Input::PointerDown(ToScreen(pointerBox, ev.button.x, ev.button.y));
            }
            break;
          case SDL_MOUSEMOTION:
            // A mouse is a finger: it moves the pointer only while pressed.
            if (pressed) engine::Input::PointerMove(ToScreen(pointerBox, ev.motion.x, ev.motion.y));
            break;
          case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && pressed) {
              pressed = false;
              engine::Input::PointerUp(ToScreen(pointerBox, ev.button.x, ev.button.y));
            }
            break;
          case SDL_KEYDOWN:
            // A held key counts once; SDL's repeats are dropped.
            if (ev.key.repeat == 0) {
              const engine::KeyCode key = KeyFor(ev.key.keysym.sym);
              if (key != engine::KeyCode::None) engine::Input::KeyDown(key);
            }
            break;
          default:
            break;
        }
      }
      if (!running) break;
      const Uint64 now = SDL_GetPerformanceCounter();
      // After a 3 second stall the game advances by 0.1 seconds; the rest is lost, because last
      // moves to now.
      const float dt = std::clamp(static_cast<float>(static_cast<double>(now - last) / freq), 0.0f,
                                  kMaxFrameSeconds);
      last = now;
      _engine->Frame(dt);
      ++_frames;
      SDL_RenderPresent(sdl);
      if (QuitAsked()) break;
      // Without vsync the loop would spin; a 15 ms pause holds it to about 66 frames a second at
      // most.
      if (!vsync) SDL_Delay(15);
    }
    WriteStores();
    // The dispatcher outlives this session, so its waiting is switched back on for a later run in
    // the same process.
    platform::MainThreadDispatcher::Instance().SetWaitForUnfinished(true);
    _engine->SetRenderCallback(engine::Action{});
    platform::AudioToolkit::Instance().SetBackend(nullptr);
    Report::SetEcho(false);
  }
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return 0;
}

}  // namespace app
