#include "tests/play/stall_world.h"

#include "app/report.h"
#include "engine/button.h"
#include "engine/random.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "screens/ui_title_screen.h"
#include "stage/stage_manager.h"
#include "tests/support/game_statics.h"

namespace play {

StallWorld::StallWorld(std::uint64_t seed, std::filesystem::path dataFolder) {
  test::ResetGameStatics();  // a new run of the game
  if (dataFolder.empty()) {
    _ownFolder = std::make_unique<TempFolder>();
    dataFolder = _ownFolder->path();
  }
  _folder = std::move(dataFolder);
  platform::DataFolder::SetCurrent(_folder);
  _world = std::make_unique<test::World>();
  app::Report::Clear();
  engine::Random::Seed(seed);
  app::BuildScene(_world->engine(), _scene);
}

StallWorld::~StallWorld() { Shutdown(); }

bool StallWorld::PlayFromTitle() {
  const UITitleScreen* title = _scene.titleScreen.Get();
  if (title == nullptr || !_scene.playButton) {
    ADD_FAILURE() << "the scene has no title with a Play button";
    return false;
  }
  // The title locks Play when it starts, in the first frames; then Play is free.
  bool locked = false;
  for (int frame = 0; frame < 64 * 10 && (!locked || title->_isPlay); ++frame) {
    _world->StepFrames(1);
    locked = locked || title->_isPlay;
  }
  _world->Tap(_scene.playButton.Get());
  for (int frame = 0; frame < 64 * 5; ++frame) {
    if (const StageManager* stage = StageManager::Instance; stage && stage->IsStageRunning()) {
      // Play also raised the house ad; it is closed as a player closes it.
      if (_scene.houseAdPanel && _scene.houseAdPanel->activeInHierarchy() &&
          _scene.houseAdCloseButton) {
        _world->Tap(&_scene.houseAdCloseButton->gameObject());
      }
      return true;
    }
    _world->StepFrames(1);
  }
  ADD_FAILURE() << "Play on the title started no stage";
  return false;
}

bool StallWorld::StartNextStage(double seconds) {
  for (int frame = 0; frame < static_cast<int>(seconds * 64.0); ++frame) {
    if (const StageManager* stage = StageManager::Instance; stage && stage->IsStageRunning()) {
      return true;
    }
    _world->StepFrames(1);
  }
  ADD_FAILURE() << "no next stage started";
  return false;
}

void StallWorld::Shutdown() {
  if (!_world) return;
  _world->Shutdown();
  _world.reset();
  platform::SaveStore::CloseInstance();
  platform::PreferenceStore::CloseInstance();
  // Nothing after us may touch the player's real folder.
  platform::DataFolder::SetMemoryOnly();
}

}  // namespace play
