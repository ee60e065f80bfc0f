// Destroying many objects in one frame: each object carries what play objects carry (a
// routine waiting, a delayed invoke, a looping tween), all under one parent, destroyed
// one by one in the order they were made. The frame that frees them is timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace {

// As long as the two frames run below last less than this together, the routine is still waiting
// when its object is destroyed.
const engine::WaitForSeconds kLongWait(30.0f);

struct Carrier : engine::Component {
  engine::Routine Wait() {
    // Never finishes by itself, so destroying the object is what ends it.
    for (;;) co_await kLongWait;
  }
  void Start() override {
    StartCoroutine(Wait());
    Invoke("Later", 30.0f, [] {});
  }
};

// The library's timer is paused around the whole body of each iteration, so its own time column
// does not show the teardown; the counters set at the end do.
void BM_Teardown(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  engine::Log::SetQuiet(true);
  const int count = static_cast<int>(state.range(0));
  std::vector<double> micros;
  std::vector<engine::GameObject*> objects;
  objects.reserve(static_cast<std::size_t>(count));
  for (auto _ : state) {
    state.PauseTiming();
    {
      // A new engine for each iteration, destroyed at the end of this block while the timer is
      // still paused.
      engine::Engine engine;
      engine::Scene& scene = engine.scene();
      engine::GameObject* parent = scene.CreateObject("parent");
      objects.clear();
      for (int i = 0; i < count; ++i) {
        engine::GameObject* go = scene.CreateObject("carrier", parent);
        go->SetRectSize({0.5f, 0.5f});
        go->AddComponent<engine::Image>();
        go->AddComponent<Carrier>();
        engine::DOLocalMoveX(go->transform(), 1.0f, 2.0f).SetLoops(-1, engine::LoopType::Yoyo);
        objects.push_back(go);
      }
      engine.Frame(static_cast<float>(engine::Time::kHeadlessFrame));  // starts them
      // Called before the clock starts, so the measured time is that of the frame that frees the
      // objects, without these calls.
      for (engine::GameObject* go : objects) engine::Destroy(go);
      const Clock::time_point t0 = Clock::now();
      engine.Frame(static_cast<float>(engine::Time::kHeadlessFrame));
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      // Only the parent should remain, hence 1.
      if (engine.scene().objectCount() != 1) state.SkipWithError("objects were left");
    }
    state.ResumeTiming();
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double p) {
    // The index is rounded down: with 5 samples, 0.99 * 4 = 3.96 gives index 3, the second
    // largest, so p99 can lie below the maximum.
    return micros[static_cast<std::size_t>(p * static_cast<double>(micros.size() - 1))];
  };
  state.counters["median_us"] = at(0.5);
  state.counters["mean_us"] =
      std::accumulate(micros.begin(), micros.end(), 0.0) / static_cast<double>(micros.size());
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}

}  // namespace

// The iteration counts are fixed because the library would otherwise choose them from its own
// timer, which is paused for nearly all the work.
BENCHMARK(BM_Teardown)->Arg(200)->Iterations(200);
BENCHMARK(BM_Teardown)->Arg(2000)->Iterations(50);
BENCHMARK(BM_Teardown)->Arg(20000)->Iterations(5);

BENCHMARK_MAIN();
