/*
 * Gives benchmarks a temp folder, a running game and a summary of their samples. Stall resets the
 * static game state and picks the data folder before it makes the engine and builds the scene, so
 * one copy's state does not leak into the next. Its destructor then takes the engine and the
 * stores down in order.
 */
#include "bench/support/bench_stall.h"

#include <unistd.h>

#include <algorithm>
#include <numeric>
#include <system_error>

#include "core/event_manager.h"
#include "core/game_controller.h"
#include "engine/log.h"
#include "engine/random.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "stage/stage_manager.h"

namespace bench {

TempFolder::TempFolder(const std::string& tag) {
  static int serial = 0;
  // The process id separates runs going on at once, and the serial separates folders made within
  // one run.
  _path = std::filesystem::temp_directory_path() /
          ("pulzen_bench_" + tag + "_" + std::to_string(static_cast<long long>(getpid())) + "_" +
           std::to_string(++serial));
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
  std::filesystem::create_directories(_path, ec);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

Stall::Stall(const std::filesystem::path& folder, std::uint64_t seed) {
  engine::Log::SetQuiet(true);
  // Each copy starts as a new run of the game does: on the title, nothing open.
  GameController::CurScene = GAME_SCENE::TITLE_SCREEN;
  GameController::CurPopupDialog = POPUP_DIALOG::NONE;
  GameController::EpisodeSelectId = 0;
  StageManager::GamePlayStart = false;
  StageManager::_storeClose = false;
  if (folder.empty()) {
    platform::DataFolder::SetMemoryOnly();
  } else {
    platform::DataFolder::SetCurrent(folder);
  }
  engine = std::make_unique<engine::Engine>();
  engine::Random::Seed(seed);
  catalog.LoadDirectory(std::string(PULZEN_DATA_DIR) + "/sprites");
  catalog.RegisterNativeSizes();
  app::BuildScene(*engine, scene);
}

Stall::~Stall() {
  // The engine goes while the stores are still open, and the stores close before the data folder
  // is switched.
  engine.reset();
  platform::SaveStore::CloseInstance();
  platform::PreferenceStore::CloseInstance();
  platform::DataFolder::SetMemoryOnly();
}

void Stall::Frames(int n) {
  for (int i = 0; i < n; ++i) engine->Frame(kFrame);
}

void Stall::StartStage() {
  Frames(1);
  EventManager::PlayStageMethod(StageManager::Instance->_curStage);
}

Summary Summarize(std::vector<double> v) {
  Summary s;
  s.count = v.size();
  // An empty set returns all zeros; back() and the division below need at least one sample.
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  const auto at = [&](double p) {
    // Rounds to the nearest index: with 10 samples, 0.5 gives 4.5 + 0.5, so index 5, and 0.99
    // gives 8.91 + 0.5, so index 9, the largest.
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
  };
  s.median = at(0.5);
  s.p99 = at(0.99);
  s.max = v.back();
  s.mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  return s;
}

}  // namespace bench
