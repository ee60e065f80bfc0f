#pragma once

#include <string>

// One ingredient upgrade row of "FoodData". Its place in the table is its row id: the index
// of its saved level and of its sale price.
class FoodDataClass {
 public:
  int _stageId = 0;
  std::string _name;    // Indonesian
  std::string _nameEN;  // English
  std::string _type;
  int _baseUpgradeCost = 0;  // base of the upgrade's coin cost
  int _baseFoodPrice = 0;    // base of the sale price
  std::string _desc;         // Indonesian
  std::string _descEng;      // English
  // The row opens once the stage-unlock count reaches it (stage n of episode e is e * 100 + n).
  int _unlockAt = 0;
};
