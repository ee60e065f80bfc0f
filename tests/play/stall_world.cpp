#include "tests/play/stall_world.h"

#include "app/report.h"
#include "engine/random.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"

namespace play {

StallWorld::StallWorld(std::uint64_t seed, std::filesystem::path dataFolder) {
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
