// Cost of writing and reading the cloud copy's progress string (once per save and once
// per run's load), for a player well into the game.
#include <benchmark/benchmark.h>

#include <string>

#include "services/progress_string_codec.h"

namespace {

ProgressRecord Player() {
  ProgressRecord r;
  r.coinWalletEpisode1 = 1234567.0f;
  r.coinWalletEpisode2 = 98765.4f;
  r.diamondTotal = 420.0f;
  for (int i = 0; i < 33; ++i) r.ingredientLevels.push_back(1 + i * 7);
  for (int i = 0; i < 9; ++i) r.drinkLevels.push_back(2 + i);
  for (int i = 0; i < 6; ++i) r.toolLevels.push_back(10 + i);
  for (int i = 0; i < 200; ++i) r.starCounts.push_back(i < 120 ? i % 4 : 0);
  for (int i = 0; i < 8; ++i) r.savingsProgress.push_back(1000.0f * static_cast<float>(i));
  r.freeDiamondClaimCount = 3;
  r.episodesBoughtCount = 1;
  return r;
}

void BM_Encode(benchmark::State& state) {
  const ProgressRecord progress = Player();
  for (auto _ : state) benchmark::DoNotOptimize(ProgressStringCodec::Encode(progress));
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
  const std::string text = ProgressStringCodec::Encode(Player());
  for (auto _ : state) benchmark::DoNotOptimize(ProgressStringCodec::Decode(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Decode);

}  // namespace

BENCHMARK_MAIN();
