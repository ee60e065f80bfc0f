#pragma once

#include <filesystem>
#include <string>

namespace platform {

// An exclusive lock on a folder shared with other processes (another device's copy of the
// game sharing the cloud folder): flock on "<folder>/lock", held while the object lives.
// Two objects in one process exclude each other too.
class FolderLock {
 public:
  // Creates the folder when needed and waits up to `waitSeconds` for the lock.
  FolderLock(const std::filesystem::path& folder, double waitSeconds);
  // The same with the lock file's name made by LockFileOf and kept by the caller: a folder
  // locked again and again (the cloud folder, at every request) costs no allocation.
  FolderLock(const std::filesystem::path& folder, const std::string& lockFile, double waitSeconds);
  static std::string LockFileOf(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // False when the folder can't be made or the lock stayed taken (an error logged).
  bool held() const { return fd_ >= 0; }
  bool timedOut() const { return timedOut_; }

 private:
  void Take(const std::filesystem::path& folder, const char* lockFile, double waitSeconds);

  int fd_ = -1;
  bool timedOut_ = false;
};

}  // namespace platform
