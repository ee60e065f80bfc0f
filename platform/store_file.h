#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data_folder.h"
#include "platform/sqlite_database.h"

namespace platform {

// What the preference store and the save store share: their file in the data folder, how
// it is opened, written and retried, and the one store of the current data folder.
//
// The store's values in memory are the truth; the file follows them. When the file can't
// take a write (a full disk, no permission, read-only, another process holding a lock, an
// I/O error), the store says once that progress is not being saved, keeps its changes and
// tries again at its next write (at most once a second) and whenever asked to retry now
// (the end of a stage, quitting), until the file takes them. The file is never set aside
// for such trouble, and no store call waits more than a few milliseconds for a lock.
class StoreFile {
 public:
  using Row = SqliteDatabase::Row;
  using Change = SqliteDatabase::Change;

  enum class Mode {
    Memory,     // no folder: nothing is ever written
    Saving,     // changes reach the file
    Retrying,   // the file can't take changes now; they are held and retried
    NotSaving,  // another copy of the game holds the folder, or the file could not even be
                // read at the start: this session writes nothing over it
  };
  enum class Ready { No, Yes, FreshFile };  // FreshFile: write every value, not only changes

  // `what` names the store in log lines ("Saved progress", "Preferences").
  StoreFile(const std::filesystem::path& folder, const char* fileName, std::string_view what,
            std::string_view table);
  ~StoreFile();
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  // The rows read when the store opened (moved out once).
  std::vector<Row> TakeRows() { return std::move(rows_); }

  // Whether a write can be made now; reopens a file that could not be used, unless the
  // last try was under a second ago (`retryNow` tries at once).
  Ready PrepareWrite(bool retryNow);
  // The changes as one transaction; false when they must be held (the store is retrying).
  bool Write(const std::vector<Change>& changes);
  // Copies the journal into the file and syncs it (the end of a stage): on a thread of
  // its own, since a disk sync can take longer than a frame. Closing does it at once.
  void Checkpoint();

  Mode mode() const { return mode_; }
  bool open() const { return db_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }

  // The store of DataFolder::Current(), reopened when the current folder changes (the old
  // one is closed first, so it flushes before the new one reads).
  template <class Store>
  static Store& Shared() {
    Slot<Store>& slot = SharedSlot<Store>();
    if (!slot.store || !DataFolder::IsCurrent(slot.folder)) {
      std::filesystem::path folder = DataFolder::Current();
      slot.store.reset();
      slot.store = std::make_unique<Store>(folder);
      slot.folder = std::move(folder);
    }
    return *slot.store;
  }
  template <class Store>
  static void CloseShared() {
    SharedSlot<Store>().store.reset();
  }
  template <class Store>
  static Store* SharedIfOpen() {
    return SharedSlot<Store>().store.get();
  }

 private:
  template <class Store>
  struct Slot {
    std::unique_ptr<Store> store;
    std::filesystem::path folder;
  };
  template <class Store>
  static Slot<Store>& SharedSlot() {
    static Slot<Store> slot;
    return slot;
  }

  class Checkpointer;

  bool TryOpen(int busyMs, std::string& why);
  void CloseFile();
  void BecomeUnavailable(const std::string& why);

  std::string what_;
  std::string table_;
  std::filesystem::path folder_;
  std::filesystem::path path_;
  std::shared_ptr<DataFolder::Lock> lock_;
  std::unique_ptr<SqliteDatabase> db_;
  std::unique_ptr<Checkpointer> checkpointer_;  // made at the first checkpoint
  std::vector<Row> rows_;
  Mode mode_ = Mode::Memory;
  std::chrono::steady_clock::time_point lastTry_{};
  bool told_ = false;       // the warning of this spell of trouble was given
  bool recovered_ = false;  // the last open set a damaged file aside
};

}  // namespace platform
