#pragma once

#include <bit>
#include <cstdint>

#include "engine/math.h"
#include "engine/transform.h"

namespace app {

// A look writes its place or size every frame; most frames it is the one already there.
// Written anyway, it would mark the object's whole subtree as moved and have every world
// position under it worked out again. Compared bit for bit, so -0 and NaN are kept too.
inline bool SameBits(engine::Vector3 a, engine::Vector3 b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

inline void SetLocalPositionIfChanged(engine::Transform& t, engine::Vector3 local) {
  if (!SameBits(t.localPosition(), local)) t.SetLocalPosition(local);
}

inline void SetLocalScaleIfChanged(engine::Transform& t, engine::Vector3 scale) {
  if (!SameBits(t.localScale(), scale)) t.SetLocalScale(scale);
}

}  // namespace app
