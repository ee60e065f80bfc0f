#include "engine/object_memory.h"

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PULZEN_ROOM_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PULZEN_ROOM_FROM_HEAP 1
#endif
#endif

namespace engine::detail {

#if defined(PULZEN_ROOM_FROM_HEAP)

void* TakeRoom(std::size_t bytes) { return ::operator new(bytes); }
void GiveBackRoom(void* p, std::size_t) noexcept { ::operator delete(p); }

#else

namespace {

// Small blocks come in steps of 16 bytes, cut from shared chunks; bigger ones (long lists)
// in powers of two from the heap, one at a time; beyond the last class, the heap as is.
constexpr std::size_t kStep = 16;
constexpr std::size_t kSmallMax = 1024;
constexpr std::size_t kSmallClasses = kSmallMax / kStep;
constexpr std::size_t kLargeClasses = 4;  // 2, 4, 8 and 16 KiB
constexpr std::size_t kLargeMax = kSmallMax << kLargeClasses;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Plain data, never torn down: objects may still die while the process exits.
struct Room {
  FreeBlock* free[kSmallClasses + kLargeClasses];
  unsigned char* cut;  // the unused end of the current chunk
  unsigned char* cutEnd;
};
constinit Room g_room{};

// Class index and the block size it hands out; false beyond the last class.
bool ClassOf(std::size_t bytes, std::size_t& index, std::size_t& block) {
  if (bytes <= kSmallMax) {
    index = bytes == 0 ? 0 : (bytes - 1) / kStep;
    block = (index + 1) * kStep;
    return true;
  }
  if (bytes > kLargeMax) return false;
  index = kSmallClasses;
  block = kSmallMax * 2;
  while (block < bytes) {
    block *= 2;
    ++index;
  }
  return true;
}

void* Cut(std::size_t block) {
  if (static_cast<std::size_t>(g_room.cutEnd - g_room.cut) < block) {
    // What is left of the old chunk (less than one block) stays unused.
    g_room.cut = static_cast<unsigned char*>(::operator new(kChunkBytes));
    g_room.cutEnd = g_room.cut + kChunkBytes;
  }
  void* p = g_room.cut;
  g_room.cut += block;
  return p;
}

}  // namespace

void* TakeRoom(std::size_t bytes) {
  std::size_t index = 0;
  std::size_t block = 0;
  if (!ClassOf(bytes, index, block)) return ::operator new(bytes);
  if (FreeBlock* b = g_room.free[index]) {
    g_room.free[index] = b->next;
    return b;
  }
  return block <= kSmallMax ? Cut(block) : ::operator new(block);
}

void GiveBackRoom(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  std::size_t index = 0;
  std::size_t block = 0;
  if (!ClassOf(bytes, index, block)) {
    ::operator delete(p);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = g_room.free[index];
  g_room.free[index] = b;
}

#endif

}  // namespace engine::detail
