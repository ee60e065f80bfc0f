#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Slots in blocks of 64 that never move (what runs from a slot may add slots), found with a
// shift and a mask: cheaper to index than a deque, which divides by its block size.
template <class T>
class StableSlots {
 public:
  // The first block and room for the next ones are made with the owner, as a deque makes its
  // first block: the first slots a frame takes then allocate nothing.
  StableSlots() {
    blocks_.reserve(kBlockRoom);
    blocks_.push_back(std::make_unique<T[]>(kMask + 1));
  }
  static constexpr std::size_t kBlockSize = std::size_t{1} << 6;
  T& operator[](std::size_t i) { return blocks_[i >> kShift][i & kMask]; }
  // The kBlockSize slots from b * kBlockSize on, where they will stay.
  T* block(std::size_t b) { return blocks_[b].get(); }
  const T& operator[](std::size_t i) const { return blocks_[i >> kShift][i & kMask]; }
  std::size_t size() const { return size_; }
  void emplace_back() {
    if (size_ != 0 && (size_ & kMask) == 0) blocks_.push_back(std::make_unique<T[]>(kMask + 1));
    ++size_;
  }

 private:
  static constexpr std::size_t kShift = 6;
  static constexpr std::size_t kMask = kBlockSize - 1;
  static constexpr std::size_t kBlockRoom = 16;
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t size_ = 0;
};

}  // namespace engine
