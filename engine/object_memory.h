#pragma once

#include <cstddef>

namespace engine {
namespace detail {

// Room for engine objects and what they hold, kept by size class: the room of a destroyed
// object (or of a list that grew) makes the next one of its size instead of going back to
// the heap. Main thread only, like the objects themselves. Under AddressSanitizer every
// block goes straight to the heap, so a use after free is still caught.
void* TakeRoom(std::size_t bytes);
void GiveBackRoom(void* p, std::size_t bytes) noexcept;

// An allocator over that room, for the lists objects hold.
template <class T>
struct RoomAllocator {
  using value_type = T;
  RoomAllocator() = default;
  template <class U>
  RoomAllocator(const RoomAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(TakeRoom(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { GiveBackRoom(p, n * sizeof(T)); }
  template <class U>
  friend bool operator==(const RoomAllocator&, const RoomAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace detail
}  // namespace engine
