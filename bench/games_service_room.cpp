// Allocations of the local games service's requests on every thread (its worker's included),
// from a service just made and signed in: the first round of what steady play asks for (the
// two cloud saves, progress, an unlock, the unlock reported again, a score) and every round
// after it. The room these need is made with the service or at sign-in, so neither round
// should allocate; a load (open and read) is counted apart, its read hands out a vector.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench/support/allocation_counter.h"
#include "bench/support/bench_stall.h"
#include "engine/log.h"
#include "platform/callback_worker.h"
#include "platform/data_folder.h"
#include "platform/games_service_settings.h"
#include "platform/local_games_service.h"
#include "platform/main_thread_dispatcher.h"

namespace {

using platform::LocalGamesService;
using platform::SavedGameMetadata;
using platform::SavedGameStatus;

class Requests {
 public:
  explicit Requests(LocalGamesService& service) : service_(service) {
    const auto s = service.settings();
    served10_ = s.Id("served_dish_10");
    served50_ = s.Id("served_dish_50");
    ending_ = s.Id("ending");
    board_ = s.Id("leaderboard");
    text_.assign(3000, 'x');
  }

  // Open and commit, each told at the next drain, as the game saves.
  bool Save(const std::string& name) {
    done_ = false;
    ok_ = false;
    Requests* self = this;
    service_.OpenWithAutomaticConflictResolution(
        name, platform::DataSource::ReadCacheOrNetwork,
        platform::ConflictResolutionStrategy::UseLongestPlaytime,
        [self](SavedGameStatus, SavedGameMetadata game) {
          const auto* bytes = reinterpret_cast<const std::uint8_t*>(self->text_.data());
          self->service_.CommitUpdate(game, {}, {bytes, self->text_.size()},
                                      [self](SavedGameStatus status, SavedGameMetadata) {
                                        self->done_ = true;
                                        self->ok_ = status == SavedGameStatus::Success;
                                      });
        });
    Settle();
    return done_ && ok_;
  }

  // What a stage's play reports: progress, an unlock, the unlock again as each happy
  // customer sends it, the ending's progress and a score.
  void Report(double served) {
    service_.ReportProgress(served50_, std::min(100.0, served * 2.0), {});
    service_.ReportProgress(served10_, 100.0, {});
    for (int i = 0; i < 6; ++i) service_.ReportProgress(served10_, 100.0, {});
    service_.ReportProgress(ending_, served / 10.0, {});
    service_.ReportScore(static_cast<std::int64_t>(served), board_, {});
    Settle();
  }

  bool Load(const std::string& name) {
    done_ = false;
    Requests* self = this;
    service_.OpenWithAutomaticConflictResolution(
        name, platform::DataSource::ReadCacheOrNetwork,
        platform::ConflictResolutionStrategy::UseLongestPlaytime,
        [self](SavedGameStatus, SavedGameMetadata game) {
          self->service_.ReadBinaryData(game, [self](SavedGameStatus status,
                                                     std::vector<std::uint8_t> bytes) {
            self->done_ = true;
            self->ok_ = status == SavedGameStatus::Success && bytes.size() == self->text_.size();
          });
        });
    Settle();
    return done_ && ok_;
  }

  static void Settle() {
    for (int i = 0; i < 4; ++i) platform::MainThreadDispatcher::Instance().Drain();
  }

 private:
  LocalGamesService& service_;
  std::string served10_, served50_, ending_, board_;
  std::string text_;
  bool done_ = false;
  bool ok_ = false;
};

// The game's own games-service settings.
platform::GamesServiceSettings GameSettings() {
  return platform::GamesServiceSettings::FromFile(platform::DataFolder::Content() / "settings" /
                                                  "games_service.json");
}

void SignIn(LocalGamesService& service) {
  service.Activate();
  service.Authenticate({});
  Requests::Settle();
}

void BM_RequestsFromSignIn(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  platform::MainThreadDispatcher& dispatcher = platform::MainThreadDispatcher::Instance();
  dispatcher.Clear();
  dispatcher.BindToCurrentThread();
  const std::string progress = "gamedata000";
  const std::string diamond = "diamond";
  long long first = 0;
  long long later = 0;
  long long load = 0;
  double rounds = 0;
  // PULZEN_BENCH_ALLOC_SITES=N: the N most frequent call stacks of the rounds' allocations
  // (first and later, not the load), on stderr.
  const char* sites = std::getenv("PULZEN_BENCH_ALLOC_SITES");
  const int topSites = sites != nullptr ? std::atoi(sites) : 0;
  if (topSites > 0) bench::StartTracing();
  for (auto _ : state) {
    state.PauseTiming();
    bench::TempFolder folder{"games-room"};
    {
      LocalGamesService service(GameSettings(), folder.path() / "cloud");
      SignIn(service);
      Requests requests(service);
      state.ResumeTiming();
      bench::DropTraced();
      long long a0 = bench::AllocationCount();
      bool ok = requests.Save(progress) && requests.Save(diamond);
      requests.Report(10.0);
      first += bench::AllocationCount() - a0;
      for (int round = 1; round <= 5; ++round) {
        a0 = bench::AllocationCount();
        ok = requests.Save(progress) && requests.Save(diamond) && ok;
        requests.Report(10.0 + round * 5.0);
        later += bench::AllocationCount() - a0;
      }
      bench::KeepTraced();
      a0 = bench::AllocationCount();
      ok = requests.Load(progress) && ok;
      load += bench::AllocationCount() - a0;
      bench::DropTraced();
      rounds += 5;
      state.PauseTiming();
      if (!ok) state.SkipWithError("a request failed");
      service.FinishWrites();
    }
    state.ResumeTiming();
  }
  if (topSites > 0) bench::PrintTraced(topSites, stderr);
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["allocs_first_round"] = static_cast<double>(first) / n;
  state.counters["allocs_per_later_round"] = static_cast<double>(later) / std::max(1.0, rounds);
  state.counters["allocs_per_load"] = static_cast<double>(load) / n;
}
BENCHMARK(BM_RequestsFromSignIn)->Unit(benchmark::kMillisecond)->Iterations(20);

// How long the main thread's drains wait for a save's file work, headless (a drain waits for
// its result's work), with the saves a while apart as the game's are: the open's (its read,
// and the worker's wake-up) and the commit's (its write, sync and rename) apart; what the
// worker does after telling (the folder's sync, letting go of the replaced file) is not waited
// for.
void BM_SaveAWhileAfterTheLast(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  platform::MainThreadDispatcher& dispatcher = platform::MainThreadDispatcher::Instance();
  dispatcher.Clear();
  dispatcher.BindToCurrentThread();
  bench::TempFolder folder{"games-wait"};
  LocalGamesService service(GameSettings(), folder.path() / "cloud");
  SignIn(service);
  const std::string text(3000, 'x');
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  bool ok = true;
  double openWait = 0.0;
  double commitWait = 0.0;
  auto waited = [] { return platform::CallbackWorker::WaitsForWork().seconds; };
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    state.ResumeTiming();
    SavedGameMetadata opened;
    bool told = false;
    service.OpenWithAutomaticConflictResolution(
        "gamedata000", platform::DataSource::ReadCacheOrNetwork,
        platform::ConflictResolutionStrategy::UseLongestPlaytime,
        [&](SavedGameStatus status, SavedGameMetadata game) {
          told = true;
          ok = ok && status == SavedGameStatus::Success;
          opened = std::move(game);
        });
    double w0 = waited();
    dispatcher.Drain();
    openWait += waited() - w0;
    bool committed = false;
    service.CommitUpdate(opened, {}, {bytes, text.size()},
                         [&](SavedGameStatus status, SavedGameMetadata) {
                           committed = true;
                           ok = ok && status == SavedGameStatus::Success;
                         });
    w0 = waited();
    dispatcher.Drain();
    commitWait += waited() - w0;
    ok = ok && told && committed;
  }
  if (!ok) state.SkipWithError("a save failed");
  service.FinishWrites();
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["open_wait_us"] = openWait * 1e6 / n;
  state.counters["commit_wait_us"] = commitWait * 1e6 / n;
}
BENCHMARK(BM_SaveAWhileAfterTheLast)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
