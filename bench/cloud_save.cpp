// Cost of the cloud save's work on the main thread: the whole merge of a loaded copy into
// the saved progress (once per run, on a store in a real data folder) and the served-dish
// achievement check of every happy customer once its achievements are unlocked (it must
// write nothing again, and its reports must not hold up play).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "bench/support/allocation_counter.h"
#include "bench/support/bench_stall.h"
#include "core/game_content_manager.h"
#include "core/game_data_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "platform/callback_worker.h"
#include "platform/data_folder.h"
#include "platform/games_service_settings.h"
#include "platform/local_games_service.h"
#include "platform/main_thread_dispatcher.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "services/google_play_service_controller.h"
#include "services/play_cloud_data_manager.h"
#include "services/progress_string_codec.h"

namespace {

// A run of the game's managers on a data folder of its own, the games service on a cloud
// folder inside it, signed in.
class Run {
 public:
  Run() {
    engine::Log::SetQuiet(true);
    platform::SaveStore::CloseInstance();
    platform::PreferenceStore::CloseInstance();
    platform::DataFolder::SetCurrent(folder_.path());
    platform::LocalGamesService::UseCloudFolder(folder_.path() / "cloud");
    platform::LocalGamesService::Shared().StartRun(platform::GamesServiceSettings::FromFile(
        platform::DataFolder::Content() / "settings" / "games_service.json"));
    platform::MainThreadDispatcher::Instance().Clear();
    platform::MainThreadDispatcher::Instance().Attach(engine_);
    engine::GameObject* managers = engine_.scene().CreateObject("Managers");
    managers->SetActive(false);
    managers->AddComponent<GameContentManager>();
    data = managers->AddComponent<GameDataManager>();
    data->_episodesUnlock = {1, 1, 0};
    cloud = managers->AddComponent<PlayCloudDataManager>();
    managers->SetActive(true);
    platform::LocalGamesService::Shared().Authenticate({});
    Settle();
  }
  ~Run() {
    engine_.scene().Clear();
    platform::MainThreadDispatcher::Instance().Clear();
    platform::SaveStore::CloseInstance();
    platform::PreferenceStore::CloseInstance();
    platform::LocalGamesService::UseCloudFolder({});
    platform::DataFolder::SetMemoryOnly();
  }
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      platform::LocalGamesService::Shared().WaitIdle();
      engine_.StepFrames(1);
    }
  }
  engine::Engine& engine() { return engine_; }

  GameDataManager* data = nullptr;
  PlayCloudDataManager* cloud = nullptr;

 private:
  bench::TempFolder folder_{"cloud"};
  engine::Engine engine_;
};

// A copy from a player well into the game.
std::string WellIntoTheGame() {
  ProgressRecord r;
  r.coinWalletEpisode1 = 1234567.0f;
  r.coinWalletEpisode2 = 98765.0f;
  r.diamondTotal = 420.0f;
  for (int i = 0; i < 33; ++i) r.ingredientLevels.push_back(1 + i % 9);
  for (int i = 0; i < 9; ++i) r.drinkLevels.push_back(2 + i);
  for (int i = 0; i < 5; ++i) r.toolLevels.push_back(3 + i);
  for (int i = 0; i < 200; ++i) r.starCounts.push_back(i < 120 ? 1 + i % 3 : 0);
  r.savingsProgress = {125000.0f, 4000.0f};
  r.freeDiamondClaimCount = 2;
  r.episodesBoughtCount = 1;
  return ProgressStringCodec::Encode(r);
}

void BM_MergeALoadedCopy(benchmark::State& state) {
  Run run;
  const std::string copy = WellIntoTheGame();
  for (auto _ : state) {
    run.cloud->_stringSaveData = copy;
    benchmark::DoNotOptimize(run.cloud->SetupLoadedData());
  }
}
BENCHMARK(BM_MergeALoadedCopy)->Unit(benchmark::kMicrosecond);

// The check of a happy customer and the delivery of its six reports in the next frame,
// with every served-dish achievement already unlocked.
void BM_CheckAchievementAllUnlocked(benchmark::State& state) {
  Run run;
  engine::GameObject* go = run.engine().scene().CreateObject("GooglePlayServiceController");
  auto* controller = go->AddComponent<GooglePlayServiceController>();
  const platform::GamesServiceSettings settings = platform::LocalGamesService::Shared().settings();
  static constexpr const char* kServed[] = {"served_dish_2000", "served_dish_1000",
                                            "served_dish_500",  "served_dish_100",
                                            "served_dish_50",   "served_dish_10"};
  for (std::size_t i = 0; i < controller->_servedDishIds.size(); ++i) {
    controller->_servedDishIds[i] = settings.Id(kServed[i]);
  }
  run.data->_porridgeServe = 2500.0f;
  controller->CheckAchievement();
  run.Settle();
  const auto achievements =
      settings.usable ? platform::LocalGamesService::Shared().folder() / "achievements.json"
                      : std::filesystem::path();
  std::error_code ec;
  const auto writtenBefore = std::filesystem::last_write_time(achievements, ec);
  const long long a0 = bench::AllocationCount();
  for (auto _ : state) {
    controller->CheckAchievement();
    platform::MainThreadDispatcher::Instance().Drain();
  }
  state.counters["allocs_per_check"] =
      static_cast<double>(bench::AllocationCount() - a0) /
      static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  const bool rewritten = std::filesystem::last_write_time(achievements, ec) != writtenBefore;
  state.counters["achievement_file_rewritten"] = rewritten ? 1 : 0;
  if (rewritten) state.SkipWithError("an unlocked achievement was written again");
}
BENCHMARK(BM_CheckAchievementAllUnlocked)->Unit(benchmark::kMicrosecond);

// One cloud save as the game makes it, at the service: the open, told at the next frame's
// drain, then the commit of the text, told at the drain after. Per save: allocations on
// every thread, and how long the drains waited for the worker's file work (the commit's disk
// sync and rename are most of it). With frames back to back, as in a fast-forwarded hour,
// a drain waits for all of it; with frames 1/60 s apart, as a player's window runs them, a
// drain waits only for what the work takes beyond a frame; and a window's drains don't wait
// at all: a result whose work is unfinished is told at a later frame.
void OpenAndCommit(benchmark::State& state, bool paced, bool window = false) {
  using Clock = std::chrono::steady_clock;
  engine::Log::SetQuiet(true);
  bench::TempFolder folder{"cloudsave"};
  platform::MainThreadDispatcher& dispatcher = platform::MainThreadDispatcher::Instance();
  dispatcher.Clear();
  dispatcher.BindToCurrentThread();
  dispatcher.SetWaitForUnfinished(!window);
  platform::LocalGamesService service(
      platform::GamesServiceSettings::FromFile(platform::DataFolder::Content() / "settings" /
                                               "games_service.json"),
      folder.path() / "cloud");
  service.Activate();
  service.Authenticate({});
  dispatcher.Drain();
  struct Save {
    platform::LocalGamesService* service;
    std::string text;
    bool done = false;
    bool ok = false;
  } save{&service, WellIntoTheGame()};
  Save* s = &save;  // the callbacks hold one pointer, as the game's hold one reference
  constexpr auto kFrame = std::chrono::microseconds(16667);
  double waitMax = 0.0;
  auto once = [&] {
    save.done = false;
    service.OpenWithAutomaticConflictResolution(
        "gamedata000", platform::DataSource::ReadCacheOrNetwork,
        platform::ConflictResolutionStrategy::UseLongestPlaytime,
        [s](platform::SavedGameStatus, platform::SavedGameMetadata game) {
          const auto* bytes = reinterpret_cast<const std::uint8_t*>(s->text.data());
          s->service->CommitUpdate(
              game, {}, {bytes, s->text.size()},
              [s](platform::SavedGameStatus status, platform::SavedGameMetadata) {
                s->done = true;
                s->ok = status == platform::SavedGameStatus::Success;
              });
        });
    Clock::time_point next = Clock::now();
    while (!save.done) {
      if (paced) {
        next += kFrame;
        std::this_thread::sleep_until(next);
      }
      const double w0 = platform::CallbackWorker::WaitsForWork().seconds;
      dispatcher.Drain();
      waitMax = std::max(waitMax, platform::CallbackWorker::WaitsForWork().seconds - w0);
    }
  };
  for (int i = 0; i < 3; ++i) once();  // room made, folder and file there
  waitMax = 0.0;
  const long long a0 = bench::AllocationCount();
  const auto w0 = platform::CallbackWorker::WaitsForWork();
  const std::uint64_t deferred0 = dispatcher.deferredDrains();
  for (auto _ : state) {
    once();
    if (!save.ok) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  const auto w1 = platform::CallbackWorker::WaitsForWork();
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["allocs_per_save"] = static_cast<double>(bench::AllocationCount() - a0) / n;
  state.counters["waits_per_save"] = static_cast<double>(w1.count - w0.count) / n;
  state.counters["wait_us_per_save"] = (w1.seconds - w0.seconds) * 1e6 / n;
  state.counters["drain_wait_us_max"] = waitMax * 1e6;
  if (window) {
    state.counters["frames_later_per_save"] =
        static_cast<double>(dispatcher.deferredDrains() - deferred0) / n;
  }
  service.FinishWrites();
  dispatcher.SetWaitForUnfinished(true);
}

void BM_OpenAndCommit(benchmark::State& state) { OpenAndCommit(state, false); }
BENCHMARK(BM_OpenAndCommit)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_OpenAndCommitAt60Hz(benchmark::State& state) { OpenAndCommit(state, true); }
BENCHMARK(BM_OpenAndCommitAt60Hz)->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_OpenAndCommitInAWindow(benchmark::State& state) { OpenAndCommit(state, true, true); }
BENCHMARK(BM_OpenAndCommitInAWindow)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
