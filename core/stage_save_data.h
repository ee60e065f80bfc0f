#pragma once

// One saved stage: its id (the record's index in its list), whether it can be
// played, the stars earned and the best score.
struct StageSaveData {
  int _stageId = 0;
  bool _isUnlocked = false;
  int _starCount = 0;
  double _highScore = 0.0;
};
