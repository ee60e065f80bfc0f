#pragma once

#include <string>

// One rung of the savings ladder of "MicroAchievementData".
class MicroAchievementDataClass {
 public:
  explicit MicroAchievementDataClass(int id) : _id(id) {}

  int _id = 0;
  std::string _name;
  std::string _objective;
  float _goal = 0.0f;
  std::string _description;
  float _buff = 0.0f;  // tip bonus
};
