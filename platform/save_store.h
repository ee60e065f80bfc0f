#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <memory_resource>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/key_set.h"
#include "platform/sqlite_database.h"

namespace platform {

class StoreFile;

// Key-value save file ("save.sqlite" in the data folder). Every Save() is its own
// transaction, committed when it returns: it survives the game crashing or being killed.
// The journal runs with synchronous=NORMAL (a commit costs microseconds, not a disk sync),
// so a power loss may roll back the commits made since the last checkpoint; Sync() at the
// end of a stage and at quitting checkpoints, so a finished stage survives a power loss.
// Writes inside a group (BeginGroup/EndGroup) are held and committed together at its end.
// When the file can't take a write, the value holds in memory and is written later (see
// StoreFile). Values: int, float, double, bool, std::string, and any type nlohmann-json can
// convert (lists, records), kept as JSON text. Numbers convert between numeric types on
// load; a value of another kind (text read as a number, ...) gives the default and a warning.
class SaveStore {
 public:
  static constexpr const char* kFileName = "save.sqlite";

  // Opens <folder>/save.sqlite; an empty folder means memory only.
  explicit SaveStore(const std::filesystem::path& folder);
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // The store of DataFolder::Current(); reopened when the current folder changes,
  // so don't keep the reference across such a change.
  static SaveStore& Instance();
  static void CloseInstance();

  template <class T>
  void Save(std::string_view key, const T& value);
  template <class T>
  T Load(std::string_view key, const T& defaultValue) const;
  template <class T>
  T Load(std::string_view key) const {
    return Load<T>(key, T{});
  }
  bool KeyExists(std::string_view key) const;
  void DeleteKey(std::string_view key);
  std::vector<std::string> Keys() const;

  // Writes inside are held and committed as one transaction when the outermost group ends.
  void BeginGroup();
  void EndGroup();
  // A group is open: what is written now reaches the file at its end.
  bool grouping() const { return groupDepth_ > 0; }
  // Writes what is held (trying a file that could not take it at once) and checkpoints.
  void Sync();
  // Room for a text written under `key` later in play (a record every stage end writes):
  // its first write, and any up to `room` bytes, take nothing from the heap then. Changes
  // nothing that is stored.
  void KeepRoomForText(std::string_view key, std::size_t room);

  // Writes done through this object (tests check that a load writes nothing).
  std::uint64_t writeCount() const { return writeCount_; }
  // No file takes writes now (none at all, another copy holds the folder, or it can't
  // take them at the moment).
  bool inMemoryOnly() const;
  // Changes that are not in the file yet.
  bool hasUnsavedChanges() const { return !pending_.empty(); }
  const std::filesystem::path& path() const;

 private:
  enum class Kind : int { Int = 1, Float = 2, Double = 3, Bool = 4, String = 5, Json = 6 };
  struct Stored {
    Kind kind = Kind::Int;
    std::variant<std::int64_t, double, std::string> value;
  };

  // Whether `wanted` is what `now` holds and the file has it (it is not still held).
  bool AlreadyStored(std::string_view key, const Stored& now, const Stored& wanted) const;
  // A write of what the file already holds.
  void SameAgain();
  void Put(std::string_view key, Stored stored);
  // A text, kept in the string already held under the key when there is one.
  void PutText(std::string_view key, std::string_view text);
  const Stored* Find(std::string_view key) const;
  std::optional<double> Number(std::string_view key, const Stored& s) const;
  std::optional<std::string> Text(std::string_view key, const Stored& s, Kind wanted) const;
  void WarnBadValue(std::string_view key) const;
  void MarkChanged(std::string_view key);
  // Writes the held changes unless a group is open; `retryNow` as in StoreFile.
  void Flush(bool retryNow);

  std::unique_ptr<StoreFile> file_;
  // The values' nodes and long keys come from blocks kept for them: a key written for the
  // first time in play (a stage's first win) takes its room there, not from the heap.
  std::pmr::unsynchronized_pool_resource pool_;
  std::pmr::map<std::pmr::string, Stored, std::less<>> values_{&pool_};
  KeySet pending_;                               // set or deleted, not in the file yet
  std::vector<SqliteDatabase::Change> changes_;  // Flush's, kept for its room
  // Room made ahead for texts of keys not stored yet (KeepRoomForText).
  std::map<std::string, std::string, std::less<>> textRoom_;
  int groupDepth_ = 0;
  std::uint64_t writeCount_ = 0;
};

template <class T>
void SaveStore::Save(std::string_view key, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    Put(key, {Kind::Bool, std::int64_t{value ? 1 : 0}});
  } else if constexpr (std::is_integral_v<T>) {
    Put(key, {Kind::Int, static_cast<std::int64_t>(value)});
  } else if constexpr (std::is_same_v<T, float>) {
    Put(key, {Kind::Float, static_cast<double>(value)});
  } else if constexpr (std::is_same_v<T, double>) {
    Put(key, {Kind::Double, value});
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    PutText(key, std::string_view(value));
  } else {
    Put(key, {Kind::Json, nlohmann::json(value).dump()});
  }
}

template <class T>
T SaveStore::Load(std::string_view key, const T& defaultValue) const {
  const Stored* s = Find(key);
  if (s == nullptr) return defaultValue;
  if constexpr (std::is_same_v<T, bool>) {
    auto n = Number(key, *s);
    return n ? *n != 0.0 : defaultValue;
  } else if constexpr (std::is_integral_v<T>) {
    auto n = Number(key, *s);
    if (!n) return defaultValue;
    if (!(*n >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
          *n <= static_cast<double>(std::numeric_limits<T>::max()))) {
      WarnBadValue(key);  // out of range (or NaN) for T
      return defaultValue;
    }
    return static_cast<T>(*n);
  } else if constexpr (std::is_arithmetic_v<T>) {
    auto n = Number(key, *s);
    return n ? static_cast<T>(*n) : defaultValue;
  } else if constexpr (std::is_same_v<T, std::string>) {
    auto t = Text(key, *s, Kind::String);
    return t ? *t : defaultValue;
  } else {
    auto t = Text(key, *s, Kind::Json);
    if (!t) return defaultValue;
    auto j = nlohmann::json::parse(*t, nullptr, false);
    if (!j.is_discarded()) {
      try {
        return j.template get<T>();
      } catch (const nlohmann::json::exception&) {
      }
    }
    WarnBadValue(key);
    return defaultValue;
  }
}

}  // namespace platform
