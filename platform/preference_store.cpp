#include "platform/preference_store.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/log.h"
#include "platform/sqlite_database.h"
#include "platform/sqlite_statement.h"
#include "platform/store_file.h"

namespace platform {
namespace {

constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value) WITHOUT ROWID";
constexpr std::string_view kProbe = "SELECT key, type, value FROM prefs";

enum class Tag : int { Int = 1, Float = 2, String = 3 };

}  // namespace

PreferenceStore::PreferenceStore(const std::filesystem::path& folder) {
  StoreFile file = StoreFile::Open(folder, kFileName, "Preferences", kSchema, kProbe);
  path_ = std::move(file.path);
  db_ = std::move(file.db);
  if (!db_) return;
  if (file.readOnly) {
    LoadAll();
    db_.reset();
    return;
  }
  upsert_ = SqliteStatement::Prepare(
      db_->handle(),
      "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  erase_ = SqliteStatement::Prepare(db_->handle(), "DELETE FROM prefs WHERE key = ?1");
  begin_ = SqliteStatement::Prepare(db_->handle(), "BEGIN IMMEDIATE");
  commit_ = SqliteStatement::Prepare(db_->handle(), "COMMIT");
  rollback_ = SqliteStatement::Prepare(db_->handle(), "ROLLBACK");
  if (!upsert_ || !erase_ || !begin_ || !commit_ || !rollback_) {
    engine::Log::Error("Preferences kept in memory only: " + db_->LastError());
    upsert_.reset(), erase_.reset(), begin_.reset(), commit_.reset(), rollback_.reset();
    db_.reset();
    return;
  }
  LoadAll();
}

PreferenceStore::~PreferenceStore() { Save(); }

PreferenceStore& PreferenceStore::Instance() { return StoreFile::Shared<PreferenceStore>(); }

void PreferenceStore::CloseInstance() { StoreFile::CloseShared<PreferenceStore>(); }

void PreferenceStore::LoadAll() {
  auto read = SqliteStatement::Prepare(db_->handle(), kProbe);
  if (!read) {
    engine::Log::Error("Preferences can't be read: " + db_->LastError());
    return;
  }
  while (read->Step()) {
    std::string key(read->ColumnText(0));
    switch (static_cast<Tag>(read->ColumnInt(1))) {
      case Tag::Int: {
        const std::int64_t v = read->ColumnInt(2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
          // Cutting it would read 4294967306 as 10.
          engine::Log::Warning("Preference \"" + key + "\" holds " + std::to_string(v) +
                               ", out of range; using the default");
          break;
        }
        values_[key] = static_cast<int>(v);
        break;
      }
      case Tag::Float: {
        const double v = read->ColumnDouble(2);
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
          engine::Log::Warning("Preference \"" + key + "\" holds a number out of range; " +
                               "using the default");
          break;
        }
        values_[key] = static_cast<float>(v);
        break;
      }
      case Tag::String:
        values_[key] = std::string(read->ColumnText(2));
        break;
      default:
        engine::Log::Warning("Preference \"" + key + "\" has an unknown type; ignored");
    }
  }
  read->Reset();
}

template <class T>
T PreferenceStore::Get(std::string_view key, T defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  return Get<int>(key, defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  return Get<float>(key, defaultValue);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return Get<std::string>(key, std::string(defaultValue));
}

void PreferenceStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (it->second == value) {
    return;
  } else {
    it->second = std::move(value);
  }
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.contains(key); }

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PreferenceStore::Save() {
  if (dirty_.empty()) return;
  if (!db_) {
    dirty_.clear();
    return;
  }
  bool ok = begin_->Run();
  for (auto d = dirty_.begin(); ok && d != dirty_.end(); ++d) {
    auto it = values_.find(*d);
    if (it == values_.end()) {
      ok = erase_->Bind(1, std::string_view(*d)).Run();
      continue;
    }
    upsert_->Bind(1, std::string_view(*d));
    if (const int* i = std::get_if<int>(&it->second)) {
      upsert_->Bind(2, std::int64_t{static_cast<int>(Tag::Int)}).Bind(3, std::int64_t{*i});
    } else if (const float* f = std::get_if<float>(&it->second)) {
      upsert_->Bind(2, std::int64_t{static_cast<int>(Tag::Float)}).Bind(3, static_cast<double>(*f));
    } else {
      upsert_->Bind(2, std::int64_t{static_cast<int>(Tag::String)})
          .Bind(3, std::string_view(std::get<std::string>(it->second)));
    }
    ok = upsert_->Run();
  }
  if (ok) ok = commit_->Run();
  if (ok) {
    dirty_.clear();
  } else {
    // Keep the changes marked so the next Save tries again.
    if (!sqlite3_get_autocommit(db_->handle())) rollback_->Run();
    engine::Log::Error("Preferences not saved: " + db_->LastError());
  }
}

}  // namespace platform
