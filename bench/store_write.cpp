// Cost of one save-store write (each is its own committed transaction; target <= 0.2 ms),
// of one preference-store Save(), of a write while another process holds the lock (target:
// a few ms at most) and of the checkpoint at a stage's end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench/support/bench_stall.h"
#include "engine/log.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"

namespace {

// Times each call on its own and reports the median and the 99th percentile.
template <class F>
void TimeEach(benchmark::State& state, F&& op) {
  std::vector<double> us;
  us.reserve(1 << 16);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    op();
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(us.begin(), us.end());
  if (us.empty()) return;
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void BM_SaveStoreWriteFloat(benchmark::State& state) {
  bench::TempFolder folder("store");
  platform::SaveStore store(folder.path());
  if (store.inMemoryOnly()) state.SkipWithError("store did not open");
  float coins = 0;
  TimeEach(state, [&] { store.Save("TotalCoinCollect", coins += 1.0f); });
}
BENCHMARK(BM_SaveStoreWriteFloat)->Unit(benchmark::kMicrosecond);

// A store the size of the saved progress (about 1000 keys), writing across them.
void BM_SaveStoreWriteInFullStore(benchmark::State& state) {
  bench::TempFolder folder("store");
  platform::SaveStore store(folder.path());
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) {
    keys.push_back("StageSaveData_stageStarCount_" + std::to_string(i));
    store.Save(keys.back(), 0);
  }
  std::size_t n = 0;
  TimeEach(state, [&] {
    store.Save(keys[n % keys.size()], static_cast<int>(n));
    ++n;
  });
}
BENCHMARK(BM_SaveStoreWriteInFullStore)->Unit(benchmark::kMicrosecond);

void BM_PreferenceSaveOneChange(benchmark::State& state) {
  bench::TempFolder folder("store");
  platform::PreferenceStore prefs(folder.path());
  if (prefs.inMemoryOnly()) state.SkipWithError("store did not open");
  int wins = 0;
  TimeEach(state, [&] {
    prefs.SetInt("TotalGameWin", ++wins);
    prefs.Save();
  });
}
BENCHMARK(BM_PreferenceSaveOneChange)->Unit(benchmark::kMicrosecond);

// The stage draw writes ten keys and then one flush.
void BM_PreferenceSaveTenChanges(benchmark::State& state) {
  bench::TempFolder folder("store");
  platform::PreferenceStore prefs(folder.path());
  int v = 0;
  TimeEach(state, [&] {
    ++v;
    for (int k = 0; k < 10; ++k) prefs.SetInt("Random" + std::to_string(k), v);
    prefs.Save();
  });
}
BENCHMARK(BM_PreferenceSaveTenChanges)->Unit(benchmark::kMicrosecond);

// Another process holds the file's write lock: a write waits at most a few milliseconds,
// is held, and play goes on.
void BM_SaveStoreWriteWhileLocked(benchmark::State& state) {
  bench::TempFolder folder("store");
  platform::SaveStore store(folder.path());
  store.Save("TotalCoinCollect", 0.0f);
  sqlite3* other = nullptr;
  sqlite3_open((folder.path() / platform::SaveStore::kFileName).c_str(), &other);
  if (sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    state.SkipWithError("no lock");
  }
  float coins = 0;
  TimeEach(state, [&] { store.Save("TotalCoinCollect", coins += 1.0f); });
  sqlite3_close(other);
}
BENCHMARK(BM_SaveStoreWriteWhileLocked)->Unit(benchmark::kMicrosecond);

// The end of a stage: a few writes, then the checkpoint that syncs them to the disk.
void BM_SaveStoreStageEndSync(benchmark::State& state) {
  bench::TempFolder folder("store");
  platform::SaveStore store(folder.path());
  float coins = 0;
  TimeEach(state, [&] {
    for (const char* key : {"TotalCoinCollect", "TotalCoinCollect2", "TotalCoinCollect3"}) {
      store.Save(key, coins += 1.0f);
    }
    store.Sync();
  });
}
BENCHMARK(BM_SaveStoreStageEndSync)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetQuiet(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
