#pragma once

#include <string>
#include <vector>

// The terms of the loading tips.
class LoadingTipsData {
 public:
  std::vector<std::string> _tips;

  // The term at index; past the last gives the last. Empty when there are no tips.
  std::string GetTips(int index) const;
  // A tip drawn uniformly from the list.
  std::string GetRandomizeTips() const;
};
