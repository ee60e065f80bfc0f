// Heap allocations in frames that make no object: a hidden panel, larger than anything shown
// before, is shown and pressed (the hit list takes it in), a walker made in the frame before
// is set playing, and a fresh engine's first delayed call, routine and tween are started. Each
// should find its room already there.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/allocation_counter.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/skeleton.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace {

constexpr int kPanels = 8;

struct Walker : engine::Component {
  void Start() override {
    gameObject().GetComponent<engine::Skeleton>()->SetAnimation(0, "animation_walk", true);
  }
};

// Starts the first of each timed thing its engine has seen, in its Start.
struct FirstOfEach : engine::Component {
  int ran = 0;
  static engine::Routine Once(FirstOfEach& self) {
    co_await engine::NextFrame{};
    ++self.ran;
  }
  void Start() override {
    Invoke("first", 0.5f, [this] { ++ran; });
    StartCoroutine(Once(*this));
    engine::DOMoveX(transform(), 1.0f, 0.5f);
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
  {
    // Routine frames come from one pool for the whole process, made with its first routine
    // (in the game, at start-up): made here, before anything is counted.
    engine::Engine warm;
    warm.scene().CreateObject("warm")->AddComponent<FirstOfEach>();
    warm.StepFrames(2);
  }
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
    // A fresh engine whose first frame starts its first delayed call, routine and tween.
    auto fresh = std::make_unique<engine::Engine>();
    fresh->scene().CreateObject("first")->AddComponent<FirstOfEach>();
    state.ResumeTiming();
    const long long beforeFirst = bench::AllocationCount();
    fresh->StepFrames(1);
    allocations += bench::AllocationCount() - beforeFirst;
    ++frames;
    state.PauseTiming();
    fresh.reset();
    state.ResumeTiming();
  }
  state.counters["quiet_allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames);
}

}  // namespace

BENCHMARK(BM_QuietFrameRooms)->Unit(benchmark::kMicrosecond)->Iterations(20);

BENCHMARK_MAIN();
