#include "tests/play/stall_world.h"

#include "app/report.h"
#include "core/game_controller.h"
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

bool StallWorld::PlayFromTitle() { return OpenStagePath() && StartNextStage(); }

bool StallWorld::OpenStagePath() {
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
  for (int frame = 0; frame < 64 * 5 && GameController::CurScene != GAME_SCENE::STAGE_SELECTION;
       ++frame) {
    _world->StepFrames(1);
  }
  if (GameController::CurScene != GAME_SCENE::STAGE_SELECTION) {
    ADD_FAILURE() << "Play on the title opened no stage path";
    return false;
  }
  _world->StepFrames(2);  // the path's old buttons go at the end of the frame
  return true;
}

engine::GameObject* StallWorld::CurrentStageButton() {
  engine::GameObject* path = _scene.stagePath.Get();
  if (path == nullptr) return nullptr;
  for (int i = 0; i < path->transform().childCount(); ++i) {
    engine::GameObject& child = path->transform().GetChild(i)->gameObject();
    const auto* button = child.GetComponent<engine::Button>();
    if (!child.destroyPending() && button != nullptr && button->interactable) return &child;
  }
  return nullptr;
}

bool StallWorld::StartNextStage(double seconds) {
  const int frames = static_cast<int>(seconds * 64.0);
  for (int frame = 0; frame < frames; ++frame) {
    if (const StageManager* stage = StageManager::Instance; stage && stage->IsStageRunning()) {
      return true;
    }
    // What stands in the way is answered as a player would, then given a moment.
    engine::GameObject* tap = nullptr;
    if (_scene.houseAdPanel && _scene.houseAdPanel->activeInHierarchy() &&
        _scene.houseAdCloseButton) {
      tap = &_scene.houseAdCloseButton->gameObject();
    } else if (GameController::CurScene == GAME_SCENE::STAGE_SELECTION) {
      tap = CurrentStageButton();
    } else if (GameController::CurScene == GAME_SCENE::STAGE_CONFIRM) {
      tap = _scene.confirmStartButton.Get();
    } else if (GameController::CurScene == GAME_SCENE::RESULT) {
      tap = _scene.resultNextButton.Get();  // shown once the count-up has ended
    } else if (GameController::CurScene == GAME_SCENE::REVIEW) {
      tap = _scene.reviewLaterButton.Get();
    } else if (GameController::CurScene == GAME_SCENE::SHOP) {
      tap = _scene.shopBackButton.Get();
    }
    // A popup in the way (the promotion, a reward) is closed the way it offers.
    for (const app::StallScene::PopupClose& popup : _scene.popupCloses) {
      if (popup.panel && popup.panel->activeInHierarchy() && popup.close) tap = popup.close.Get();
    }
    if (tap != nullptr && tap->activeInHierarchy()) {
      _world->Tap(tap);
      _world->Step(0.3);
      frame += 19;
    } else {
      _world->StepFrames(1);
    }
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
