#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_assembly.h"
#include "app/sprite_catalog.h"
#include "engine/engine.h"
#include "engine/time.h"

namespace bench {

constexpr float kFrame = static_cast<float>(engine::Time::kHeadlessFrame);
using Clock = std::chrono::steady_clock;

inline double Micros(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// A fresh folder under the system's temp folder, removed with everything in it at the end:
// a benchmark never touches the player's own data folder.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// The game as the headless runner starts it: sprite sizes, one seed, the whole scene. An
// empty folder keeps the stores in memory; any other is where they write.
struct Stall {
  explicit Stall(const std::filesystem::path& folder = {}, std::uint64_t seed = 7);
  ~Stall();
  Stall(const Stall&) = delete;
  Stall& operator=(const Stall&) = delete;

  void Frames(int n);
  // The first frame (the title), then the current stage, asked for as the stage confirm's
  // start button asks for it.
  void StartStage();

  app::SpriteCatalog catalog;
  std::unique_ptr<engine::Engine> engine;
  app::StallScene scene;
};

// Median, mean, 99th percentile and maximum of a set of samples, each under its own name.
struct Summary {
  double median = 0.0;
  double mean = 0.0;
  double p99 = 0.0;
  double max = 0.0;
  std::size_t count = 0;
};
Summary Summarize(std::vector<double> samples);

}  // namespace bench
