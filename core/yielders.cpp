#include "core/yielders.h"

#include <cmath>
#include <unordered_map>

#include "engine/log.h"

namespace {
// One wait per exact duration; never shrinks. Node-based, so references stay valid.
std::unordered_map<float, engine::WaitForSeconds>& TimeInterval() {
  static std::unordered_map<float, engine::WaitForSeconds>* _timeInterval = [] {
    auto* map = new std::unordered_map<float, engine::WaitForSeconds>();
    map->reserve(100);
    return map;
  }();
  return *_timeInterval;
}
}  // namespace

const engine::WaitForSeconds& Yielders::Get(float seconds) {
  if (std::isnan(seconds)) {
    // NaN never equals itself: each ask would add an entry. Treat it as no wait.
    engine::Log::Warning("Yielders::Get: duration is not a number; waiting 0 s");
    seconds = 0.0f;
  }
  auto& map = TimeInterval();
  auto it = map.find(seconds);
  if (it == map.end()) it = map.emplace(seconds, engine::WaitForSeconds(seconds)).first;
  return it->second;
}
