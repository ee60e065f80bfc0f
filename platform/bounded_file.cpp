#include "platform/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/log.h"

namespace platform {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; false when the close reported an error (a write may be lost).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string TimeStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Room kept for a path built per write: a data folder's deepest file fits.
constexpr std::size_t kPathReserve = 512;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void AppendNumber(std::string& out, unsigned long n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

void SyncFolderNow(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // makes the rename itself durable; a failure here loses nothing already there
  ::close(fd);
}

// The folders left to sync by this thread's writes while deferring: kept strings, so a folder
// written again and again costs no allocation. Past the last slot a folder is synced at once.
// With them, the files those writes replaced, held open: the kernel frees a replaced file's
// blocks when its last name and descriptor go, most of what a rename over it costs, so that
// work waits until the descriptor is closed after the syncs. Past the last slot a replaced
// file goes with its rename, as it would without.
struct DeferredFolders {
  static constexpr int kSlots = 4;
  int depth = 0;
  int count = 0;
  std::string folders[kSlots];
  int heldCount = 0;
  int held[kSlots] = {};
};

DeferredFolders& Deferred() {
  static thread_local DeferredFolders deferred;
  return deferred;
}

// The paths a write builds: its temporary file and its folder.
struct WritePaths {
  std::string temp;
  std::string folder;
};

WritePaths& ThreadPaths() {
  static thread_local WritePaths paths;
  return paths;
}

void SyncFolder(const std::string& folder) {
  if (folder.empty()) return;  // no folder named: nothing to sync
  DeferredFolders& d = Deferred();
  if (d.depth == 0) {
    SyncFolderNow(folder);
    return;
  }
  for (int i = 0; i < d.count; ++i) {
    if (d.folders[i] == folder) return;
  }
  if (d.count == DeferredFolders::kSlots) {
    SyncFolderNow(folder);
    return;
  }
  d.folders[d.count++].assign(folder);
}

}  // namespace

BoundedFile::Outcome BoundedFile::Read(const std::filesystem::path& file, std::size_t maxBytes,
                                       std::string& bytes) {
  return Read(file.native(), maxBytes, bytes);
}

BoundedFile::Outcome BoundedFile::Read(const std::string& file, std::size_t maxBytes,
                                       std::string& bytes) {
  bytes.clear();
  // O_NOFOLLOW: a link is not followed; O_NONBLOCK: a pipe or device doesn't hang the open.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return Outcome::Missing;
    if (errno == ELOOP) return Outcome::Damaged;
    return Outcome::Unreadable;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Outcome::Unreadable;
  if (!S_ISREG(st.st_mode)) return Outcome::Damaged;
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) return Outcome::Damaged;
  // Room for the size found and one byte more, so that a file that grew since the stat is
  // read on, up to one byte past the limit (caught then too). Sized by the file, not the
  // limit: the room a kept string has is reused without filling the whole limit first.
  // The first read into a string makes room for the limit at once, so that later reads
  // of a file that grows make none.
  if (bytes.capacity() <= static_cast<std::size_t>(st.st_size)) bytes.reserve(maxBytes + 1);
  bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got > maxBytes) break;
      bytes.resize(maxBytes + 1);
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      bytes.clear();
      return Outcome::Unreadable;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) {
    bytes.clear();
    return Outcome::Damaged;
  }
  bytes.resize(got);
  return Outcome::Read;
}

bool BoundedFile::WriteAtomically(const std::filesystem::path& file, std::string_view bytes) {
  return WriteAtomically(file.native(), bytes);
}

bool BoundedFile::WriteAtomically(const std::string& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  // "<folder>/.<name>.tmp-<pid>-<n>" and "<folder>", made in room kept by the thread: a file
  // written again and again (a saved game) costs no allocation.
  MakeThreadRoom();
  std::string& temp = ThreadPaths().temp;
  std::string& folder = ThreadPaths().folder;
  const std::size_t slash = path.rfind('/');
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  if (slash == std::string::npos) {
    folder.clear();  // no folder named: nothing to sync, as before
  } else {
    folder.assign(path, 0, slash == 0 ? 1 : slash);
  }
  temp.assign(path, 0, nameAt);
  temp += '.';
  temp.append(path, nameAt, std::string::npos);
  temp += ".tmp-";
  AppendNumber(temp, static_cast<unsigned long>(::getpid()));
  temp += '-';
  AppendNumber(temp, ++counter);
  auto fail = [&](const char* what) {
    const int err = errno;
    ::unlink(temp.c_str());  // our own temporary file, never the old bytes
    engine::Log::Error(std::string("Can't write ") + path + ": " + what + ": " +
                       std::strerror(err));
    return false;
  };
  Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    engine::Log::Error("Can't write " + path + ": " + std::strerror(errno));
    return false;
  }
  if (!WriteAll(fd.get(), bytes)) return fail("write");
  if (::fsync(fd.get()) != 0) return fail("flush");
  if (!fd.Close()) return fail("close");
  DeferredFolders& d = Deferred();
  if (d.depth > 0 && d.heldCount < DeferredFolders::kSlots) {
    // The file about to be replaced, if any (only held: never read or written).
    const int old = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old >= 0) d.held[d.heldCount++] = old;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");
  SyncFolder(folder);
  return true;
}

void BoundedFile::MakeThreadRoom() {
  WritePaths& paths = ThreadPaths();
  if (paths.temp.capacity() >= kPathReserve) return;
  // Room for the paths of every file the thread writes, and the folders it leaves to sync.
  paths.temp.reserve(kPathReserve);
  paths.folder.reserve(kPathReserve);
  for (std::string& f : Deferred().folders) f.reserve(kPathReserve);
}

BoundedFile::DeferFolderSyncs::DeferFolderSyncs() { ++Deferred().depth; }

BoundedFile::DeferFolderSyncs::~DeferFolderSyncs() { --Deferred().depth; }

void BoundedFile::SyncDeferredFolders() {
  DeferredFolders& d = Deferred();
  // The replaced files first: the folders' syncs then make their freeing durable too, instead
  // of leaving it to the next write's sync.
  for (int i = 0; i < d.heldCount; ++i) ::close(d.held[i]);
  d.heldCount = 0;
  for (int i = 0; i < d.count; ++i) SyncFolderNow(d.folders[i]);
  d.count = 0;
}

std::filesystem::path BoundedFile::SetAside(const std::filesystem::path& file,
                                            std::string_view reason) {
  const std::string base = file.string() + "." + std::string(reason) + "-" + TimeStamp();
  std::filesystem::path aside = base;
  for (int n = 2;; ++n) {
    // Never over an earlier set-aside copy, even one made at the same moment elsewhere.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      return aside;
    }
    if (errno != EEXIST || n > 1000) break;
    aside = base + "-" + std::to_string(n);
  }
  engine::Log::Error("Can't set aside " + file.string() + ": " + std::strerror(errno));
  return {};
}

}  // namespace platform
