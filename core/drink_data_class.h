#pragma once

#include <string>

// One drink or snack upgrade row of "DrinkData" (the same columns as an ingredient row).
class DrinkDataClass {
 public:
  int _stageId = 0;
  std::string _name;    // Indonesian
  std::string _nameEN;  // English
  std::string _type;
  int _baseUpgradeCost = 0;
  int _baseFoodPrice = 0;
  std::string _desc;
  std::string _descEng;
  int _unlockAt = 0;
};
