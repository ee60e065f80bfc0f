#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class SqliteDatabase;
class SqliteStatement;

// Small typed preference store. Values live in memory; they reach the file
// ("prefs.sqlite" in the data folder) on Save() and on a clean exit.
// A value read with another type than it was set with gives the default.
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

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

  bool inMemoryOnly() const { return db_ == nullptr; }
  bool hasUnsavedChanges() const { return !dirty_.empty(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  using Value = std::variant<int, float, std::string>;
  template <class T>
  T Get(std::string_view key, T defaultValue) const;
  void Set(std::string_view key, Value value);
  void LoadAll();

  std::filesystem::path path_;
  std::unique_ptr<SqliteDatabase> db_;
  std::unique_ptr<SqliteStatement> upsert_, erase_, begin_, commit_, rollback_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;  // set or deleted since the last save
};

}  // namespace platform
