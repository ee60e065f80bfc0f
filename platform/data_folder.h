#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {

// Where the player's files live (stores, analytics, device id) and where the
// shipped content is read from. Main thread only.
class DataFolder {
 public:
  // $XDG_DATA_HOME/pulzen-stall, else ~/.local/share/pulzen-stall; empty when
  // neither variable gives an absolute folder.
  static std::filesystem::path Default();

  // The folder in use: the override if one was set, else Default().
  // Empty means memory only: stores keep their values in memory, nothing is written.
  static std::filesystem::path Current();
  // Whether folder is Current(), spelled the same; copies nothing (asked every frame).
  static bool IsCurrent(const std::filesystem::path& folder);
  // Counts every change of the override (SetCurrent, SetMemoryOnly, ResetToDefault): while
  // an override is set and this is unchanged, Current() is too (asked every frame).
  static std::uint64_t Changes();
  static bool IsOverridden();
  static void SetCurrent(std::filesystem::path folder);
  static void SetMemoryOnly();
  static bool IsMemoryOnly();
  static void ResetToDefault();

  // Reads "--data-dir DIR" or "--data-dir=DIR"; false when the flag has no value.
  static bool ApplyArguments(int argc, const char* const* argv);

  // Shipped content (data/ of the source tree unless overridden).
  static std::filesystem::path Content();
  static void SetContent(std::filesystem::path folder);

  // A settings file by name: the one in the settings folder (--settings-dir) when that
  // folder holds a file of that name, else the shipped one (Content()/settings/name).
  static std::filesystem::path SettingsFile(std::string_view name);
  static void SetSettingsFolder(std::filesystem::path folder);  // empty: none

  // Creates the folder if needed; false (and an error logged) when it can't be written.
  static bool EnsureWritable(const std::filesystem::path& folder);

  // One copy of the game per data folder: the stores hold the folder's lock file
  // ("pulzen-stall.lock", flock) while they are open. Holders in one process share it;
  // it is let go when the last holder goes.
  class Lock;
  // The folder's lock for this process, or null when another process holds it (that
  // is said once per folder, as a warning: this copy's progress is not saved).
  static std::shared_ptr<Lock> TakeLock(const std::filesystem::path& folder);
  static constexpr const char* kLockFileName = "pulzen-stall.lock";
};

class DataFolder::Lock {
 public:
  explicit Lock(int fd) : fd_(fd) {}
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  int fd_;
};

}  // namespace platform
