// Cost of one engine frame with a busy scene, and heap allocations per frame once warm;
// the frames of a 120 s autoplay of the whole game (run it under callgrind with
// bench/frame_instructions for the instructions each Engine::Frame takes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/run_options.h"
#include "app/runner.h"
#include "bench/support/allocation_counter.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace {

struct Mover : engine::Component {
  float phase = 0.0f;
  void Update() override {
    phase += engine::Time::deltaTime();
    if (phase > 1.0f) phase -= 1.0f;
  }
};

// Shared by both routines. It is 3.2 frames of 1/64 s, so the wait doesn't fall on a whole frame.
const engine::WaitForSeconds kShortWait(0.05f);

struct Worker : engine::Component {
  int steps = 0;
  // Never returns, so the steady scene pays for resuming routines and makes none once warm.
  engine::Routine Loop() {
    for (;;) {
      ++steps;
      co_await engine::NextFrame{};
      co_await kShortWait;
    }
  }
  // Finishes after a few frames; the next one starts from its completion.
  engine::Routine Short() {
    co_await engine::NextFrame{};
    co_await kShortWait;
    ++steps;
  }
  // In the churn scene this polls the handle each frame and starts a new Short once the last has
  // ended. With restart false it does nothing, and Loop is the only routine.
  void Update() override {
    if (restart && !running.IsRunning()) running = StartCoroutine(Short());
  }
  bool restart = false;
  engine::RoutineHandle running;
};

// 200 active objects with an Update component, 50 running routines and 50 tweens.
// Churn: the routines and tweens end and are made again all the time.
struct BusyScene {
  engine::Engine engine;
  std::vector<engine::GameObject*> movers;

  explicit BusyScene(bool churn) {
    engine::Log::SetQuiet(true);
    engine::Scene& scene = engine.scene();
    engine::GameObject* root = scene.CreateObject("root");
    for (int i = 0; i < 200; ++i) {
      engine::GameObject* go = scene.CreateObject("mover", root);
      go->SetRectSize({0.5f, 0.5f});
      go->AddComponent<engine::Image>()->sprite = "coin";
      go->AddComponent<Mover>();
      movers.push_back(go);
    }
    // Workers go on movers 0 to 49 and tweens on 100 to 149, so no object carries both; the other
    // hundred have only their Mover.
    for (int i = 0; i < 50; ++i) {
      auto* w = movers[static_cast<std::size_t>(i)]->AddComponent<Worker>();
      if (churn) {
        w->restart = true;
      } else {
        w->StartCoroutine(w->Loop());
      }
    }
    for (int i = 0; i < 50; ++i) StartTween(movers[static_cast<std::size_t>(100 + i)], churn);
  }

  static void StartTween(engine::GameObject* go, bool churn) {
    engine::Transform& t = go->transform();
    if (!churn) {
      // Endless, 32 frames each way, so it never completes and no tween replaces it.
      engine::DOMove(t, {3.0f, 1.0f, 0.0f}, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
      return;
    }
    // The side is chosen from where the object stands: from x = 0 it goes to 2, then to -2, then
    // to 2 again, 16 frames each. Each completion starts the next tween from inside the callback,
    // which holds a plain pointer, so the object must outlive its tween.
    engine::DOLocalMove(t, {t.localPosition().x > 0 ? -2.0f : 2.0f, 0.0f, 0.0f}, 0.25f)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([go] { StartTween(go, true); });
  }
};

void RunFrames(benchmark::State& state, bool churn) {
  BusyScene scene(churn);
  // Four seconds of play: each churn object goes through about 16 tweens, so room made on first
  // use stays out of the count below.
  for (int i = 0; i < 256; ++i) scene.engine.Frame(1.0f / 64.0f);  // warm up
  const long long before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    scene.engine.Frame(1.0f / 64.0f);
    ++frames;
  }
  const long long allocations = bench::AllocationCount() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}

void BM_EngineFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_EngineFrameChurn(benchmark::State& state) { RunFrames(state, true); }

// The game as `pulzen-stall --headless --autoplay --seconds 120 --seed 7` plays it, with its
// stores in a scratch folder removed afterwards.
void BM_AutoplayFrames(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  // The process id keeps two runs at the same time out of each other's stores.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("pulzen_bench_frames_" + std::to_string(static_cast<long long>(getpid())));
  constexpr int kFrames = 120 * 64;
  std::vector<double> micros;
  // Room for all 7680 samples is made up front, so push_back inside the counted loop adds no
  // allocation to the game's own.
  micros.reserve(kFrames);
  long long allocations = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    app::RunOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seconds = 120.0;
    options.seed = 7;
    options.dataDir = folder.string();
    {
      // The inner scope ends the runner before its data folder is removed. Its start and its
      // teardown both fall outside the allocation count.
      app::Runner runner(options);
      runner.Start();
      engine::Log::SetEchoLevel(engine::LogLevel::Warning);  // as the game runs
      engine::Engine& engine = runner.engine();
      // Keeps the capacity; with more than one iteration, only the last one's frames would be
      // reported.
      micros.clear();
      const long long before = bench::AllocationCount();
      for (int i = 0; i < kFrames; ++i) {
        const Clock::time_point t0 = Clock::now();
        engine.Frame(static_cast<float>(engine::Time::kHeadlessFrame));
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      }
      allocations = bench::AllocationCount() - before;
    }
    std::filesystem::remove_all(folder);
  }
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  // Takes the sample at the rank rounded down, without interpolating: of 7680 frames, 0.5 gives
  // index 3839 and 0.99 gives 7602.
  auto at = [&](double p) {
    return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
  };
  state.counters["frames"] = static_cast<double>(sorted.size());
  state.counters["median_us"] = at(0.5);
  state.counters["mean_us"] =
      std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = sorted.back();
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(sorted.size());
}

}  // namespace

// One iteration is already the whole autoplay, so the reported time covers start-up, every frame
// and teardown; the cost of a frame is in the counters.
BENCHMARK(BM_AutoplayFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EngineFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrameChurn)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
