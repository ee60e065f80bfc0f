/*
 * Defines fsync and fdatasync for the program and forwards each call to the next definition found
 * by dlsym. Counted compares the calling thread with the one Install stored, and measures time
 * only for that thread. The totals are not reset by Read, so the cost of one stretch is the
 * difference between two readings.
 */
#include "bench/support/file_sync_meter.h"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace bench {
namespace {

using SyncCall = int (*)(int);

// Until Install runs this is the id of no thread, so each sync counts as another thread's.
std::atomic<std::thread::id> g_main{};
std::atomic<std::uint64_t> g_mainSyncs{0};
std::atomic<long long> g_mainNanos{0};
std::atomic<std::uint64_t> g_otherSyncs{0};

SyncCall Next(const char* name) {
  // RTLD_NEXT: the C library's own, behind this program's.
  return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name));
}

int Counted(SyncCall real, int fd) {
  if (real == nullptr) return -1;
  if (std::this_thread::get_id() != g_main.load(std::memory_order_relaxed)) {
    g_otherSyncs.fetch_add(1, std::memory_order_relaxed);
    return real(fd);
  }
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = real(fd);
  g_mainNanos.fetch_add(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0)
          .count(),
      std::memory_order_relaxed);
  g_mainSyncs.fetch_add(1, std::memory_order_relaxed);
  return rc;
}

}  // namespace

void FileSyncMeter::Install() { g_main.store(std::this_thread::get_id()); }

FileSyncMeter::Totals FileSyncMeter::Read() {
  Totals t;
  t.mainSyncs = g_mainSyncs.load(std::memory_order_relaxed);
  t.mainMicros = static_cast<double>(g_mainNanos.load(std::memory_order_relaxed)) / 1000.0;
  t.otherSyncs = g_otherSyncs.load(std::memory_order_relaxed);
  return t;
}

}  // namespace bench

extern "C" int fsync(int fd) {
  // Looked up once, on the first call; the language makes this initialization safe between
  // threads.
  static const bench::SyncCall real = bench::Next("fsync");
  return bench::Counted(real, fd);
}

extern "C" int fdatasync(int fd) {
  static const bench::SyncCall real = bench::Next("fdatasync");
  return bench::Counted(real, fd);
}
