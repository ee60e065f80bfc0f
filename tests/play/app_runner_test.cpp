/*
 * Runs the assembled game without a window and checks what comes out: exit status, frame count,
 * screenshot pixels, log lines and stored preferences. Further tests take the pieces around it one
 * at a time: command line, letterbox, bounded report, sound synthesis and sprite and text drawing.
 * The runner tests fill a RunOptions, let a Runner play it to the end and look at its scene while
 * it is still alive. The drawing tests add objects to a scene, step a frame, draw it offscreen and
 * read pixels back. Report, the log, input and the current scene are reached through static calls,
 * so a test has to clear or scope what it changes there.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/audio_synth.h"
#include "app/autoplay_player.h"
#include "app/letterbox.h"
#include "app/offscreen_canvas.h"
#include "app/renderer.h"
#include "app/report.h"
#include "app/run_options.h"
#include "app/runner.h"
#include "app/sprite_catalog.h"
#include "core/game_controller.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "platform/preference_store.h"

namespace {

// Unique per process: ctest runs the cases side by side.
std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         (name + "_" + std::to_string(static_cast<long long>(getpid())));
}

// Returns the colour as 0xRRGGBB without alpha, so pictures of different pixel formats compare
// alike. Rows are stepped by pitch, which may be larger than width times pixel size, and memcpy
// avoids a misaligned read. The caller locks the surface and keeps x and y inside it.
Uint32 PixelAt(SDL_Surface* s, int x, int y) {
  const auto* row =
      static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
  Uint32 p = 0;
  std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * s->format->BytesPerPixel,
              s->format->BytesPerPixel);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(p, s->format, &r, &g, &b);
  return (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) | b;
}

TEST(AppRunner, HeadlessRunOfThreeSecondsSavesAPictureOfTheStall) {
  const std::filesystem::path png = TempPath("pulzen_runner_shot").replace_extension(".png");
  app::RunOptions options;
  options.headless = true;
  options.seconds = 3.0;
  options.screenshot = png.string();
  options.dataDir = TempPath("pulzen_runner_data").string();
  engine::LogCapture log;
  {
    // The runner lives in its own block so that it is destroyed before the log, the picture and
    // the data folder are looked at or removed. Its scene can be asked only inside the block.
    app::Runner runner(options);
    ASSERT_EQ(runner.Run(), 0);
    EXPECT_EQ(runner.frames(), 192);  // 3 s of 1/64 s frames
    EXPECT_NE(runner.scene().counter.Get(), nullptr);
    EXPECT_NE(runner.scene().streetLayer.Get(), nullptr);
  }
  // Every sprite the background uses is in the sprite map.
  EXPECT_FALSE(log.Contains("no picture for"));
  EXPECT_FALSE(log.Contains("cannot be drawn"));

  ASSERT_TRUE(std::filesystem::exists(png));
  SDL_Surface* shot = IMG_Load(png.string().c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 1280);
  EXPECT_EQ(shot->h, 720);
  std::set<Uint32> colours;
  SDL_LockSurface(shot);
  // A step of 7 pixels samples 103 rows of 183 pixels, 18,849 in all, enough to tell a drawn stall
  // from a blank frame without visiting each pixel.
  for (int y = 0; y < shot->h; y += 7) {
    for (int x = 0; x < shot->w; x += 7) colours.insert(PixelAt(shot, x, y));
  }
  SDL_UnlockSurface(shot);
  SDL_FreeSurface(shot);
  std::filesystem::remove(png);
  // The failing screenshot test uses the same folder name, so in one process leftovers here would
  // become its starting data.
  std::filesystem::remove_all(options.dataDir);
  EXPECT_GT(colours.size(), 20u) << "the picture is nearly one colour";
}

// A screenshot that can't be written whole fails the run (exit status 1) with an error.
// Headless, only the player (--autoplay) moves on from the title; the options' player
// settings reach it.
TEST(AppRunner, WithoutThePlayerAHeadlessRunWaitsOnTheTitle) {
  // The second and third cases set one player option each, so a mix-up of the two on the way to
  // the player shows.
  const struct {
    bool autoplay;
    double errors;
    bool idle;
  } cases[] = {{false, 0.0, false}, {true, 0.75, false}, {true, 0.0, true}};
  for (const auto& c : cases) {
    app::RunOptions options;
    options.headless = true;
    options.seconds = 8.0;
    options.autoplay = c.autoplay;
    options.autoplayErrors = c.errors;
    options.autoplayIdle = c.idle;
    options.dataDir = TempPath("pulzen_runner_wait").string();
    {
      app::Runner runner(options);
      // Eight seconds are enough for the player to get from the title into a stage; without it the
      // same time must leave the title showing.
      ASSERT_EQ(runner.Run(), 0);
      EXPECT_EQ(GameController::CurScene,
                c.autoplay ? GAME_SCENE::INGAME : GAME_SCENE::TITLE_SCREEN);
      EXPECT_EQ(runner.scene().autoplay.Get() != nullptr, c.autoplay);
      if (const app::AutoplayPlayer* player = runner.scene().autoplay.Get()) {
        EXPECT_FLOAT_EQ(player->_wrongMoveChance, static_cast<float>(c.errors));
        EXPECT_EQ(player->_idle, c.idle);
      }
    }
    std::filesystem::remove_all(options.dataDir);
  }
}

TEST(AppRunner, ScreenshotThatCantBeWrittenFailsTheRun) {
  // The two paths fail at different moments. The first can't be opened, as its folder doesn't
  // exist; /dev/full opens normally but refuses the data with "no space left", so the run has to
  // check the write as well as the open.
  for (const char* path : {"/nonexistent-folder/for/sure/out.png", "/dev/full"}) {
    app::RunOptions options;
    options.headless = true;
    options.seconds = 0.25;
    options.screenshot = path;
    options.dataDir = TempPath("pulzen_runner_data").string();
    engine::LogCapture log;
    {
      app::Runner runner(options);
      EXPECT_EQ(runner.Run(), 1) << path;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "screenshot")) << path;
    std::filesystem::remove_all(options.dataDir);
  }
  // Tidying up a half-written picture must not delete the device itself, which could happen when
  // the tests run as root.
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

// A long run's report keeps its last lines and its counters, not every line ever added.
TEST(Report, KeepsABoundedTailOfLines) {
  // Report's lines and counters are static, so whatever an earlier test in this process added
  // would shift the numbers below. The Clear at the end does the same for later tests.
  app::Report::Clear();
  const std::size_t extra = 50;
  for (std::size_t i = 0; i < app::Report::kMaxLines + extra; ++i) {
    app::Report::Line("line " + std::to_string(i));
    app::Report::Count("lines");
  }
  EXPECT_EQ(app::Report::lines().size(), app::Report::kMaxLines);
  EXPECT_EQ(app::Report::droppedLines(), static_cast<long long>(extra));
  EXPECT_NE(app::Report::lines().front().find("line 50"), std::string::npos);
  const std::string text = app::Report::Text();
  EXPECT_NE(text.find("50 earlier lines left out"), std::string::npos);
  EXPECT_NE(text.find("lines: 250"), std::string::npos);
  app::Report::Clear();
}

// The player presses Escape on the title and then Quit: the run ends after that frame and
// what the preferences held only in memory is written.
TEST(AppRunner, QuitFromTheTitleEndsAHeadlessRunWithTheStoresWritten) {
  app::RunOptions options;
  options.headless = true;
  options.seconds = 30.0;
  options.dataDir = TempPath("pulzen_runner_quit").string();
  app::Runner runner(options);
  // Start is called ahead of Run here so that the frame hook can be added before the frames are
  // counted.
  runner.Start();
  int frame = 0;
  // The hook plays the user by frame number. It holds references to runner and frame, so both must
  // outlive the run.
  runner.engine().AddFrameHook([&runner, &frame] {
    ++frame;
    const engine::GameObject* quit = runner.scene().quitButton.Get();
    // The button's place is worked out anew on each frame, since it may not exist or may still
    // move early on. The pointer needs screen coordinates, hence the trip through the camera.
    const engine::Vector2 at =
        quit != nullptr ? engine::Camera::main().WorldToScreen(quit->transform().position().xy())
                        : engine::Vector2{};
    // No Save() follows, so the value can reach the disk only if quitting writes the store.
    if (frame == 100) platform::PreferenceStore::Instance().SetInt("UnsavedUntilQuit", 7);
    if (frame == 160) engine::Input::KeyDown(engine::KeyCode::Escape);
    // Press and release fall on neighbouring frames at the same kind of position, which makes a
    // tap. The 40 frames since Escape give the quit screen time to appear.
    if (frame == 200) engine::Input::PointerDown(at);
    if (frame == 201) engine::Input::PointerUp(at);
  });
  ASSERT_EQ(runner.Run(), 0);
  EXPECT_TRUE(runner.quit());
  // At 64 frames a second the full 30 seconds would be 1920 frames, so a count under 210 shows
  // that Quit ended the run and not the clock.
  EXPECT_LT(runner.frames(), 210);
  // A second store on the same folder reads from disk, not from the memory of the store that was
  // written to.
  platform::PreferenceStore written(options.dataDir);
  EXPECT_EQ(written.GetInt("UnsavedUntilQuit", 0), 7);
  std::filesystem::remove_all(options.dataDir);
}

// When ok is false the remaining fields are not compared, and the table fills them with zeros.
struct ParseCase {
  std::vector<const char*> args;
  bool ok;
  bool headless;
  double seconds;
  unsigned long long seed;
  std::string screenshot;
};

TEST(RunOptions, ParsesTheCommandLine) {
  // The first row gives the defaults: 10 seconds, seed 1, a window and no screenshot. Several rows
  // stand in pairs on both sides of a limit: 18446744073709551615 is the largest 64-bit seed and
  // one more is refused; 29 February exists in 2028 but not in 2027. A number must use up its
  // whole text, so "3s" fails, and switches such as --headless take no value.
  const ParseCase cases[] = {
      {{}, true, false, 10.0, 1, ""},
      {{"--headless", "--seconds", "3", "--screenshot", "out.png"}, true, true, 3.0, 1, "out.png"},
      {{"--headless", "--seconds=2.5", "--seed=42"}, true, true, 2.5, 42, ""},
      {{"--seed", "18446744073709551615"}, true, false, 10.0, 18446744073709551615ull, ""},
      {{"--autoplay", "--events", "--data-dir", "/tmp/x"}, true, false, 10.0, 1, ""},
      {{"--settings-dir", "/tmp/s", "--headless"}, true, true, 10.0, 1, ""},
      {{"--settings-dir"}, false, false, 0, 0, ""},
      {{"--settings-dir="}, false, false, 0, 0, ""},
      {{"--seconds"}, false, false, 0, 0, ""},
      {{"--seconds", "-1"}, false, false, 0, 0, ""},
      {{"--seconds", "nan"}, false, false, 0, 0, ""},
      {{"--seconds", "3s"}, false, false, 0, 0, ""},
      {{"--seed", "-3"}, false, false, 0, 0, ""},
      {{"--seed", "18446744073709551616"}, false, false, 0, 0, ""},
      {{"--screenshot="}, false, false, 0, 0, ""},
      {{"--headless=yes"}, false, false, 0, 0, ""},
      {{"--fullscreen"}, false, false, 0, 0, ""},
      {{"--now", "2027-03-10T10:00", "--tutorial"}, true, false, 10.0, 1, ""},
      {{"--now=2028-02-29T23:59"}, true, false, 10.0, 1, ""},
      {{"--now"}, false, false, 0, 0, ""},
      {{"--now", "2027-02-29T10:00"}, false, false, 0, 0, ""},
      {{"--now", "2027-03-10 10:00"}, false, false, 0, 0, ""},
      {{"--now", "2027-03-10T24:00"}, false, false, 0, 0, ""},
      {{"--tutorial=1"}, false, false, 0, 0, ""},
  };
  for (const ParseCase& c : cases) {
    // As in main, the first entry is the program's name and the arguments follow it.
    std::vector<const char*> argv{"pulzen-stall"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string joined;
    for (const char* a : c.args) joined += std::string(a) + " ";
    // Fresh options for each row, so that nothing set by the row before can pass for a default.
    app::RunOptions o;
    std::string error;
    const bool ok = app::RunOptions::Parse(static_cast<int>(argv.size()), argv.data(), o, error);
    ASSERT_EQ(ok, c.ok) << joined << error;
    if (!ok) {
      // A refusal must come with a message, since the caller has nothing else to tell the user.
      EXPECT_FALSE(error.empty()) << joined;
      continue;
    }
    EXPECT_EQ(o.headless, c.headless) << joined;
    EXPECT_DOUBLE_EQ(o.seconds, c.seconds) << joined;
    EXPECT_EQ(o.seed, c.seed) << joined;
    EXPECT_EQ(o.screenshot, c.screenshot) << joined;
  }
}

TEST(RunOptions, ThePlayersWrongMovesAndIdlenessEachBringThePlayer) {
  // The chance of a wrong move runs from 0 to 1 with both ends allowed. Even 0 brings the player,
  // so it is the option's presence that counts and not its value.
  const struct {
    std::vector<const char*> args;
    bool ok;
    double errors;
    bool idle;
  } cases[] = {
      {{"--autoplay-errors", "0.25"}, true, 0.25, false},
      {{"--autoplay-errors=1"}, true, 1.0, false},
      {{"--autoplay-errors", "0"}, true, 0.0, false},
      {{"--autoplay-idle", "--headless"}, true, 0.0, true},
      {{"--autoplay-errors", "1.5"}, false, 0, false},
      {{"--autoplay-errors", "-0.1"}, false, 0, false},
      {{"--autoplay-errors", "some"}, false, 0, false},
      {{"--autoplay-errors"}, false, 0, false},
      {{"--autoplay-idle=yes"}, false, 0, false},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv{"pulzen-stall"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    app::RunOptions o;
    std::string error;
    const bool ok = app::RunOptions::Parse(static_cast<int>(argv.size()), argv.data(), o, error);
    // The message uses args.front(), so a row here needs at least one argument.
    ASSERT_EQ(ok, c.ok) << c.args.front() << " " << error;
    if (!ok) continue;
    EXPECT_TRUE(o.autoplay);
    EXPECT_DOUBLE_EQ(o.autoplayErrors, c.errors);
    EXPECT_EQ(o.autoplayIdle, c.idle);
  }
}

struct BoxCase {
  int w, h;
  float x, y;    // window pixel
  float rx, ry;  // expected reference pixel
};

TEST(Letterbox, MapsWindowPixelsToTheReferenceScreen) {
  // The picture keeps its shape at the largest scale that fits and is centred. A 1280x1000 window
  // has scale 1, so 720 of its 1000 rows are used and (1000 - 720) / 2 = 140 remain on each side;
  // window row 860 is then reference row 720. The odd 641x361 window checks that the middle still
  // maps to the middle when the scale is no round number.
  const BoxCase cases[] = {
      {1280, 720, 640, 360, 640, 360},
      {2560, 1440, 2560, 1440, 1280, 720},
      {1280, 1000, 0, 140, 0, 0},  // bars above and below: 140 px each
      {1280, 1000, 1280, 860, 1280, 720},
      {1920, 720, 320, 0, 0, 0},  // bars left and right: 320 px each
      {1920, 720, 960, 360, 640, 360},
      {1920, 720, 10, 360, 0, 360},  // in a bar: clamped to the edge
      {641, 361, 320.5f, 180.5f, 640, 360},
  };
  for (const BoxCase& c : cases) {
    app::Letterbox box(c.w, c.h);
    const auto p = box.ToReference(c.x, c.y, true);
    EXPECT_NEAR(p.x, c.rx, 0.01f) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    EXPECT_NEAR(p.y, c.ry, 0.01f) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    const auto back = box.ToTarget(c.rx, c.ry);
    // The way back is checked only for points inside the picture. A clamped point can't return:
    // window x 10 becomes reference 0, which leads back to 320.
    if (box.Contains(c.x, c.y)) {
      EXPECT_NEAR(back.x, c.x, 0.01f);
      EXPECT_NEAR(back.y, c.y, 0.01f);
    }
  }
}

// Reads the ids and categories from the game's own sound table, so a sound added there is tested
// without a change here. A missing or malformed file gives an empty list and no exception.
std::vector<std::pair<std::string, std::string>> SoundIdsFromTable() {
  std::ifstream in(std::string(PULZEN_DATA_DIR) + "/settings/audio.json");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::pair<std::string, std::string>> ids;
  // With exceptions switched off, the parser marks bad text as discarded, and an unreadable file's
  // empty text ends up there too.
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.contains("items")) return ids;
  for (const auto& [id, item] : doc["items"].items()) {
    ids.emplace_back(id, item.value("category", std::string()));
  }
  return ids;
}

TEST(AudioSynth, EverySoundIdOfTheGameSoundsAndStops) {
  const auto ids = SoundIdsFromTable();
  // Guards against an empty or shortened table, with which the loop below would pass while testing
  // little.
  ASSERT_GE(ids.size(), 45u);
  app::AudioSynth synth;  // never opened: we listen through Render
  // A quarter of a second per sound: long enough to hear it start, short enough to go through the
  // whole table.
  std::vector<float> buf(app::AudioSynth::kSampleRate / 4);
  int handle = 0;
  for (const auto& [id, category] : ids) {
    ++handle;
    synth.Play(handle, id, category, 1.0f, id.find("Loop") != std::string::npos);
    synth.Render(buf.data(), static_cast<int>(buf.size()));
    double energy = 0.0;
    bool finite = true;
    for (float s : buf) {
      // Samples outside -1 to 1 would be clipped by a sound device, and a single NaN would spoil
      // the energy sum, so both are caught per sample.
      finite = finite && std::isfinite(s) && std::abs(s) <= 1.0f;
      energy += static_cast<double>(s) * s;
    }
    EXPECT_TRUE(finite) << id;
    // The root of the mean square is the average loudness. Using it instead of the peak means one
    // stray click doesn't count as a sound.
    EXPECT_GT(std::sqrt(energy / buf.size()), 0.005) << id << " is silent";
    synth.Stop(handle);
    // Only the first 64 samples are rendered again. The rest of the buffer still holds the sound
    // from before Stop, so the silence check ends at 64 as well.
    synth.Render(buf.data(), 64);
    EXPECT_EQ(synth.activeVoices(), 0) << id << " still plays after Stop";
    for (int i = 0; i < 64; ++i) EXPECT_EQ(buf[static_cast<std::size_t>(i)], 0.0f) << id;
  }
}

TEST(AudioSynth, CueFollowsTheSoundName) {
  const struct {
    const char* id;
    app::SynthVoice voice;
    bool loop;
  } cases[] = {
      {"sfxIngameCoinTap", app::SynthVoice::Clink, false},
      {"sfxCoinLoop", app::SynthVoice::Clink, true},
      {"sfxIngameWrongItem", app::SynthVoice::Buzz, false},
      {"sfxButtonBack", app::SynthVoice::Blip, false},
      {"sfxResultStar2", app::SynthVoice::Chime, false},
      {"sfxIngameCookingLoop", app::SynthVoice::Sizzle, true},
      {"mskIngameLoop", app::SynthVoice::Music, true},
      {"msxStoryMusic", app::SynthVoice::Music, true},
      {"sfxNeverHeardOf", app::SynthVoice::Blip, false},
      {"", app::SynthVoice::Blip, false},
  };
  for (const auto& c : cases) {
    const app::SynthCue cue = app::CueForSoundId(c.id);
    EXPECT_EQ(cue.voice, c.voice) << c.id;
    EXPECT_EQ(cue.loop, c.loop) << c.id;
  }
}

TEST(AudioSynth, OneShotsEndAndQuietVolumeIsSilent) {
  app::AudioSynth synth;
  // Two seconds of samples, more than a button sound lasts, so its voice must have ended by itself
  // without a Stop.
  std::vector<float> buf(app::AudioSynth::kSampleRate * 2);
  synth.Play(1, "sfxButtonOK", "GeneralSFX", 1.0f, false);
  synth.Render(buf.data(), static_cast<int>(buf.size()));
  EXPECT_EQ(synth.activeVoices(), 0);
  synth.Play(2, "mskMenuLoop", "MUSIC", 1.0f, true);
  synth.SetVolume(2, 0.0f);  // the toolkit's answer to music switched off
  synth.Render(buf.data(), 4800);
  for (int i = 0; i < 4800; ++i) ASSERT_EQ(buf[static_cast<std::size_t>(i)], 0.0f);
  // Muting must not end the voice: a loop dropped at volume 0 could not be heard again when its
  // volume is turned back up.
  EXPECT_EQ(synth.activeVoices(), 1);
}

// Draws a scene offscreen and reads pixels back.
class RendererTest : public ::testing::Test {
 protected:
  // The order matters: the renderer is built from the open canvas and the filled catalog. The two
  // sprites are plain red shapes, one square-cornered and one rounded, so a test can look for red
  // and needs no picture files.
  void SetUp() override {
    ASSERT_TRUE(canvas.Open());
    ASSERT_TRUE(catalog.LoadText(R"({"sprites": {
        "t/rect": {"shape": "rect", "color": "#ff0000ff", "w": 4, "h": 4},
        "t/round": {"shape": "roundrect", "color": "#ff0000ff", "w": 4, "h": 4}}})",
                                 "test"));
    renderer = std::make_unique<app::Renderer>(canvas.renderer(), catalog);
    renderer->Init();
  }

  // Sizes are in world units of 100 pixels, and a new object sits at the middle of the screen. The
  // scene owns the object, so the returned pointer is good until that object is destroyed.
  engine::Image* AddImage(const char* sprite, engine::Vector2 size) {
    engine::GameObject* go = eng.scene().CreateObject("Thing");
    go->SetRectSize(size);
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = sprite;
    return image;
  }

  // Whether the pixel at a reference position came out red.
  bool RedAt(int x, int y) {
    Uint32 p = 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(canvas.renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    // Limits instead of an exact match leave room for blending and rounding. The read takes what
    // was last drawn, so Draw must come first.
    return ((p >> 16) & 0xffu) > 200 && ((p >> 8) & 0xffu) < 60;
  }

  app::OffscreenCanvas canvas;
  app::SpriteCatalog catalog;
  engine::Engine eng;
  // Declared last and so destroyed first, while the canvas and catalog it was built from still
  // exist.
  std::unique_ptr<app::Renderer> renderer;
};

TEST_F(RendererTest, FillAmountAndMirroringShowTheRightPart) {
  // The expected quadrants fix the directions. Horizontal fills from the left and Vertical from
  // the bottom; Radial360 starts at the top and goes clockwise, so 0.25 paints the top right and
  // 0.75 leaves just the top left empty. None ignores the amount, and mirroring swaps left and
  // right.
  const struct {
    engine::FillMethod method;
    float amount;
    bool mirrored;
    bool tl, tr, bl, br;  // which quadrants of the box are painted
  } cases[] = {
      {engine::FillMethod::None, 0.3f, false, true, true, true, true},
      {engine::FillMethod::Horizontal, 0.5f, false, true, false, true, false},
      {engine::FillMethod::Horizontal, 0.5f, true, false, true, false, true},
      {engine::FillMethod::Vertical, 0.5f, false, false, false, true, true},
      {engine::FillMethod::Radial360, 0.25f, false, false, true, false, false},
      {engine::FillMethod::Radial360, 0.75f, false, false, true, true, true},
      {engine::FillMethod::Horizontal, 0.0f, false, false, false, false, false},
  };
  for (const char* sprite : {"t/rect", "t/round"}) {
    for (const auto& c : cases) {
      engine::Image* image = AddImage(sprite, {4.0f, 4.0f});  // 400 px square mid-screen
      image->fillMethod = c.method;
      image->fillAmount = c.amount;
      if (c.mirrored) image->transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
      // The scene is stepped before drawing so that the new object and its scale have taken
      // effect.
      eng.Frame(1.0f / 64.0f);
      renderer->Draw(eng.scene());
      const std::string what = std::string(sprite) + " method " +
                               std::to_string(static_cast<int>(c.method)) + " amount " +
                               std::to_string(c.amount) + (c.mirrored ? " mirrored" : "");
      // The box covers x 440 to 840 and y 160 to 560. The four points lie 100 pixels from its
      // centre both ways, in the middle of the quadrants and far from edges and rounded corners.
      EXPECT_EQ(RedAt(540, 260), c.tl) << what << " top left";
      EXPECT_EQ(RedAt(740, 260), c.tr) << what << " top right";
      EXPECT_EQ(RedAt(540, 460), c.bl) << what << " bottom left";
      EXPECT_EQ(RedAt(740, 460), c.br) << what << " bottom right";
      // The old image has to be gone before the next case, or its red would show where the new one
      // leaves a gap. The frame after Destroy lets the removal take effect.
      engine::Destroy(&image->gameObject());
      eng.Frame(1.0f / 64.0f);
    }
  }
}

TEST_F(RendererTest, UnmappedSpriteDrawsABoxAndWarnsOncePerName) {
  engine::LogCapture log;
  AddImage("nowhere/pot", {2.0f, 2.0f});
  AddImage("nowhere/pot", {1.0f, 1.0f});
  // Four units to the left puts this box around x 240, away from the pixel read below.
  AddImage("nowhere/pan", {1.0f, 1.0f})->transform().SetLocalPosition({-4.0f, 0.0f, 0.0f});
  eng.Frame(1.0f / 64.0f);
  renderer->Draw(eng.scene());
  // Two pots drawn twice give four chances to warn about the same name, and one line is expected.
  renderer->Draw(eng.scene());
  EXPECT_EQ(log.CountContaining("nowhere/pot"), 1u);
  EXPECT_EQ(log.CountContaining("nowhere/pan"), 1u);
  Uint32 p = 0;
  // The larger pot covers y 260 to 460 and the smaller one y 310 to 410, so row 300 belongs to the
  // larger box alone.
  SDL_Rect r{640, 300, 1, 1};  // inside the 2x2 box, off its label
  SDL_RenderReadPixels(canvas.renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
  EXPECT_NE(p & 0xffffffu, 0x2a1d17u) << "nothing drawn for an unmapped sprite";
}

TEST_F(RendererTest, TextWithEmojiAndBrokenBytesDraws) {
  // The first text holds a whole four-byte emoji. The second has two bytes that never occur in
  // UTF-8 and ends after two bytes of a four-byte character, so a decoder that trusts the lead
  // byte would read past the end.
  for (const char* words : {"Soup \xF0\x9F\x8D\xB2 ready", "bad \xff\xfe bytes \xF0\x9F", ""}) {
    engine::GameObject* go = eng.scene().CreateObject("Label");
    go->SetRectSize({6.0f, 1.0f});
    auto* text = go->AddComponent<engine::Text>();
    text->text = words;
    text->fontSize = 48.0f;
    eng.Frame(1.0f / 64.0f);
    renderer->Draw(eng.scene());
    // A label without words is skipped and not counted, while broken bytes must not make the whole
    // label disappear.
    EXPECT_EQ(renderer->stats().texts, words[0] == '\0' ? 0 : 1) << words;
    engine::Destroy(go);
    eng.Frame(1.0f / 64.0f);
  }
}

}  // namespace
