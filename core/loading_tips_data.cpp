/*
 * Serves loading tips by index or at random, tolerating an empty list.
 */
#include "core/loading_tips_data.h"

#include "engine/random.h"

std::string LoadingTipsData::GetTips(int index) const {
  if (_tips.empty()) return std::string();
  // With three tips, index -1 gives tip 0 and index 7 gives tip 2.
  if (index < 0) index = 0;
  const auto last = static_cast<int>(_tips.size()) - 1;
  return _tips[static_cast<std::size_t>(index > last ? last : index)];
}

std::string LoadingTipsData::GetRandomizeTips() const {
  if (_tips.empty()) return std::string();
  return GetTips(engine::Random::Range(0, static_cast<int>(_tips.size())));
}
