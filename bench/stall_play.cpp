// The stall in play: frame cost of a busy stage (three customers, the pot cooking, coins
// flying); an hour of autoplay through every screen with the stores on disk (allocations
// over every frame and over quiet frames, frames in which the stores touched their files,
// game seconds per wall second, and again with nothing measured but the hour's two ends);
// start-up to the first frame, in which the title shows (in
// the process, and a whole one-frame process).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay_player.h"
#include "app/scene_assembly.h"
#include "app/sprite_catalog.h"
#include "bench/support/allocation_counter.h"
#include "bench/support/bench_stall.h"
#include "bench/support/file_sync_meter.h"
#include "bench/support/store_io_meter.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/object_pool.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "platform/callback_worker.h"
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

using bench::Clock;
using bench::kFrame;
using bench::Micros;
using bench::Stall;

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

void Report(benchmark::State& state, const char* name, const bench::Summary& s, double unit) {
  const std::string n(name);
  state.counters[n + "_median"] = s.median / unit;
  state.counters[n + "_mean"] = s.mean / unit;
  state.counters[n + "_p99"] = s.p99 / unit;
  state.counters[n + "_max"] = s.max / unit;
}

// The busiest moment of a stage, over and over: every frame counted.
void BM_BusyStageFrame(benchmark::State& state) {
  Stall stall;
  if (!MakeBusy(stall)) {
    state.SkipWithError("three customers never stood at the counter");
    return;
  }
  // Coins fly 1.6 s; a new payout starts every 96 frames, so coins are always in the air.
  constexpr int kArmEvery = 96;
  std::vector<double> frameMicros;
  frameMicros.reserve(1 << 20);
  long long allocations = 0;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % kArmEvery == 0) Arm(stall);
    const long long before = bench::AllocationCount();
    const Clock::time_point t0 = Clock::now();
    stall.engine->Frame(kFrame);
    const Clock::time_point t1 = Clock::now();
    allocations += bench::AllocationCount() - before;
    if (frameMicros.size() < frameMicros.capacity()) frameMicros.push_back(Micros(t1 - t0));
  }
  Report(state, "frame_us", bench::Summarize(std::move(frameMicros)), 1.0);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<int>(1, frame));
  state.counters["objects"] = static_cast<double>(stall.engine->scene().objectCount());
}
BENCHMARK(BM_BusyStageFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// CPU time of this thread: what a loaded machine's waits for a processor leave out (the
// wall figure keeps them, and waits for the disk).
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// An hour of game time played by the autoplay player through every screen, stage after
// stage, with the stores on disk (in a temp folder). Every frame is counted:
// - allocations over all frames, and over quiet frames: frames in which no object is
//   made or destroyed and no copy is taken from, made for or given back to a pool; on every
//   thread while the frame ran, and on the game's thread alone;
// - frame times, and the frames in which the stores touched their files on the game's
//   thread (whole frame, and the store file work inside it); every disk sync the game's
//   thread made inside a frame, whatever file it was for (there should be none);
// - game seconds per wall second over the whole hour.
void BM_HourOfAutoplay(benchmark::State& state) {
  constexpr double kSeconds = 3600.0;
  bench::StoreIoMeter::Install();
  bench::FileSyncMeter::Install();
  for (auto _ : state) {
    state.PauseTiming();
    bench::TempFolder folder("hour");
    auto stall = std::make_unique<Stall>(folder.path(), 11);
    app::BuildAutoplayPlayer(*stall->engine, stall->scene, 11);
    const auto frames = static_cast<std::size_t>(kSeconds / kFrame);
    std::vector<double> frameMicros;
    std::vector<double> storeFrameMicros;
    std::vector<double> storeIoMicros;
    frameMicros.reserve(frames + 16);
    storeFrameMicros.reserve(frames + 16);
    storeIoMicros.reserve(frames + 16);
    long long allAllocations = 0;
    long long quietAllocations = 0;
    long long gameThreadAllocations = 0;
    long long quietGameThreadAllocations = 0;
    long long quietMax = 0;
    std::size_t quietFrames = 0;
    std::size_t quietAllocating = 0;
    const bench::StoreIoMeter::Totals ioStart = bench::StoreIoMeter::Read();
    const bench::FileSyncMeter::Totals syncStart = bench::FileSyncMeter::Read();
    std::uint64_t syncsInFrames = 0;
    double syncMicrosMax = 0.0;
    const platform::CallbackWorker::MainThreadWaits waitStart =
        platform::CallbackWorker::WaitsForWork();
    double waitMicrosMax = 0.0;
    int stagesStarted = 0;
    bool wasInGame = false;
    // PULZEN_BENCH_ALLOC_SITES=N: the N most frequent call stacks of quiet frames' allocations,
    // on stderr, to look up with addr2line (slows the hour down).
    const char* sites = std::getenv("PULZEN_BENCH_ALLOC_SITES");
    const int topSites = sites != nullptr ? std::atoi(sites) : 0;
    if (topSites > 0) bench::StartTracing();
    state.ResumeTiming();
    const double start = engine::Time::timeAsDouble();
    const Clock::time_point wall0 = Clock::now();
    const double cpu0 = ThreadCpuSeconds();
    while (engine::Time::timeAsDouble() - start < kSeconds) {
      const std::size_t objects = stall->engine->scene().objectCount();
      const std::uint64_t traffic = ObjectPool::traffic();
      const bench::StoreIoMeter::Totals io0 = bench::StoreIoMeter::Read();
      const bench::FileSyncMeter::Totals sync0 = bench::FileSyncMeter::Read();
      const double waited0 = platform::CallbackWorker::WaitsForWork().seconds;
      const long long a0 = bench::AllocationCount();
      const long long own0 = bench::ThreadAllocationCount();
      const Clock::time_point t0 = Clock::now();
      stall->engine->Frame(kFrame);
      const Clock::time_point t1 = Clock::now();
      const long long made = bench::AllocationCount() - a0;
      const long long madeHere = bench::ThreadAllocationCount() - own0;
      gameThreadAllocations += madeHere;
      const bench::StoreIoMeter::Totals io1 = bench::StoreIoMeter::Read();
      const bench::FileSyncMeter::Totals sync1 = bench::FileSyncMeter::Read();
      syncsInFrames += sync1.mainSyncs - sync0.mainSyncs;
      syncMicrosMax = std::max(syncMicrosMax, sync1.mainMicros - sync0.mainMicros);
      waitMicrosMax = std::max(waitMicrosMax,
                               (platform::CallbackWorker::WaitsForWork().seconds - waited0) * 1e6);
      const double micros = Micros(t1 - t0);
      allAllocations += made;
      frameMicros.push_back(micros);
      if (stall->engine->scene().objectCount() == objects && ObjectPool::traffic() == traffic) {
        if (topSites > 0) bench::KeepTraced();
        ++quietFrames;
        quietAllocations += made;
        quietGameThreadAllocations += madeHere;
        quietMax = std::max(quietMax, made);
        quietAllocating += made > 0;
      } else if (topSites > 0) {
        bench::DropTraced();
      }
      if (io1.mainMicros > io0.mainMicros) {
        storeFrameMicros.push_back(micros);
        storeIoMicros.push_back(io1.mainMicros - io0.mainMicros);
      }
      const bool inGame = GameController::CurScene == GAME_SCENE::INGAME;
      stagesStarted += inGame && !wasInGame;
      wasInGame = inGame;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    const double cpu = ThreadCpuSeconds() - cpu0;
    const double played = engine::Time::timeAsDouble() - start;
    state.PauseTiming();
    if (topSites > 0) bench::PrintTraced(topSites, stderr);
    const bench::StoreIoMeter::Totals ioEnd = bench::StoreIoMeter::Read();
    const bench::FileSyncMeter::Totals syncEnd = bench::FileSyncMeter::Read();
    const double n = static_cast<double>(std::max<std::size_t>(1, frameMicros.size()));
    const double q = static_cast<double>(std::max<std::size_t>(1, quietFrames));
    state.counters["game_s_per_wall_s"] = played / std::max(wall, 1e-9);
    state.counters["game_s_per_cpu_s"] = played / std::max(cpu, 1e-9);
    state.counters["stages"] = stagesStarted;
    state.counters["frames"] = n;
    state.counters["allocs_per_frame"] = static_cast<double>(allAllocations) / n;
    state.counters["quiet_frames"] = static_cast<double>(quietFrames) / n;
    state.counters["quiet_allocs_per_frame"] = static_cast<double>(quietAllocations) / q;
    // The same, made on the game's thread alone (the rest: the services' and stores' workers
    // doing their file work while the frame ran).
    state.counters["game_thread_allocs_per_frame"] = static_cast<double>(gameThreadAllocations) / n;
    state.counters["quiet_game_thread_allocs_per_frame"] =
        static_cast<double>(quietGameThreadAllocations) / q;
    state.counters["quiet_frames_allocating"] = static_cast<double>(quietAllocating);
    state.counters["quiet_allocs_max"] = static_cast<double>(quietMax);
    state.counters["store_frames"] = static_cast<double>(storeFrameMicros.size());
    const bench::Summary storeFrame = bench::Summarize(storeFrameMicros);
    const bench::Summary storeIo = bench::Summarize(storeIoMicros);
    state.counters["store_frame_ms_median"] = storeFrame.median / 1000.0;
    state.counters["store_frame_ms_p99"] = storeFrame.p99 / 1000.0;
    state.counters["store_frame_ms_max"] = storeFrame.max / 1000.0;
    state.counters["store_io_in_frame_ms_median"] = storeIo.median / 1000.0;
    state.counters["store_io_in_frame_ms_p99"] = storeIo.p99 / 1000.0;
    state.counters["store_io_in_frame_ms_max"] = storeIo.max / 1000.0;
    // Every sync of the game's thread in a frame (the stores', the cloud files', any other),
    // the longest frame's worth of them, and the stores' own as their file layer saw them.
    state.counters["syncs_in_frames"] = static_cast<double>(syncsInFrames);
    state.counters["sync_in_frame_ms_max"] = syncMicrosMax / 1000.0;
    state.counters["store_syncs_in_frames"] =
        static_cast<double>(ioEnd.mainSyncs - ioStart.mainSyncs);
    state.counters["syncs_on_threads"] =
        static_cast<double>(syncEnd.otherSyncs - syncStart.otherSyncs);
    // Results of file work done on a service's worker are told at the next frame as before;
    // how often that frame still found the work running, and the longest such wait.
    const platform::CallbackWorker::MainThreadWaits waitEnd =
        platform::CallbackWorker::WaitsForWork();
    state.counters["frames_waiting_on_file_work"] =
        static_cast<double>(waitEnd.count - waitStart.count);
    state.counters["file_work_wait_ms_max"] = waitMicrosMax / 1000.0;
    Report(state, "frame_us", bench::Summarize(std::move(frameMicros)), 1.0);
    stall.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HourOfAutoplay)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same hour with nothing measured inside it but the clock at its two ends: the game's
// own throughput, without the meters above, whose reads take time of their own. Five hours,
// each from a fresh folder; the counters are the median hour's, and the slowest.
void BM_HourThroughput(benchmark::State& state) {
  constexpr double kSeconds = 3600.0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> waits;
    double frameMean = 0.0;
    for (int hour = 0; hour < 5; ++hour) {
      bench::TempFolder folder("hour-throughput");
      auto stall = std::make_unique<Stall>(folder.path(), 11);
      app::BuildAutoplayPlayer(*stall->engine, stall->scene, 11);
      engine::Engine& engine = *stall->engine;
      const double start = engine::Time::timeAsDouble();
      std::size_t frames = 0;
      const double waited0 = platform::CallbackWorker::WaitsForWork().seconds;
      const Clock::time_point wall0 = Clock::now();
      const double cpu0 = ThreadCpuSeconds();
      while (engine::Time::timeAsDouble() - start < kSeconds) {
        engine.Frame(kFrame);
        ++frames;
      }
      const double w = std::chrono::duration<double>(Clock::now() - wall0).count();
      const double c = ThreadCpuSeconds() - cpu0;
      waits.push_back((platform::CallbackWorker::WaitsForWork().seconds - waited0) * 1e3);
      const double played = engine::Time::timeAsDouble() - start;
      wall.push_back(played / std::max(w, 1e-9));
      cpu.push_back(played / std::max(c, 1e-9));
      frameMean += w * 1e6 / static_cast<double>(std::max<std::size_t>(1, frames)) / 5.0;
      stall.reset();
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::sort(waits.begin(), waits.end());
    state.counters["game_s_per_wall_s_median"] = wall[2];
    state.counters["game_s_per_wall_s_min"] = wall[0];
    state.counters["game_s_per_cpu_s_median"] = cpu[2];
    state.counters["frame_us_mean"] = frameMean;
    // Of each hour's wall time, how long frames told of a cloud result waited for its file
    // work (the disk's sync): a busy disk slows the hour here, not in the game's own work.
    state.counters["cloud_sync_wait_ms_median"] = waits[2];
    state.counters["cloud_sync_wait_ms_max"] = waits[4];
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HourThroughput)->Unit(benchmark::kMillisecond)->Iterations(1);

// A player's folder after a first start (which wrote the defaults): the measured starts
// read it, as every start after the first does. Removed at exit.
struct PlayedFolderHolder {
  PlayedFolderHolder() : folder("played") {
    Stall first(folder.path());
    first.Frames(64);
  }
  bench::TempFolder folder;
};

const std::filesystem::path& PlayedFolder() {
  static const PlayedFolderHolder played;
  return played.folder.path();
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

}  // namespace

BENCHMARK_MAIN();
