#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/data_folder.h"
#include "platform/sqlite_database.h"

namespace platform {

// What the preference store and the save store share: how their file in the data folder
// is opened, and the one store of the current data folder.
struct StoreFile {
  std::filesystem::path path;          // empty when there is no folder
  std::unique_ptr<SqliteDatabase> db;  // null when the store runs in memory from the start
  bool readOnly = false;               // read once, then the store runs in memory

  // No folder means memory only; a folder that can't be written gives the file read-only
  // (the store loads it and runs in memory); otherwise the file is opened for writing, an
  // unreadable one set aside for a fresh one. `what` names the store in the log.
  static StoreFile Open(const std::filesystem::path& folder, const char* fileName,
                        std::string_view what, std::string_view schema, std::string_view probe);

  // The store of DataFolder::Current(), reopened when the current folder changes (the old
  // one is closed first, so it flushes before the new one reads).
  template <class Store>
  static Store& Shared() {
    Slot<Store>& slot = SharedSlot<Store>();
    std::filesystem::path folder = DataFolder::Current();
    if (!slot.store || slot.folder != folder) {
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
};

}  // namespace platform
