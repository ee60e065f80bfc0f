#pragma once

#include "engine/component.h"
#include "engine/single_instance.h"

// Cloud copy of the player's progress. For now only the part the saved
// progress talks to: the loaded flag, the diamonds counted before the load,
// and the save request.
class PlayCloudDataManager : public engine::Component {
 public:
  // Made on first use: the first one in the scene, else a new scene object
  // "PlayGameCloudData" carrying one. Null only when no engine runs.
  static PlayCloudDataManager* FindOrMake();
  static inline engine::SingleInstance<PlayCloudDataManager, &FindOrMake> Instance;

  // True once a cloud copy has been handled in this run.
  bool _isGameLoad = false;
  // Net diamond change made before the cloud copy was handled.
  float _diamondRedeem = 0.0f;

  // A diamond change of the saved progress: until the cloud copy is handled it is
  // counted, so that the merge gives it back.
  void CountDiamondChange(float value);

  // Starts a cloud save; silence hides the save panel.
  void SaveDataSaveDataFormat(bool silence);
};
