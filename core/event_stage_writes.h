#pragma once

#include <cstdint>

// Grows whenever the event stage records may have changed: each record is saved right after
// it is written, and all are read again at a load. What watches the records every frame
// compares this first and reads them again only when it moved. One count for every
// instance of the saved progress: a new one's records differ from the last one's.
class EventStageWrites {
 public:
  static std::uint64_t count() { return _count; }
  static void Add() { ++_count; }

 private:
  static inline std::uint64_t _count = 0;
};
