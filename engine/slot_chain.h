#pragma once

#include <cstdint>

namespace engine::slot_chain {

// Entries kept in slots and chained per owner: the owner holds the first and last slot of
// its entries, each entry the slots before and after it, so an owner's entries are found
// and taken off without walking anyone else's.
inline constexpr std::uint32_t kEnd = ~std::uint32_t{0};

template <class Slots, class Entry>
void Append(Slots& slots, std::uint32_t Entry::*prev, std::uint32_t Entry::*next,
            std::uint32_t& head, std::uint32_t& tail, std::uint32_t slot) {
  Entry& e = slots[slot];
  e.*prev = tail;
  e.*next = kEnd;
  if (tail != kEnd) {
    slots[tail].*next = slot;
  } else {
    head = slot;
  }
  tail = slot;
}

// head and tail are null when the owner is already gone: its neighbours are still joined.
template <class Slots, class Entry>
void Unlink(Slots& slots, std::uint32_t Entry::*prev, std::uint32_t Entry::*next,
            std::uint32_t* head, std::uint32_t* tail, std::uint32_t slot) {
  Entry& e = slots[slot];
  if (e.*prev != kEnd) {
    slots[e.*prev].*next = e.*next;
  } else if (head) {
    *head = e.*next;
  }
  if (e.*next != kEnd) {
    slots[e.*next].*prev = e.*prev;
  } else if (tail) {
    *tail = e.*prev;
  }
  e.*prev = e.*next = kEnd;
}

}  // namespace engine::slot_chain
