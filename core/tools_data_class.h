#pragma once

#include <string>
#include <vector>

// One tool upgrade row of "ToolsData": the tool's effect at levels 1 to 10.
class ToolsDataClass {
 public:
  static constexpr int LEVEL_COUNT = 10;

  int _stageId = 0;
  std::string _name;
  std::string _nameEN;
  std::string _type;
  float _effectLevel_1 = 0.0f;
  float _effectLevel_2 = 0.0f;
  float _effectLevel_3 = 0.0f;
  float _effectLevel_4 = 0.0f;
  float _effectLevel_5 = 0.0f;
  float _effectLevel_6 = 0.0f;
  float _effectLevel_7 = 0.0f;
  float _effectLevel_8 = 0.0f;
  float _effectLevel_9 = 0.0f;
  float _effectLevel_10 = 0.0f;
  // Indexed by tool level: [0, level 1, ..., level 10], so level 0 has no effect.
  std::vector<float> _effectLevels;
  int _baseUpgradeCost = 0;
  std::string _desc;
  std::string _descEng;
  std::string _symbol;  // unit shown after the effect ("Detik", "s", "%")

  // Builds _effectLevels from the ten level columns.
  void SetUp() {
    _effectLevels = {0.0f,           _effectLevel_1, _effectLevel_2, _effectLevel_3,
                     _effectLevel_4, _effectLevel_5, _effectLevel_6, _effectLevel_7,
                     _effectLevel_8, _effectLevel_9, _effectLevel_10};
  }
};
