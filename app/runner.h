#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/run_options.h"
#include "app/scene_assembly.h"
#include "app/sprite_catalog.h"

namespace engine {
class Engine;
}  // namespace engine

namespace app {

// Starts the game: makes the engine, loads the sprite map, builds the scene, then runs
// it headless (fixed 1/64 s frames, no video unless a screenshot is asked for) or in
// an SDL window. The game's logic is the same either way.
class Runner {
 public:
  explicit Runner(RunOptions options);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Runs as the options say and returns the exit code. A run also ends when the player
  // quits (the quit dialog's Quit), after that frame, with the stores written.
  int Run();
  int RunHeadless();
  int RunWindow();
  // Makes the engine and builds the scene (the runs call it; a test calls it first to
  // reach the scene before the run).
  void Start();
  bool quit() const { return _quit; }

  engine::Engine& engine() { return *_engine; }
  StallScene& scene() { return _scene; }
  const SpriteCatalog& catalog() const { return _catalog; }
  const RunOptions& options() const { return _options; }
  std::int64_t frames() const { return _frames; }

 private:
  // A quit asked for in the last frame ends the run.
  bool QuitAsked();
  // What a clean exit writes: the preferences kept in memory.
  void WriteStores();
  bool SaveScreenshot(const std::string& path);
  void PrintSummary(double seconds) const;

  RunOptions _options;
  std::unique_ptr<engine::Engine> _engine;
  SpriteCatalog _catalog;
  StallScene _scene;
  std::int64_t _frames = 0;
  bool _started = false;
  bool _quit = false;
};

}  // namespace app
