// Heap allocations in frames that make no object: a hidden panel, larger than anything shown
// before, is shown and pressed (the hit list takes it in), and a walker made in the frame
// before is set playing. Both should find their room already there.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/allocation_counter.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/ui.h"

namespace {

constexpr int kPanels = 8;

struct Walker : engine::Component {
  void Start() override {
    gameObject().GetComponent<engine::Skeleton>()->SetAnimation(0, "animation_walk", true);
  }
};

// Panel p holds 50 * (p + 1) images: each one shown is the largest so far.
struct Panels {
  engine::Engine engine;
  std::vector<engine::GameObject*> panels;

  Panels() {
    engine::Log::SetQuiet(true);
    engine::Scene& scene = engine.scene();
    engine::GameObject* root = scene.CreateObject("root");
    root->SetRectSize({20.0f, 20.0f});
    root->AddComponent<engine::Image>();
    for (int p = 0; p < kPanels; ++p) {
      engine::GameObject* panel = scene.CreateObject("panel", root);
      for (int i = 0; i < 50 * (p + 1); ++i) {
        engine::GameObject* go = scene.CreateObject("cell", panel);
        go->SetRectSize({0.5f, 0.5f});
        go->AddComponent<engine::Image>()->sprite = "coin";
      }
      panel->SetActive(false);
      panels.push_back(panel);
    }
  }
};

void BM_QuietFrameRooms(benchmark::State& state) {
  long long allocations = 0;
  long long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<Panels>();
    world->engine.StepFrames(4);
    state.ResumeTiming();
    for (engine::GameObject* panel : world->panels) {
      const long long before = bench::AllocationCount();
      panel->SetActive(true);
      engine::Input::PointerDown({640.0f, 360.0f});
      world->engine.StepFrames(1);
      engine::Input::PointerUp({640.0f, 360.0f});
      world->engine.StepFrames(1);
      allocations += bench::AllocationCount() - before;
      frames += 2;
    }
    // A walker made in one frame starts playing in the next.
    engine::GameObject* walker = world->engine.scene().CreateObject("walker");
    walker->AddComponent<engine::Skeleton>();
    walker->AddComponent<Walker>();
    const long long before = bench::AllocationCount();
    world->engine.StepFrames(1);
    allocations += bench::AllocationCount() - before;
    ++frames;
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["quiet_allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames);
}

}  // namespace

BENCHMARK(BM_QuietFrameRooms)->Unit(benchmark::kMicrosecond)->Iterations(20);

BENCHMARK_MAIN();
