#pragma once

// One row of the stage tables ("StageData", "StageEventData").
class StageDataClass {
 public:
  explicit StageDataClass(int id) : _id(id) {}

  int _id = 0;  // row id: the row's place in its table
  int _chapter = 0;
  int _stage = 0;
  int _time = 0;
  int _goal = 0;
  int _topping = 0;
  int _wave = 0;
  int _star1 = 0;
  int _star2 = 0;
  int _star3 = 0;
  int _gold_reward = 0;
  int _diamond_reward = 0;
};
