/*
 * Registers a SQLite file layer that forwards to the former default one and measures on the way.
 * Open has the base layer open a real file and keeps it in a File, whose method table routes later
 * calls through the wrappers here. Timed adds up the time of calls on the installing thread and
 * passes the others straight on. SQLite picks the layer when a database is opened, so Install has
 * to run before that. The totals only grow, so compare two readings to measure a stretch.
 */
#include "bench/support/store_io_meter.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace bench {
namespace {

sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs{};
// Not atomic: Install writes it before registering the layer, and afterwards it is only read.
std::thread::id g_main;
std::atomic<long long> g_mainNanos{0};
std::atomic<std::uint64_t> g_mainSyncs{0};
std::atomic<std::uint64_t> g_mainWrites{0};
std::atomic<std::uint64_t> g_otherSyncs{0};

struct File {
  sqlite3_file base;  // first: SQLite sees a File as a sqlite3_file
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// Times one call when it runs on the main thread.
template <class Call>
int Timed(Call&& call) {
  if (std::this_thread::get_id() != g_main) return call();
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = call();
  g_mainNanos.fetch_add(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0)
          .count(),
      std::memory_order_relaxed);
  return rc;
}

int Close(sqlite3_file* f) {
  sqlite3_file* r = Real(f);
  const int rc = Timed([&] { return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK; });
  // SQLite owns the outer File, but the real one was allocated in Open and has to be freed here,
  // after its own close.
  sqlite3_free(r);
  return rc;
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  return Timed([&] { return Real(f)->pMethods->xRead(Real(f), b, n, o); });
}
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  // Counted before the call, so a write that fails is included.
  if (std::this_thread::get_id() == g_main) g_mainWrites.fetch_add(1, std::memory_order_relaxed);
  return Timed([&] { return Real(f)->pMethods->xWrite(Real(f), b, n, o); });
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Timed([&] { return Real(f)->pMethods->xTruncate(Real(f), size); });
}
int Sync(sqlite3_file* f, int flags) {
  (std::this_thread::get_id() == g_main ? g_mainSyncs : g_otherSyncs)
      .fetch_add(1, std::memory_order_relaxed);
  return Timed([&] { return Real(f)->pMethods->xSync(Real(f), flags); });
}
// Forwarded without timing, as are CheckReserved, FileControl, SectorSize, Characteristics and
// ShmBarrier.
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int l) {
  return Timed([&] { return Real(f)->pMethods->xLock(Real(f), l); });
}
int Unlock(sqlite3_file* f, int l) {
  return Timed([&] { return Real(f)->pMethods->xUnlock(Real(f), l); });
}
int CheckReserved(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Characteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// SQLite uses the shared-memory methods for the index of a write-ahead log, and in that mode
// ShmLock carries the locks between readers, writers and checkpoints.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Timed([&] { return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out); });
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Timed([&] { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); });
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int del) {
  return Timed([&] { return Real(f)->pMethods->xShmUnmap(Real(f), del); });
}

// Version 2: the memory-mapped calls are left out, so SQLite reads through xRead.
const sqlite3_io_methods kMethods = {
    2,        Close,         Read,        Write,      Truncate,        Sync,   FileSize, Lock,
    Unlock,   CheckReserved, FileControl, SectorSize, Characteristics, ShmMap, ShmLock,  ShmBarrier,
    ShmUnmap, nullptr,       nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  // SQLite may call xClose after a failed open if the methods are set, so they stay null until the
  // real file is open. Otherwise Close would work on a real file already freed.
  file->base.pMethods = nullptr;
  // The base layer's file needs its own size, known only at run time, so it is allocated apart
  // from File.
  file->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_base->szOsFile));
  if (file->real == nullptr) return SQLITE_NOMEM;
  // Cleared so that the check below can tell whether the base layer filled it in.
  file->real->pMethods = nullptr;
  const int rc = Timed([&] { return g_base->xOpen(g_base, name, file->real, flags, outFlags); });
  if (rc != SQLITE_OK || file->real->pMethods == nullptr) {
    // A failed open can still leave methods set, and such a file has to be closed before its
    // memory goes.
    if (file->real->pMethods != nullptr) file->real->pMethods->xClose(file->real);
    sqlite3_free(file->real);
    // An open that reports success but sets no methods becomes SQLITE_CANTOPEN, so the caller
    // never gets SQLITE_OK without a usable file.
    return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
  }
  file->base.pMethods = &kMethods;
  return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  return Timed([&] { return g_base->xDelete(g_base, name, syncDir); });
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return Timed([&] { return g_base->xAccess(g_base, name, flags, out); });
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_base->xFullPathname(g_base, name, n, out);
}
int Randomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
// A wait for a lock another connection holds is the stores' time too.
int Sleep(sqlite3_vfs*, int micros) {
  return Timed([&] { return g_base->xSleep(g_base, micros); });
}
int CurrentTime(sqlite3_vfs*, double* out) { return g_base->xCurrentTime(g_base, out); }
int LastError(sqlite3_vfs*, int n, char* out) {
  // The base layer may lack this method; 0 then stands for no error code.
  return g_base->xGetLastError ? g_base->xGetLastError(g_base, n, out) : 0;
}

}  // namespace

bool StoreIoMeter::Install() {
  // A repeated call must not look up the default again: it would find this layer, and each wrapper
  // would forward to itself without end.
  if (g_base != nullptr) return true;
  g_base = sqlite3_vfs_find(nullptr);
  if (g_base == nullptr) return false;
  g_main = std::this_thread::get_id();
  // With version 1 SQLite asks for the time through xCurrentTime and does not look at the fields
  // added later, which stay null.
  g_vfs.iVersion = 1;
  // SQLite sets aside this many bytes for each file and hands them to Open as the outer File.
  g_vfs.szOsFile = static_cast<int>(sizeof(File));
  g_vfs.mxPathname = g_base->mxPathname;
  g_vfs.zName = "bench-meter";
  g_vfs.xOpen = Open;
  g_vfs.xDelete = Delete;
  g_vfs.xAccess = Access;
  g_vfs.xFullPathname = FullPathname;
  g_vfs.xDlOpen = nullptr;
  g_vfs.xDlError = nullptr;
  g_vfs.xDlSym = nullptr;
  g_vfs.xDlClose = nullptr;
  g_vfs.xRandomness = Randomness;
  g_vfs.xSleep = Sleep;
  g_vfs.xCurrentTime = CurrentTime;
  g_vfs.xGetLastError = LastError;
  // The 1 makes this the default layer, so databases opened without naming a layer go through it.
  return sqlite3_vfs_register(&g_vfs, 1) == SQLITE_OK;
}

StoreIoMeter::Totals StoreIoMeter::Read() {
  Totals t;
  t.mainMicros = static_cast<double>(g_mainNanos.load(std::memory_order_relaxed)) / 1000.0;
  t.mainSyncs = g_mainSyncs.load(std::memory_order_relaxed);
  t.mainWrites = g_mainWrites.load(std::memory_order_relaxed);
  t.otherSyncs = g_otherSyncs.load(std::memory_order_relaxed);
  return t;
}

}  // namespace bench
