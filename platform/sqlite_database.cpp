#include "platform/sqlite_database.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "platform/sqlite_statement.h"

namespace platform {
namespace {

struct Attempt {
  sqlite3* db = nullptr;
  int code = SQLITE_OK;
  std::string why;
};

std::string Message(sqlite3* db, int rc) {
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Runs a pragma and returns its first text column (empty on error, with the code in rc).
std::string PragmaText(sqlite3* db, std::string_view sql, int& rc) {
  auto stmt = SqliteStatement::Prepare(db, sql);
  if (!stmt) {
    rc = sqlite3_errcode(db);
    return {};
  }
  rc = SQLITE_OK;
  std::string first;
  if (stmt->Step()) {
    first = std::string(stmt->ColumnText(0));
  } else {
    rc = sqlite3_errcode(db);
    if (rc == SQLITE_DONE || rc == SQLITE_OK) rc = SQLITE_OK;
  }
  stmt->Reset();
  return first;
}

Attempt TryOpen(const std::filesystem::path& file, std::string_view schema,
                std::string_view probe) {
  Attempt a;
  int rc =
      sqlite3_open_v2(file.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code, std::string why) {
    a.code = code != SQLITE_OK ? code : SQLITE_ERROR;
    a.why = std::move(why);
    sqlite3_close(a.db);
    a.db = nullptr;
    return a;
  };
  if (rc != SQLITE_OK) return fail(rc, Message(a.db, rc));
  sqlite3_extended_result_codes(a.db, 1);
  sqlite3_busy_timeout(a.db, 2000);

  std::string check = PragmaText(a.db, "PRAGMA integrity_check", rc);
  if (rc != SQLITE_OK) return fail(rc, Message(a.db, rc));
  if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check);

  std::string mode = PragmaText(a.db, "PRAGMA journal_mode=WAL", rc);
  if (rc != SQLITE_OK) return fail(rc, Message(a.db, rc));
  if (mode != "wal") engine::Log::Warning("Store " + file.string() + " runs without WAL: " + mode);
  if (sqlite3_exec(a.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(sqlite3_errcode(a.db), Message(a.db, sqlite3_errcode(a.db)));
  }
  std::string schemaText(schema);
  if (sqlite3_exec(a.db, schemaText.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(sqlite3_errcode(a.db), "schema: " + Message(a.db, sqlite3_errcode(a.db)));
  }
  if (!SqliteStatement::Prepare(a.db, probe)) {
    return fail(sqlite3_errcode(a.db), "schema: " + Message(a.db, sqlite3_errcode(a.db)));
  }
  return a;
}

// Another process holding the file is no reason to set it aside.
bool IsTransient(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
         primary == SQLITE_FULL;
}

bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found &&
         !ec;
}

std::string TimeStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Renames the file (and its journal files) to a name not yet taken; empty on failure.
std::filesystem::path SetAside(const std::filesystem::path& file) {
  std::string base = file.string() + ".corrupt-" + TimeStamp();
  std::filesystem::path aside = base;
  for (int n = 2; Exists(aside) || Exists(aside.string() + "-wal"); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    engine::Log::Error("Can't set aside " + file.string() + ": " + ec.message());
    return {};
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file.string() + suffix;
    if (!Exists(side)) continue;
    std::filesystem::rename(side, aside.string() + suffix, ec);
    if (ec) {
      // A stale journal must not meet the fresh file.
      engine::Log::Error("Can't set aside " + side.string() + ": " + ec.message());
      return {};
    }
  }
  return aside;
}

// The file's path as a URI path: bytes other than unreserved ones percent-encoded.
std::string UriPath(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : std::filesystem::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// Whether the schema can be read (a WAL file without its shared memory can't).
bool Readable(sqlite3* db) {
  auto stmt = SqliteStatement::Prepare(db, "SELECT count(*) FROM sqlite_master");
  return stmt && stmt->Step();
}

}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file,
                                                     std::string_view schema,
                                                     std::string_view probe, Outcome& outcome) {
  outcome = Outcome::Failed;
  bool existed = Exists(file);
  Attempt first = TryOpen(file, schema, probe);
  if (first.db != nullptr) {
    outcome = Outcome::Opened;
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(first.db, file));
  }
  if (!existed || IsTransient(first.code)) {
    engine::Log::Error("Store " + file.string() + " can't be opened (" + first.why +
                       "); running in memory");
    return nullptr;
  }
  std::filesystem::path aside = SetAside(file);
  if (aside.empty()) {
    engine::Log::Error("Store " + file.string() + " is unreadable (" + first.why +
                       ") and can't be set aside; running in memory");
    return nullptr;
  }
  engine::Log::Warning("Store " + file.string() + " was unreadable (" + first.why + "); kept as " +
                       aside.string() + ", starting with defaults");
  Attempt fresh = TryOpen(file, schema, probe);
  if (fresh.db == nullptr) {
    engine::Log::Error("Store " + file.string() + " can't be made (" + fresh.why +
                       "); running in memory");
    return nullptr;
  }
  outcome = Outcome::Recovered;
  auto db = std::unique_ptr<SqliteDatabase>(new SqliteDatabase(fresh.db, file));
  db->aside_ = std::move(aside);
  return db;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::OpenReadOnly(const std::filesystem::path& file) {
  if (!Exists(file)) return nullptr;
  // A WAL file is read through a shared-memory file beside it, which a folder that can't be
  // written can't take; then the file is read as one that doesn't change (what only its
  // journal still holds is not seen, but what was checkpointed is).
  const std::string immutable = "file:" + UriPath(file) + "?immutable=1";
  const std::pair<const char*, int> tries[] = {
      {file.c_str(), SQLITE_OPEN_READONLY},
      {immutable.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}};
  for (const auto& [name, flags] : tries) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name, &db, flags, nullptr) == SQLITE_OK && Readable(db)) {
      return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db, file));
    }
    sqlite3_close(db);
  }
  return nullptr;
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

bool SqliteDatabase::Exec(std::string_view sql) {
  std::string text(sql);
  return sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteDatabase::LastError() const { return sqlite3_errmsg(db_); }

}  // namespace platform
