#include "services/play_cloud_data_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"

PlayCloudDataManager* PlayCloudDataManager::FindOrMake() {
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr) return nullptr;
  engine::Scene& scene = engine->scene();
  for (int i = 0; i < scene.rootCount(); ++i) {
    engine::GameObject* root = scene.GetRoot(i);
    if (root == nullptr) continue;
    if (auto* found = root->GetComponentInChildren<PlayCloudDataManager>(true)) return found;
  }
  engine::GameObject* holder = scene.CreateObject("PlayGameCloudData");
  return holder->AddComponent<PlayCloudDataManager>();
}

void PlayCloudDataManager::CountDiamondChange(float value) {
  if (!_isGameLoad) _diamondRedeem += value;
}

void PlayCloudDataManager::SaveDataSaveDataFormat(bool silence) {
  (void)silence;
  if (!_isGameLoad) {
    engine::Log::Info("Cloud save skipped: the cloud copy has not been loaded in this run");
    return;
  }
  engine::Log::Info("Cloud save skipped: no games service in this build");
}
