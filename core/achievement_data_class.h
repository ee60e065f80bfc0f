#pragma once

#include <string>

// One savings goal of "AchievementData"; the row id is the episode index.
class AchievementDataClass {
 public:
  explicit AchievementDataClass(int id) : _id(id) {}

  int _id = 0;
  std::string _name;
  float _goal = 0.0f;      // savings target in coins
  int _achieved = 0;       // 1 once the goal is reached (in memory only)
  float _progress = 0.0f;  // live savings progress
};
