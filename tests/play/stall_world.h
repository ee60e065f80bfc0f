#pragma once

#include <filesystem>
#include <memory>

#include "app/scene_assembly.h"
#include "tests/support/temp_folder.h"
#include "tests/support/world.h"

namespace play {

// The assembled stall on a fresh engine, with the player's files in a folder of its own
// (a fresh one unless given). Stops the game and closes the stores when it goes.
class StallWorld {
 public:
  explicit StallWorld(std::uint64_t seed = 1, std::filesystem::path dataFolder = {});
  ~StallWorld();
  StallWorld(const StallWorld&) = delete;
  StallWorld& operator=(const StallWorld&) = delete;

  test::World& world() { return *_world; }
  app::StallScene& scene() { return _scene; }
  const std::filesystem::path& dataFolder() const { return _folder; }
  void Step(double seconds) { _world->Step(seconds); }

  // Leaves the title as a player does: waits until Play is free, taps it, closes the house
  // ad that Play raised and goes on to the first stage (false, with a test failure, when
  // no stage starts).
  bool PlayFromTitle();
  // The same up to the first episode's stage path (false, with a test failure, when Play
  // opens none).
  bool OpenStagePath();
  // From the screens after a stage (or the stage path), on to the next stage as a player
  // goes: Next on the result, Later on the review, back from the shop, the current stage's
  // button, Start on its confirm, closing any popup on the way (false, with a test
  // failure, when none starts within the time given).
  bool StartNextStage(double seconds = 10.0);
  // The stage path's pressable button, or null when the path shows none.
  engine::GameObject* CurrentStageButton();

  // Ends the game now, as a clean exit does (components disabled, stores flushed and closed).
  void Shutdown();

 private:
  std::unique_ptr<TempFolder> _ownFolder;
  std::filesystem::path _folder;
  std::unique_ptr<test::World> _world;
  app::StallScene _scene;
};

}  // namespace play
