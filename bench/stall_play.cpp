// The stall in play: frame cost of a busy stage (three customers, the pot cooking, coins
// flying) as median and p99, heap allocations in frames where nothing is spawned, game
// seconds per wall second over whole stages played by the autoplay player, start-up to
// the first frame, in which the title shows (in the process, and a whole one-frame
// process), and the window's render time of a busy stage at 1280x720.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay_player.h"
#include "app/offscreen_canvas.h"
#include "app/renderer.h"
#include "app/scene_assembly.h"
#include "app/sprite_catalog.h"
#include "bench/support/allocation_counter.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "stage/customer_class.h"
#include "stage/customer_manager.h"
#include "stage/customer_slot.h"
#include "stage/food_slot.h"
#include "stage/stage_manager.h"

extern "C" char** environ;

namespace {

constexpr float kFrame = static_cast<float>(engine::Time::kHeadlessFrame);
using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The game as the headless runner starts it: sprite sizes, one seed, the whole scene.
// An empty folder keeps the stores in memory.
struct Stall {
  explicit Stall(const std::filesystem::path& folder = {}, std::uint64_t seed = 7) {
    engine::Log::SetQuiet(true);
    // Each copy starts as a new run of the game does: on the title, nothing open.
    GameController::CurScene = GAME_SCENE::TITLE_SCREEN;
    GameController::CurPopupDialog = POPUP_DIALOG::NONE;
    GameController::EpisodeSelectId = 0;
    StageManager::GamePlayStart = false;
    StageManager::_storeClose = false;
    if (folder.empty()) {
      platform::DataFolder::SetMemoryOnly();
    } else {
      platform::DataFolder::SetCurrent(folder);
    }
    engine = std::make_unique<engine::Engine>();
    engine::Random::Seed(seed);
    catalog.LoadDirectory(std::string(PULZEN_DATA_DIR) + "/sprites");
    catalog.RegisterNativeSizes();
    app::BuildScene(*engine, scene);
  }
  ~Stall() {
    engine.reset();
    platform::SaveStore::CloseInstance();
    platform::PreferenceStore::CloseInstance();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kFrame);
  }
  // The first frame (the title), then the current stage, asked for as the stage confirm's
  // start button asks for it.
  void StartStage() {
    Frames(1);
    EventManager::PlayStageMethod(StageManager::Instance->_curStage);
  }

  app::SpriteCatalog catalog;
  std::unique_ptr<engine::Engine> engine;
  app::StallScene scene;
};

int WaitingCustomers(const Stall& stall) {
  int n = 0;
  for (const auto& slot : stall.scene.counterSlots) {
    const CustomerClass* c = slot ? slot->CurrentCustomer() : nullptr;
    n += c != nullptr && c->_state == CUSTOMER_STATE::WAITING_ORDER;
  }
  return n;
}

// Starts the pot cooking (when it is not already) and sends a payout of coins flying from
// every counter slot: the busiest moment of a stage short of a tap.
void Arm(Stall& stall) {
  FoodSlot* pot = stall.scene.pot.Get();
  if (pot->_cookPhase == COOK_TYPE::COOKING_FINISH || pot->_cookPhase == COOK_TYPE::IDLE) {
    pot->_soupCount = 0.0f;
    pot->_cookPhase = COOK_TYPE::IDLE;
    pot->OnCookButtonPressed();
  }
  for (const auto& slot : stall.scene.counterSlots) {
    CustomerManager::Instance->SpawnCoinSatter(slot->_coinSpawnPos.Get(), 1500.0f);
  }
}

// Plays the first stage until three customers wait at the counter (the first stages'
// customers wait an hour), then arms it.
bool MakeBusy(Stall& stall) {
  stall.StartStage();
  for (int i = 0; i < 64 * 60 && WaitingCustomers(stall) < 3; ++i) stall.Frames(1);
  if (WaitingCustomers(stall) < 3) return false;
  Arm(stall);
  stall.Frames(64);  // every copy of this kind of moment exists once
  Arm(stall);
  return true;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  const auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
  return v[at];
}

void BM_BusyStageFrame(benchmark::State& state) {
  Stall stall;
  if (!MakeBusy(stall)) {
    state.SkipWithError("three customers never stood at the counter");
    return;
  }
  // Coins fly 1.6 s; a new payout starts every 96 frames, so coins are always in the air.
  constexpr int kArmEvery = 96;
  std::vector<double> frameMicros;
  // Frames in which nothing is spawned: no payout starts and no object is made (street
  // walkers are made fresh, by design, at random times).
  std::vector<long long> quietAllocations;
  std::vector<double> quietMicros;
  quietMicros.reserve(1 << 16);
  frameMicros.reserve(1 << 16);
  quietAllocations.reserve(1 << 16);
  int frame = 0;
  for (auto _ : state) {
    bool armed = false;
    if (++frame % kArmEvery == 0) {
      Arm(stall);
      armed = true;
    }
    const std::size_t objects = stall.engine->scene().objectCount();
    const long long before = bench::AllocationCount();
    const Clock::time_point t0 = Clock::now();
    stall.engine->Frame(kFrame);
    const Clock::time_point t1 = Clock::now();
    const long long made = bench::AllocationCount() - before;
    if (frameMicros.size() < frameMicros.capacity()) frameMicros.push_back(Micros(t1 - t0));
    const bool spawned = armed || stall.engine->scene().objectCount() > objects;
    if (!spawned && quietAllocations.size() < quietAllocations.capacity()) {
      quietAllocations.push_back(made);
      quietMicros.push_back(Micros(t1 - t0));
    }
  }
  long long quietTotal = 0;
  long long quietMax = 0;
  long long quietWith = 0;
  for (long long n : quietAllocations) {
    quietTotal += n;
    quietMax = std::max(quietMax, n);
    quietWith += n > 0;
  }
  const double quietFrames = static_cast<double>(std::max<std::size_t>(1, quietAllocations.size()));
  state.counters["median_us"] = Percentile(frameMicros, 0.5);
  state.counters["p99_us"] = Percentile(frameMicros, 0.99);
  state.counters["quiet_p99_us"] = Percentile(quietMicros, 0.99);
  state.counters["quiet_allocs_per_frame"] = static_cast<double>(quietTotal) / quietFrames;
  state.counters["quiet_frames_allocating"] = static_cast<double>(quietWith) / quietFrames;
  state.counters["quiet_allocs_max"] = static_cast<double>(quietMax);
  state.counters["objects"] = static_cast<double>(stall.engine->scene().objectCount());
}
BENCHMARK(BM_BusyStageFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// Whole stages played by the autoplay player, from one start to the next.
void BM_FullStageHeadless(benchmark::State& state) {
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  int stages = 0;
  std::uint64_t seed = 11;
  for (auto _ : state) {
    state.PauseTiming();
    auto stall = std::make_unique<Stall>(std::filesystem::path{}, ++seed);
    app::BuildAutoplayPlayer(*stall->engine, stall->scene, seed);
    // The player leaves the title (Play unlocks after 2 s) and the stage starts.
    for (int i = 0; i < 64 * 10 && GameController::CurScene != GAME_SCENE::INGAME; ++i) {
      stall->Frames(1);
    }
    state.ResumeTiming();
    const double start = engine::Time::timeAsDouble();
    const Clock::time_point t0 = Clock::now();
    // Until the stage has ended (its result screen shows) or an hour has passed.
    while (GameController::CurScene == GAME_SCENE::INGAME &&
           engine::Time::timeAsDouble() - start < 3600.0) {
      stall->engine->Frame(kFrame);
    }
    wallSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    gameSeconds += engine::Time::timeAsDouble() - start;
    ++stages;
    state.PauseTiming();
    stall.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] = gameSeconds / std::max(wallSeconds, 1e-9);
  state.counters["game_s_per_stage"] = gameSeconds / std::max(stages, 1);
}
BENCHMARK(BM_FullStageHeadless)->Unit(benchmark::kMillisecond)->Iterations(8);

// A player's folder after a first start (which wrote the defaults): the measured starts
// read it, as every start after the first does. Removed at exit.
struct PlayedFolderHolder {
  PlayedFolderHolder()
      : path(std::filesystem::temp_directory_path() /
             ("pulzen_bench_" + std::to_string(static_cast<long long>(getpid())))) {
    std::filesystem::create_directories(path);
    Stall first(path);
    first.Frames(64);
  }
  ~PlayedFolderHolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

const std::filesystem::path& PlayedFolder() {
  static const PlayedFolderHolder folder;
  return folder.path;
}

// From nothing to the first frame, in which the title shows: catalog, stores, content
// tables, every builder, the first frame.
void BM_StartToTitleFrame(benchmark::State& state) {
  const std::filesystem::path folder = PlayedFolder();
  for (auto _ : state) {
    auto stall = std::make_unique<Stall>(folder);
    stall->Frames(1);
    const engine::GameObject* title = stall->scene.titlePanel.Get();
    if (title == nullptr || !title->activeInHierarchy()) state.SkipWithError("no title shown");
    state.PauseTiming();
    stall.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same as a player starts it: a whole process that runs one headless frame and quits.
void BM_ProcessOneFrame(benchmark::State& state) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const std::filesystem::path game =
      n > 0 ? std::filesystem::path(std::string(self, static_cast<std::size_t>(n)))
                      .parent_path()
                      .parent_path() /
                  "app" / "pulzen-stall"
            : std::filesystem::path();
  if (game.empty() || !std::filesystem::exists(game)) {
    state.SkipWithError("the game executable is not built next to the benchmarks");
    return;
  }
  const std::string folder = PlayedFolder().string();
  const std::string exe = game.string();
  std::vector<std::string> args = {exe,        "--headless", "--seconds",
                                   "0.015625", "--data-dir", folder};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the game");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_ProcessOneFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// Drawing a busy stage with SDL's software renderer into a 1280x720 target.
void BM_RenderBusyStage(benchmark::State& state) {
  app::OffscreenCanvas canvas;
  if (!canvas.Open()) {
    state.SkipWithError("no software renderer");
    return;
  }
  Stall stall;
  if (!MakeBusy(stall)) {
    state.SkipWithError("three customers never stood at the counter");
    return;
  }
  app::Renderer renderer(canvas.renderer(), stall.catalog);
  renderer.Init();
  renderer.Draw(stall.engine->scene());  // warm the texture caches
  int frame = 0;
  std::vector<double> drawMicros;
  drawMicros.reserve(1 << 14);
  for (auto _ : state) {
    state.PauseTiming();
    if (++frame % 96 == 0) Arm(stall);
    stall.engine->Frame(kFrame);
    state.ResumeTiming();
    const Clock::time_point t0 = Clock::now();
    renderer.Draw(stall.engine->scene());
    SDL_RenderFlush(canvas.renderer());
    if (drawMicros.size() < drawMicros.capacity()) drawMicros.push_back(Micros(Clock::now() - t0));
  }
  state.counters["median_ms"] = Percentile(drawMicros, 0.5) / 1000.0;
  state.counters["p99_ms"] = Percentile(drawMicros, 0.99) / 1000.0;
  state.counters["sprites"] = renderer.stats().sprites;
  state.counters["texts"] = renderer.stats().texts;
}
BENCHMARK(BM_RenderBusyStage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
