#include "core/yielders.h"

#include <cmath>
#include <cstddef>
#include <memory_resource>
#include <new>
#include <unordered_map>

#include "engine/log.h"

namespace {
using Waits = std::pmr::unordered_map<float, engine::WaitForSeconds>;

// One wait per exact duration; never shrinks. Node-based, so references stay valid. The
// nodes come from room kept with the map: a duration asked for the first time takes
// nothing from the heap in the frame that waits (past the room, the heap serves).
Waits& TimeInterval() {
  static Waits* _timeInterval = [] {
    alignas(std::max_align_t) static std::byte room[16384];
    // Neither is ever destroyed (a routine may still wait while the process ends), and
    // both are made in static room too.
    alignas(std::pmr::monotonic_buffer_resource) static std::byte
        resourceRoom[sizeof(std::pmr::monotonic_buffer_resource)];
    alignas(Waits) static std::byte mapRoom[sizeof(Waits)];
    auto* resource = ::new (resourceRoom) std::pmr::monotonic_buffer_resource(room, sizeof room);
    auto* map = ::new (mapRoom) Waits(resource);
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
