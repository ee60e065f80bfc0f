#pragma once

#include <cstdint>

namespace bench {

// Wraps SQLite's default file layer so a benchmark can see the stores' file work done on
// the thread that installed it (the game's main thread): time spent in its calls (reads,
// writes, syncs, locks, and sleeps waiting for a lock), and how many syncs. Syncs on other
// threads (the checkpoint thread) are counted apart. Install before any store opens; it
// stays for the life of the program.
class StoreIoMeter {
 public:
  struct Totals {
    double mainMicros = 0.0;       // file calls made on the installing thread
    std::uint64_t mainSyncs = 0;   // of them, syncs to the disk
    std::uint64_t mainWrites = 0;  // of them, writes
    std::uint64_t otherSyncs = 0;  // syncs on any other thread
  };
  static bool Install();
  static Totals Read();
};

}  // namespace bench
