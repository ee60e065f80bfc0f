#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "engine/log.h"

namespace platform {

namespace {

void AppendLockFile(const std::filesystem::path& folder, std::string& file) {
  file.assign(folder.native());
  if (!file.empty() && file.back() != '/') file += '/';
  file += "lock";
}

// "<folder>/lock", made in room kept by the thread: a folder locked again and again costs no
// allocation.
const char* LockFile(const std::filesystem::path& folder) {
  static thread_local std::string file;
  AppendLockFile(folder, file);
  return file.c_str();
}

int OpenLockFile(const char* file) {
  return ::open(file, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace

std::string FolderLock::LockFileOf(const std::filesystem::path& folder) {
  std::string file;
  AppendLockFile(folder, file);
  return file;
}

FolderLock::FolderLock(const std::filesystem::path& folder, double waitSeconds) {
  Take(folder, LockFile(folder), waitSeconds);
}

FolderLock::FolderLock(const std::filesystem::path& folder, const std::string& lockFile,
                       double waitSeconds) {
  Take(folder, lockFile.c_str(), waitSeconds);
}

void FolderLock::Take(const std::filesystem::path& folder, const char* file, double waitSeconds) {
  int fd = OpenLockFile(file);
  if (fd < 0 && errno == ENOENT) {
    // The folder isn't there yet: made at once when its parent is (the data folder holding
    // the cloud folder), else with its parents.
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
    }
    fd = OpenLockFile(file);
  }
  if (fd < 0) {
    engine::Log::Error("Can't lock " + folder.string() + ": " + std::strerror(errno));
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(waitSeconds));
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      timedOut_ = errno == EWOULDBLOCK;
      engine::Log::Error("Can't lock " + folder.string() + ": " +
                         (timedOut_ ? std::string("another copy of the game holds it")
                                    : std::string(std::strerror(errno))));
      ::close(fd);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  fd_ = fd;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file lets go of the lock
}

}  // namespace platform
