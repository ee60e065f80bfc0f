/*
 * Gives each Object a slot and a generation when it is built and retires both when it dies. Freed
 * slots are reused, last freed first, before the table grows.
 */
#include "engine/object.h"

#include <vector>

namespace engine {

detail::ObjectTable detail::g_objectTable;

namespace {

using Slot = detail::ObjectSlot;

// Main thread only, like the scene itself.
struct Registry {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::uint32_t live = 0;
};

Registry& GetRegistry() {
  static Registry* registry = [] {
    return new Registry();  // never freed: objects may die during exit
  }();
  return *registry;
}

}  // namespace

Object::Object() {
  Registry& r = GetRegistry();
  std::uint32_t index;
  if (!r.freeSlots.empty()) {
    index = r.freeSlots.back();
    r.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.push_back({});
    // Growing may move the array, so the pointer and count that Find reads must be set again at
    // once.
    detail::g_objectTable = {r.slots.data(), static_cast<std::uint32_t>(r.slots.size())};
  }
  Slot& s = r.slots[index];
  s.object = this;
  id_ = {index, s.generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = GetRegistry();
  Slot& s = r.slots[id_.index];
  s.object = nullptr;
  // Generation 0 means no object, so a counter that wraps skips to 1.
  if (++s.generation == 0) s.generation = 1;
  r.freeSlots.push_back(id_.index);
  --r.live;
}

std::uint32_t Object::liveCount() { return GetRegistry().live; }

}  // namespace engine
