#include "platform/save_store.h"

#include <sqlite3.h>

#include <set>

#include "engine/log.h"
#include "platform/sqlite_database.h"
#include "platform/sqlite_statement.h"
#include "platform/store_file.h"

namespace platform {
namespace {

constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS save(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value) WITHOUT ROWID";
constexpr std::string_view kProbe = "SELECT key, type, value FROM save";

std::set<std::string, std::less<>>& Warned() {
  static std::set<std::string, std::less<>> warned;
  return warned;
}

}  // namespace

SaveStore::SaveStore(const std::filesystem::path& folder) {
  StoreFile file = StoreFile::Open(folder, kFileName, "Saved progress", kSchema, kProbe);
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
      "INSERT INTO save(key, type, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
  erase_ = SqliteStatement::Prepare(db_->handle(), "DELETE FROM save WHERE key = ?1");
  if (!upsert_ || !erase_) {
    engine::Log::Error("Saved progress kept in memory only: " + db_->LastError());
    upsert_.reset();
    erase_.reset();
    db_.reset();
    return;
  }
  LoadAll();
}

SaveStore::~SaveStore() = default;

SaveStore& SaveStore::Instance() { return StoreFile::Shared<SaveStore>(); }

void SaveStore::CloseInstance() { StoreFile::CloseShared<SaveStore>(); }

void SaveStore::LoadAll() {
  auto read = SqliteStatement::Prepare(db_->handle(), kProbe);
  if (!read) {
    engine::Log::Error("Saved progress can't be read: " + db_->LastError());
    return;
  }
  while (read->Step()) {
    std::string key(read->ColumnText(0));
    Stored s;
    s.kind = static_cast<Kind>(read->ColumnInt(1));
    switch (s.kind) {
      case Kind::Int:
      case Kind::Bool:
        s.value = read->ColumnInt(2);
        break;
      case Kind::Float:
      case Kind::Double:
        s.value = read->ColumnDouble(2);
        break;
      case Kind::String:
      case Kind::Json:
        s.value = std::string(read->ColumnText(2));
        break;
      default:
        engine::Log::Warning("Saved key \"" + key + "\" has an unknown type; ignored");
        continue;
    }
    values_[std::move(key)] = std::move(s);
  }
  read->Reset();
}

void SaveStore::Put(std::string_view key, Stored stored) {
  ++writeCount_;
  if (db_) {
    upsert_->Bind(1, key).Bind(2, std::int64_t{static_cast<int>(stored.kind)});
    if (const auto* i = std::get_if<std::int64_t>(&stored.value)) {
      upsert_->Bind(3, *i);
    } else if (const auto* d = std::get_if<double>(&stored.value)) {
      upsert_->Bind(3, *d);
    } else {
      upsert_->Bind(3, std::string_view(std::get<std::string>(stored.value)));
    }
    upsert_->Run();  // logs on failure; the value still holds in memory
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(stored));
  } else {
    it->second = std::move(stored);
  }
}

const SaveStore::Stored* SaveStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool SaveStore::KeyExists(std::string_view key) const { return values_.contains(key); }

void SaveStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  ++writeCount_;
  if (db_) erase_->Bind(1, key).Run();
}

std::vector<std::string> SaveStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

void SaveStore::WarnBadValue(std::string_view key) const {
  auto& warned = Warned();
  std::string tag = path_.string() + '\n' + std::string(key);
  if (warned.contains(tag)) return;
  warned.insert(std::move(tag));
  engine::Log::Warning("Saved key \"" + std::string(key) +
                       "\" holds another kind of value; using the default");
}

std::optional<double> SaveStore::Number(std::string_view key, const Stored& s) const {
  if (const auto* i = std::get_if<std::int64_t>(&s.value)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&s.value)) return *d;
  WarnBadValue(key);
  return std::nullopt;
}

std::optional<std::string> SaveStore::Text(std::string_view key, const Stored& s,
                                           Kind wanted) const {
  if (s.kind == wanted) return std::get<std::string>(s.value);
  WarnBadValue(key);
  return std::nullopt;
}

}  // namespace platform
