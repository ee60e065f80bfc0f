/*
 * Puts a layer in front of SQLite's default file system that hands calls on to the real one unless
 * a fault applies. The first FaultVfs registers the layer as the default. From then on Open marks
 * each file once as under the folder or not, and later reads, writes, truncates and shared memory
 * requests check that mark against the switches. The switches are one state for the whole process,
 * so only one FaultVfs should live at a time.
 */
#include "tests/support/fault_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace test {
namespace {

struct Faults {
  std::string folder;
  bool full = false;
  bool readOnly = false;
  bool failReads = false;
};

Faults& State() {
  static Faults faults;
  return faults;
}

// Must run first before the layer is registered as the default, or the lookup would find the layer
// itself and its calls would loop. Installed keeps that order by copying *Real() first.
sqlite3_vfs* Real() {
  static sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  return real;
}

// A plain text prefix test, so the folder must be spelled the way SQLite passes its paths. SQLite
// passes null for temporary files, which do not count as under the folder.
bool Under(const char* name) {
  const std::string& folder = State().folder;
  return name != nullptr && !folder.empty() &&
         std::strncmp(name, folder.c_str(), folder.size()) == 0;
}

struct FaultFile {
  // Must stay the first member: SQLite knows only a sqlite3_file*, and RealOf and Faulty cast that
  // pointer back to FaultFile.
  sqlite3_file base;
  sqlite3_file* real;
  bool faulty;  // under the folder
};

sqlite3_file* RealOf(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }
bool Faulty(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->faulty; }

int Close(sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); }
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
  if (Faulty(f) && State().failReads) return SQLITE_IOERR_READ;
  return RealOf(f)->pMethods->xRead(RealOf(f), buf, n, at);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
  if (Faulty(f) && State().full) return SQLITE_FULL;
  if (Faulty(f) && State().readOnly) return SQLITE_IOERR_WRITE;  // as a remount read-only gives
  return RealOf(f)->pMethods->xWrite(RealOf(f), buf, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (Faulty(f) && (State().full || State().readOnly)) return SQLITE_FULL;
  return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
}
int Sync(sqlite3_file* f, int flags) { return RealOf(f)->pMethods->xSync(RealOf(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return RealOf(f)->pMethods->xFileSize(RealOf(f), size);
}
int Lock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); }
int Unlock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
  return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
}
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
  sqlite3_file* real = RealOf(f);
  if (Faulty(f) && State().full && extend) {
    // Only growing the shared memory needs space: a page already there maps as usual.
    const int rc = real->pMethods->xShmMap(real, page, pageSize, 0, out);
    // With extend 0 the real layer answers SQLITE_OK and a null pointer for a page that does not
    // exist yet; just that case becomes the fault.
    if (rc != SQLITE_OK || *out != nullptr) return rc;
    return SQLITE_IOERR_SHMSIZE;
  }
  return real->pMethods->xShmMap(real, page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  // No memory-mapped reads: every read goes through Read, where faults are.
  (void)f, (void)at, (void)n;
  *out = nullptr;
  // Success with a null pointer makes SQLite fall back to xRead.
  return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<FaultFile*>(file);
  // SQLite calls xClose after a failed open whenever pMethods is set, so it stays null until the
  // real open has worked.
  f->base.pMethods = nullptr;
  // The real layer's file lies right behind this struct in the block SQLite allocates, which is
  // why Installed enlarges szOsFile.
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->faulty = Under(name);
  if (f->faulty && State().readOnly && (flags & SQLITE_OPEN_READWRITE) != 0) {
    // A read-only file system: files open for reading only, and none can be made.
    int exists = 0;
    Real()->xAccess(Real(), name, SQLITE_ACCESS_EXISTS, &exists);
    if (!exists) return SQLITE_CANTOPEN;
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int rc = Real()->xOpen(Real(), name, f->real, flags, outFlags);
  if (rc == SQLITE_OK && f->real->pMethods != nullptr) f->base.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  if (Under(name) && State().readOnly) return SQLITE_IOERR_DELETE;
  return Real()->xDelete(Real(), name, syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  const int rc = Real()->xAccess(Real(), name, flags, out);
  // Only the question about write access gets a changed answer; a check for existence keeps the
  // real one.
  if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && Under(name) && State().readOnly) {
    *out = 0;
  }
  return rc;
}

sqlite3_vfs* Installed() {
  static sqlite3_vfs vfs = [] {
    // The copy keeps the real layer's functions for whatever is not replaced below, such as
    // building full path names.
    sqlite3_vfs v = *Real();
    v.szOsFile = static_cast<int>(sizeof(FaultFile)) + Real()->szOsFile;
    v.zName = "pulzen-fault";
    v.pNext = nullptr;
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    return v;
  }();
  static const bool registered = [] {
    // The 1 makes it the default. It stays registered after the FaultVfs is gone, when the empty
    // folder and cleared switches let calls through.
    sqlite3_vfs_register(&vfs, 1);
    return true;
  }();
  (void)registered;
  return &vfs;
}

}  // namespace

FaultVfs::FaultVfs(std::filesystem::path folder) {
  Installed();
  State() = Faults{};
  State().folder = folder.string();
}

FaultVfs::~FaultVfs() { State() = Faults{}; }

void FaultVfs::SetFull(bool on) { State().full = on; }
void FaultVfs::SetReadOnly(bool on) { State().readOnly = on; }
void FaultVfs::SetFailReads(bool on) { State().failReads = on; }

}  // namespace test
