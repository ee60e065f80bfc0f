#pragma once

#include <filesystem>

namespace test {

// The faults of a real machine, for SQLite files under one folder, without privileges: a
// full disk (writes, truncates and growing the shared memory fail), a read-only file
// system, failing reads. While an object lives, SQLite's default file layer is a thin
// layer over the real one that injects the faults set here; files elsewhere are untouched.
class FaultVfs {
 public:
  explicit FaultVfs(std::filesystem::path folder);
  ~FaultVfs();  // every fault off
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  void SetFull(bool on);
  void SetReadOnly(bool on);
  void SetFailReads(bool on);
};

}  // namespace test
