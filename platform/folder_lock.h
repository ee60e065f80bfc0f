#pragma once

#include <filesystem>

namespace platform {

// An exclusive lock on a folder shared with other processes (another device's copy of the
// game sharing the cloud folder): flock on "<folder>/lock", held while the object lives.
// Two objects in one process exclude each other too.
class FolderLock {
 public:
  // Creates the folder when needed and waits up to `waitSeconds` for the lock.
  FolderLock(const std::filesystem::path& folder, double waitSeconds);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // False when the folder can't be made or the lock stayed taken (an error logged).
  bool held() const { return fd_ >= 0; }
  bool timedOut() const { return timedOut_; }

 private:
  int fd_ = -1;
  bool timedOut_ = false;
};

}  // namespace platform
