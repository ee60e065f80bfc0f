// The screens around a stage in steady frames: heap allocations and frame cost while the
// HUD of a timed stage ticks (timer, value, bar, the "+30 s" button), while the pause
// panel holds the stage, and while the result counts a win up. Frames in which an object
// is made (a customer, a street walker) are left out of the allocation figures: they are
// spawns, not steady frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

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
#include "screens/ui_in_game.h"
#include "stage/stage_manager.h"

namespace {

constexpr float kFrame = static_cast<float>(engine::Time::kHeadlessFrame);
using Clock = std::chrono::steady_clock;

// The game as the headless runner starts it, stores in memory, its first stage given timed
// rules through the stored draw (as a replayed stage reads them).
struct TimedStall {
  TimedStall() {
    engine::Log::SetQuiet(true);
    GameController::CurScene = GAME_SCENE::TITLE_SCREEN;
    GameController::CurPopupDialog = POPUP_DIALOG::NONE;
    GameController::EpisodeSelectId = 0;
    StageManager::GamePlayStart = false;
    StageManager::_storeClose = false;
    platform::DataFolder::SetMemoryOnly();
    engine = std::make_unique<engine::Engine>();
    engine::Random::Seed(7);
    catalog.LoadDirectory(std::string(PULZEN_DATA_DIR) + "/sprites");
    catalog.RegisterNativeSizes();
    app::BuildScene(*engine, scene);
    platform::PreferenceStore& prefs = platform::PreferenceStore::Instance();
    prefs.SetInt("LastProgressStageComplete", 0);
    prefs.SetString("RandomVariety", "HARD");
    prefs.SetString("RandomModeVariety", "SERVE_limited_TIME");
    prefs.SetString("RandomGamePenalty", "NONE");
    prefs.SetString("RandomToppingUnlock", "1,0,1,1,0,1,0");
    prefs.SetString("RandomDrinkUnlock", "1,0,0,1,0,0,0");
    prefs.SetFloat("RandomTime", 350.0f);
    prefs.SetFloat("RandomMaxGoal", 40000.0f);
    prefs.SetInt("RandomMaxServedGoal", 4);
  }
  ~TimedStall() {
    engine.reset();
    platform::SaveStore::CloseInstance();
    platform::PreferenceStore::CloseInstance();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kFrame);
  }
  // The title's frame, the stage as the confirm's start asks for it, and its intro card.
  bool StartStage() {
    Frames(1);
    EventManager::PlayStageMethod(StageManager::Instance->_curStage);
    Frames(64 * 3);
    return GameController::CurScene == GAME_SCENE::INGAME && StageManager::GamePlayStart;
  }

  app::SpriteCatalog catalog;
  std::unique_ptr<engine::Engine> engine;
  app::StallScene scene;
};

// One frame's allocations and time, kept when no object was made in it.
struct QuietFrames {
  QuietFrames() {
    allocations.reserve(1 << 16);
    micros.reserve(1 << 16);
  }
  void Frame(TimedStall& stall) {
    const std::size_t objects = stall.engine->scene().objectCount();
    const long long before = bench::AllocationCount();
    const Clock::time_point t0 = Clock::now();
    stall.engine->Frame(kFrame);
    const Clock::time_point t1 = Clock::now();
    const long long made = bench::AllocationCount() - before;
    if (stall.engine->scene().objectCount() > objects) return;
    if (allocations.size() == allocations.capacity()) return;
    allocations.push_back(made);
    micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  void Report(benchmark::State& state) {
    long long total = 0;
    long long most = 0;
    long long with = 0;
    for (long long n : allocations) {
      total += n;
      most = std::max(most, n);
      with += n > 0;
    }
    const double frames = static_cast<double>(std::max<std::size_t>(1, allocations.size()));
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_us"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    state.counters["allocs_per_frame"] = static_cast<double>(total) / frames;
    state.counters["frames_allocating"] = static_cast<double>(with) / frames;
    state.counters["allocs_max"] = static_cast<double>(most);
    state.counters["frames"] = static_cast<double>(allocations.size());
  }
  std::vector<long long> allocations;
  std::vector<double> micros;
};

// A timed stage in play: the timer's reading changes every second, and coins come in
// every quarter second, so the value, the bar and its marker move.
void BM_TimedStageHudFrame(benchmark::State& state) {
  TimedStall stall;
  if (!stall.StartStage() || !(StageManager::Instance->_time < 1e6f)) {
    state.SkipWithError("the timed stage did not start");
    return;
  }
  QuietFrames quiet;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 16 == 0) EventManager::AddCoinMethod(25.0f);
    // Time bought now and then, as the "+30 s" button buys it: the stage never ends here.
    if (StageManager::Instance->_time < 30.0f) StageManager::Instance->_time += 300.0f;
    quiet.Frame(stall);
  }
  quiet.Report(state);
}
BENCHMARK(BM_TimedStageHudFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The pause panel over the stage: time stands still under its dim.
void BM_PausedFrame(benchmark::State& state) {
  TimedStall stall;
  if (!stall.StartStage() || UIInGame::Instance == nullptr) {
    state.SkipWithError("the timed stage did not start");
    return;
  }
  UIInGame::Instance->ButtonPause();
  stall.Frames(64);  // the panel has popped in
  if (GameController::CurScene != GAME_SCENE::PAUSE) {
    state.SkipWithError("the stage did not pause");
    return;
  }
  QuietFrames quiet;
  for (auto _ : state) quiet.Frame(stall);
  quiet.Report(state);
}
BENCHMARK(BM_PausedFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The result after a win, from its first frame: the reached value counted up on the bar,
// the stars, the confetti; then the panel at rest. Each iteration is one result shown. Its
// win step (the records, the wallet, the win count: the stage's outcome) is one frame's
// writes, counted with the rest.
void BM_ResultCountUpFrames(benchmark::State& state) {
  QuietFrames quiet;
  for (auto _ : state) {
    state.PauseTiming();
    auto stall = std::make_unique<TimedStall>();
    if (!stall->StartStage()) {
      state.SkipWithError("the timed stage did not start");
      return;
    }
    StageManager& stage = *StageManager::Instance;
    stage._coinCollected = 48000.0f;
    stage._customerServed = stage._customerServedGoal;
    stage.GameMissionComplete();
    stall->Frames(1);  // the result opens
    if (GameController::CurScene != GAME_SCENE::RESULT) {
      state.SkipWithError("no result shown");
      return;
    }
    state.ResumeTiming();
    for (int i = 0; i < 64 * 4; ++i) quiet.Frame(*stall);
    state.PauseTiming();
    stall.reset();
    state.ResumeTiming();
  }
  quiet.Report(state);
}
BENCHMARK(BM_ResultCountUpFrames)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
