#include "platform/sqlite_database.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <set>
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
  bool damaged = false;  // the file itself is bad: not a database, damaged, not our table
  std::string why;
};

std::string Message(sqlite3* db, int rc) {
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found &&
         !ec;
}

// What a failing result code says about the file: damaged, or only not usable now.
bool MeansDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Schema(std::string_view table) {
  return "CREATE TABLE IF NOT EXISTS " + std::string(table) +
         "(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
}

std::string Select(std::string_view table, const char* order = "") {
  return "SELECT key, type, value FROM " + std::string(table) + order;
}

// Runs a statement and returns its first text column (empty on error, with the code in rc).
std::string FirstText(sqlite3* db, std::string_view sql, int& rc) {
  auto stmt = SqliteStatement::Prepare(db, sql);
  if (!stmt) {
    rc = sqlite3_errcode(db);
    return {};
  }
  rc = SQLITE_OK;
  std::string first;
  if (stmt->Step()) {
    first = std::string(stmt->ColumnText(0));
  } else if (stmt->lastCode() != SQLITE_DONE) {
    rc = stmt->lastCode();
  }
  stmt->Reset();
  return first;
}

SqliteDatabase::Row ReadRow(const SqliteStatement& read) {
  SqliteDatabase::Row row;
  row.key = std::string(read.ColumnText(0));
  row.type = static_cast<int>(read.ColumnInt(1));
  switch (read.ColumnType(2)) {
    case SQLITE_INTEGER:
      row.value = read.ColumnInt(2);
      break;
    case SQLITE_FLOAT:
      row.value = read.ColumnDouble(2);
      break;
    default:
      row.value = std::string(read.ColumnText(2));
      break;
  }
  return row;
}

// Every row a read in this order gets to before it meets damage.
void ReadUntilError(sqlite3* db, const std::string& sql, std::vector<SqliteDatabase::Row>& rows,
                    std::set<std::string>& seen) {
  auto read = SqliteStatement::Prepare(db, sql);
  if (!read) return;
  while (read->Step()) {
    SqliteDatabase::Row row = ReadRow(*read);
    if (seen.insert(row.key).second) rows.push_back(std::move(row));
  }
  read->Reset();
}

// The rows of a damaged file that can still be read: from the front up to the damage,
// then from the back. `total` is the row count when the file can still count them, else -1.
std::vector<SqliteDatabase::Row> Salvage(const std::filesystem::path& file, std::string_view table,
                                         long long& total) {
  std::vector<SqliteDatabase::Row> rows;
  total = -1;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    std::set<std::string> seen;
    ReadUntilError(db, Select(table, " ORDER BY key"), rows, seen);
    ReadUntilError(db, Select(table, " ORDER BY key DESC"), rows, seen);
    auto count = SqliteStatement::Prepare(db, "SELECT count(*) FROM " + std::string(table));
    if (count && count->Step()) total = count->ColumnInt(0);
    if (count) count->Reset();
  }
  sqlite3_close(db);
  return rows;
}

Attempt TryOpen(const std::filesystem::path& file, std::string_view table, int busyMs) {
  Attempt a;
  const bool existed = Exists(file);
  // A name taken by something other than a file (a folder) is not a store of ours.
  std::error_code ec;
  const bool notAFile =
      existed && !std::filesystem::is_regular_file(std::filesystem::status(file, ec));
  int rc =
      sqlite3_open_v2(file.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code, std::string why, bool damaged) {
    a.code = code != SQLITE_OK ? code : SQLITE_ERROR;
    a.damaged = (damaged || notAFile) && existed;
    a.why = std::move(why);
    sqlite3_close(a.db);
    a.db = nullptr;
    return a;
  };
  if (rc != SQLITE_OK) return fail(rc, Message(a.db, rc), MeansDamage(rc));
  sqlite3_extended_result_codes(a.db, 1);
  sqlite3_busy_timeout(a.db, busyMs);

  std::string check = FirstText(a.db, "PRAGMA integrity_check", rc);
  if (rc != SQLITE_OK) return fail(rc, Message(a.db, rc), MeansDamage(rc));
  if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check, true);

  std::string mode = FirstText(a.db, "PRAGMA journal_mode=WAL", rc);
  if (rc != SQLITE_OK) return fail(rc, Message(a.db, rc), MeansDamage(rc));
  if (mode != "wal") engine::Log::Warning("Store " + file.string() + " runs without WAL: " + mode);
  if (sqlite3_exec(a.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    rc = sqlite3_errcode(a.db);
    return fail(rc, Message(a.db, rc), false);
  }
  const std::string schema = Schema(table);
  if (sqlite3_exec(a.db, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    rc = sqlite3_extended_errcode(a.db);
    return fail(rc, "schema: " + Message(a.db, rc), MeansDamage(rc));
  }
  if (!SqliteStatement::Prepare(a.db, Select(table))) {
    // The table is there but of another shape: not a file of ours.
    rc = sqlite3_extended_errcode(a.db);
    const int primary = rc & 0xff;
    return fail(rc, "schema: " + Message(a.db, rc), primary == SQLITE_ERROR || MeansDamage(rc));
  }
  // Can it be written? (a file owned by another user opens read-only; a -shm that is a
  // folder refuses the write lock). A lock held by another process is not a reason.
  if (sqlite3_db_readonly(a.db, "main") == 1) return fail(SQLITE_READONLY, "read-only", false);
  rc = sqlite3_exec(a.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_exec(a.db, "ROLLBACK", nullptr, nullptr, nullptr);
  } else if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) {
    return fail(rc, Message(a.db, rc), false);
  }
  return a;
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

}  // namespace

SqliteDatabase::SqliteDatabase(sqlite3* db, std::filesystem::path file, std::string_view table)
    : db_(db), file_(std::move(file)), table_(table) {
  // The key is the table's only constraint: a row stored again replaces the old one whole
  // (fewer steps than an upsert's update of it).
  std::string sql = "INSERT OR REPLACE INTO " + table_ + "(key, type, value) VALUES(?, ?, ?)";
  for (std::unique_ptr<SqliteStatement>& rows : store_) {
    rows = SqliteStatement::Prepare(db_, sql);
    sql += ", (?, ?, ?)";
  }
  erase_ = SqliteStatement::Prepare(db_, "DELETE FROM " + table_ + " WHERE key = ?1");
  begin_ = SqliteStatement::Prepare(db_, "BEGIN IMMEDIATE");
  commit_ = SqliteStatement::Prepare(db_, "COMMIT");
  rollback_ = SqliteStatement::Prepare(db_, "ROLLBACK");
}

SqliteDatabase::Opening SqliteDatabase::Open(const std::filesystem::path& file,
                                             std::string_view table, int busyMs) {
  Opening result;
  Attempt first = TryOpen(file, table, busyMs);
  if (first.db != nullptr) {
    result.db.reset(new SqliteDatabase(first.db, file, table));
    result.outcome = Outcome::Opened;
    return result;
  }
  result.why = first.why;
  if (!first.damaged) return result;  // Unavailable: the file stays as it is

  long long total = -1;
  std::vector<Row> rows = Salvage(file, table, total);
  std::filesystem::path aside = SetAside(file);
  if (aside.empty()) {
    result.why += "; it can't be set aside";
    return result;
  }
  Attempt fresh = TryOpen(file, table, busyMs);
  if (fresh.db == nullptr) {
    result.why += "; a new file can't be made (" + fresh.why + ")";
    return result;
  }
  auto db = std::unique_ptr<SqliteDatabase>(new SqliteDatabase(fresh.db, file, table));
  std::vector<Change> changes;
  changes.reserve(rows.size());
  for (const Row& row : rows) changes.push_back({row.key, row.type, &row.value});
  std::string copied = rows.empty() ? std::string() : db->Write(changes);
  std::string saved;
  if (rows.empty()) {
    saved = "nothing in it could be read";
  } else if (!copied.empty()) {
    saved = "its rows could not be copied (" + copied + ")";
  } else if (total >= 0) {
    const long long lost = total > static_cast<long long>(rows.size())
                               ? total - static_cast<long long>(rows.size())
                               : 0;
    saved = std::to_string(rows.size()) + " rows saved, " + std::to_string(lost) + " lost";
  } else {
    saved = std::to_string(rows.size()) + " rows saved, those on the damaged pages lost";
  }
  engine::Log::Warning("Store " + file.string() + " was damaged (" + first.why + "); kept as " +
                       aside.string() + ", " + saved +
                       (rows.empty() ? "; starting with defaults" : ""));
  result.db = std::move(db);
  result.outcome = Outcome::Recovered;
  return result;
}

std::optional<std::vector<SqliteDatabase::Row>> SqliteDatabase::ReadOnly(
    const std::filesystem::path& file, std::string_view table) {
  if (!Exists(file)) return std::vector<Row>{};
  // A WAL file is read through the shared memory beside it, which a folder that can't be
  // written (or a full disk) may not give; then the file is read as one that doesn't
  // change (what only its journal holds is not seen, what was checkpointed is).
  const std::string immutable = "file:" + UriPath(file) + "?immutable=1";
  const std::pair<const char*, int> tries[] = {
      {file.c_str(), SQLITE_OPEN_READONLY},
      {immutable.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}};
  for (const auto& [name, flags] : tries) {
    sqlite3* db = nullptr;
    std::optional<std::vector<Row>> rows;
    if (sqlite3_open_v2(name, &db, flags, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, 5);
      if (auto read = SqliteStatement::Prepare(db, Select(table))) {
        rows.emplace();
        while (read->Step()) rows->push_back(ReadRow(*read));
        if (read->lastCode() != SQLITE_DONE) rows.reset();
        read->Reset();
      } else {
        int rc = SQLITE_OK;
        if (FirstText(db, "SELECT count(*) FROM sqlite_master", rc) == "0" && rc == SQLITE_OK) {
          rows.emplace();  // an empty database: nothing stored yet
        }
      }
    }
    sqlite3_close(db);
    if (rows) return rows;
  }
  return std::nullopt;
}

SqliteDatabase::~SqliteDatabase() {
  for (std::unique_ptr<SqliteStatement>& rows : store_) rows.reset();
  erase_.reset();
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  sqlite3_close_v2(db_);
}

std::vector<SqliteDatabase::Row> SqliteDatabase::ReadRows() {
  std::vector<Row> rows;
  auto read = SqliteStatement::Prepare(db_, Select(table_));
  if (!read) return rows;
  while (read->Step()) rows.push_back(ReadRow(*read));
  read->Reset();
  return rows;
}

bool SqliteDatabase::StoreRows(const Change* first, std::size_t count) {
  SqliteStatement& rows = *store_[count - 1];
  int at = 1;
  for (const Change* c = first; c != first + count; ++c, at += 3) {
    rows.Bind(at, c->key).Bind(at + 1, std::int64_t{c->type});
    if (const auto* i = std::get_if<std::int64_t>(c->value)) {
      rows.Bind(at + 2, *i);
    } else if (const auto* d = std::get_if<double>(c->value)) {
      rows.Bind(at + 2, *d);
    } else {
      rows.Bind(at + 2, std::string_view(std::get<std::string>(*c->value)));
    }
  }
  return rows.Run();
}

std::string SqliteDatabase::Write(const std::vector<Change>& changes) {
  for (const std::unique_ptr<SqliteStatement>& rows : store_) {
    if (!rows) return "statements unprepared";
  }
  if (!erase_ || !begin_ || !commit_ || !rollback_) return "statements unprepared";
  const Change* const first = changes.data();
  const Change* const end = first + changes.size();
  // The next run of changes one statement makes: up to kRowsAtOnce rows stored, or one deletion.
  auto runFrom = [end](const Change* c) -> std::size_t {
    if (c == end) return 0;
    if (c->value == nullptr) return 1;
    std::size_t n = 1;
    while (n < kRowsAtOnce && c + n != end && c[n].value != nullptr) ++n;
    return n;
  };
  // Changes one statement makes are a transaction of their own: it takes the write lock (with
  // the same waits) and commits as it ends, as it would between BEGIN IMMEDIATE and COMMIT,
  // without the steps of those two.
  const bool alone = !changes.empty() && runFrom(first) == changes.size();
  bool ok = alone || begin_->Run();
  for (const Change* c = first; ok && c != end;) {
    const std::size_t n = runFrom(c);
    ok = c->value == nullptr ? erase_->Bind(1, c->key).Run() : StoreRows(c, n);
    c += n;
  }
  if (ok && !alone) ok = commit_->Run();
  if (ok) return {};
  std::string why = sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) rollback_->Run();
  return why;
}

}  // namespace platform
