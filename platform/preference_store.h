#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/key_set.h"
#include "platform/sqlite_database.h"

namespace platform {

class StoreFile;

// Small typed preference store. Values live in memory; they reach the file
// ("prefs.sqlite" in the data folder) on Save() and on a clean exit, each Save() one
// transaction. Saves asked for inside a group (BeginGroup/EndGroup) happen when the group
// ends. When the file can't take a save, the changes stay marked and are saved later (see
// StoreFile). A value read with another type than it was set with gives the default.
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";
  using Value = std::variant<int, float, std::string>;

  // Opens <folder>/prefs.sqlite; an empty folder means memory only.
  explicit PreferenceStore(const std::filesystem::path& folder);
  ~PreferenceStore();  // flushes
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // The store of DataFolder::Current(); reopened when the current folder changes,
  // so don't keep the reference across such a change.
  static PreferenceStore& Instance();
  // Flushes and closes the shared store (clean exit, or between tests).
  static void CloseInstance();

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Writes every change since the last save in one transaction.
  void Save();
  void Flush() { Save(); }
  // Saves asked for inside are made once, when the outermost group ends.
  void BeginGroup();
  void EndGroup();
  // A group is open: what is written now reaches the file at its end.
  bool grouping() const { return groupDepth_ > 0; }
  // Saves (trying a file that could not take the last save at once) and checkpoints.
  void Sync();

  // Calls fn(key, value) for each change not saved yet, in the order first made; the value
  // is null for a deleted key. Nothing is copied.
  template <class Fn>
  void ForEachUnsavedChange(Fn&& fn) const {
    for (std::string_view key : dirty_) {
      const auto it = values_.find(key);
      fn(key, it == values_.end() ? nullptr : &it->second);
    }
  }

  // No file takes saves now (none at all, another copy holds the folder, or it can't take
  // them at the moment).
  bool inMemoryOnly() const;
  bool hasUnsavedChanges() const { return !dirty_.empty(); }
  const std::filesystem::path& path() const;

 private:
  template <class T>
  T Get(std::string_view key, T defaultValue) const;
  void Set(std::string_view key, Value value);
  void Write(bool retryNow);

  std::unique_ptr<StoreFile> file_;
  // The values' nodes and long keys come from blocks kept for them, not one by one from the
  // heap.
  std::pmr::unsynchronized_pool_resource pool_;
  std::pmr::map<std::pmr::string, Value, std::less<>> values_{&pool_};
  KeySet dirty_;  // set or deleted since the last save
  // Write's, kept for their room.
  std::vector<std::string_view> keys_;
  std::vector<SqliteDatabase::Value> stored_;  // numbers
  std::vector<SqliteDatabase::Value> texts_;   // texts, each kept a string
  std::vector<int> types_;
  std::vector<std::size_t> places_;  // where each key's value is, in stored_ or texts_
  std::vector<SqliteDatabase::Change> changes_;
  int groupDepth_ = 0;
  bool saveAsked_ = false;  // a Save() came inside a group
};

}  // namespace platform
