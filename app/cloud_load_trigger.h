#pragma once

#include "core/game_enums.h"
#include "engine/component.h"

namespace platform {
class GamesService;
}

namespace app {

// What starts the run's cloud load: the player becoming signed in, and each change to the
// stage selection while no load has been applied in this run. A load already on its way is
// not asked for again.
class CloudLoadTrigger : public engine::Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnChangeGameScene(GAME_SCENE scene);
  void Load();

  bool _wasSignedIn = false;
  // The process's one service, kept: asked every frame, and finding it each time follows
  // the data folder, which only its file work needs.
  const platform::GamesService* _service = nullptr;
};

}  // namespace app
