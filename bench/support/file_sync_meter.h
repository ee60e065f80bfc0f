#pragma once

#include <cstdint>

namespace bench {

// Counts every fsync and fdatasync the program makes, whoever makes them (the stores, the
// cloud files, anything else): linking this file puts counting ones in front of the C
// library's. Syncs on the thread that called Install (the game's main thread) are counted
// apart from the others, with the time they took.
class FileSyncMeter {
 public:
  struct Totals {
    std::uint64_t mainSyncs = 0;   // on the installing thread
    double mainMicros = 0.0;       // their time
    std::uint64_t otherSyncs = 0;  // on any other thread
  };
  static void Install();
  static Totals Read();
};

}  // namespace bench
