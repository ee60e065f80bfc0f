#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/object_memory.h"

namespace engine {

class Object;
namespace detail {
// The table of live objects by id slot. Main thread only, like the scene itself.
struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
// Where the table is and how long, set again each time it grows: a look-up reads two
// words, with no list to ask first.
struct ObjectTable {
  const ObjectSlot* slots = nullptr;
  std::uint32_t count = 0;  // 0 until the first object is made
};
extern ObjectTable g_objectTable;
}  // namespace detail

// Generational id: {slot index, generation}. A slot's generation changes when its object
// dies, so an old id never finds the slot's next tenant.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 = no object
  friend constexpr bool operator==(ObjectId a, ObjectId b) {
    return a.index == b.index && a.generation == b.generation;
  }
};

// Base of everything a Ref<T> can point at (GameObject, Transform, Component).
// Lifecycle objects are neither copyable nor movable.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects come and go all through play: their room is kept by size and reused. The
  // virtual destructor hands the delete the size of what is really freed.
  static void* operator new(std::size_t bytes) { return detail::TakeRoom(bytes); }
  static void operator delete(void* p, std::size_t bytes) noexcept {
    detail::GiveBackRoom(p, bytes);
  }

  ObjectId objectId() const { return id_; }

  // The live object with this id, or null. Inline: every reference read asks it.
  static Object* Find(ObjectId id) {
    const detail::ObjectTable& table = detail::g_objectTable;
    if (id.index >= table.count) return nullptr;
    const detail::ObjectSlot& s = table.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  static std::uint32_t liveCount();

 private:
  ObjectId id_;
};

}  // namespace engine
