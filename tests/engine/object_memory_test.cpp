#include "engine/object_memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using engine::detail::GiveBackRoom;
using engine::detail::TakeRoom;

struct Block {
  unsigned char* p;
  std::size_t bytes;
  unsigned char fill;
};

bool Intact(const Block& b) {
  for (std::size_t i = 0; i < b.bytes; ++i) {
    if (b.p[i] != b.fill) return false;
  }
  return true;
}

// Blocks handed out at once never overlap, whatever their sizes, and room given back and
// taken again is whole: sizes on both sides of every class edge, and beyond the last class.
TEST(ObjectMemoryTest, BlocksOnEitherSideOfEachClassEdgeStayApart) {
  const std::size_t sizes[] = {1,    15,   16,   17,   48,    1023,  1024,  1025,
                               2047, 2048, 2049, 8192, 16383, 16384, 16385, 70000};
  for (int round = 0; round < 2; ++round) {
    std::vector<Block> blocks;
    unsigned char fill = static_cast<unsigned char>(1 + round * 100);
    for (std::size_t bytes : sizes) {
      for (int copy = 0; copy < 3; ++copy) {
        auto* p = static_cast<unsigned char*>(TakeRoom(bytes));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << bytes;
        std::memset(p, fill, bytes);
        blocks.push_back({p, bytes, fill++});
      }
    }
    for (const Block& b : blocks) EXPECT_TRUE(Intact(b)) << b.bytes << " bytes, round " << round;
    for (const Block& b : blocks) GiveBackRoom(b.p, b.bytes);
  }
}

}  // namespace
