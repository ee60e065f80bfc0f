#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace platform {

class SqliteStatement;

// One SQLite file of a store: a table of (key TEXT PRIMARY KEY, type INTEGER, value), WAL
// journal, synchronous=NORMAL. A commit survives the game crashing or being killed; on a
// power loss the commits since the latest checkpoint may roll back (a checkpoint syncs the
// journal and the file).
//
// Only a file that is truly damaged (not a database, a failed integrity check, a table of
// another shape) is set aside (<file>.corrupt-<time>, with its -wal and -shm): the rows
// that can still be read are copied into a fresh file. Any other trouble (I/O, a full disk,
// no permission, read-only, another process holding a lock) leaves the file untouched.
class SqliteDatabase {
 public:
  using Value = std::variant<std::int64_t, double, std::string>;
  struct Row {
    std::string key;
    int type = 0;
    Value value;
  };
  // One write of a transaction: a row to store, or the key to delete (no value).
  struct Change {
    std::string_view key;
    int type = 0;
    const Value* value = nullptr;
  };

  enum class Outcome {
    Opened,       // the existing file, or a new one where none was
    Recovered,    // the old file was damaged and set aside; this one is fresh
    Unavailable,  // not usable now; the file is as it was
  };
  struct Opening {
    std::unique_ptr<SqliteDatabase> db;  // set when Opened or Recovered
    Outcome outcome = Outcome::Unavailable;
    std::string why;  // what was wrong, unless Opened
  };

  // Opens for writing and checks that the file can be written. `busyMs` bounds each wait
  // for a lock held by another connection.
  static Opening Open(const std::filesystem::path& file, std::string_view table, int busyMs);
  // Reads every row without changing anything: for a file that can't be opened for writing
  // now, or a copy of the game that must not write. nullopt when nothing can be read; no
  // rows when there is no file. Rows past a damaged part may be missing.
  static std::optional<std::vector<Row>> ReadOnly(const std::filesystem::path& file,
                                                  std::string_view table);

  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  std::vector<Row> ReadRows();
  // All changes in one transaction; empty on success, else SQLite's message (nothing of
  // the transaction is kept then).
  std::string Write(const std::vector<Change>& changes);

  sqlite3* handle() const { return db_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  SqliteDatabase(sqlite3* db, std::filesystem::path file, std::string_view table);

  // Rows stored by one statement at most: a stage end's writes of a store fit.
  static constexpr std::size_t kRowsAtOnce = 12;

  // Stores changes [first, first + count), none a deletion, with one statement.
  bool StoreRows(const Change* first, std::size_t count);

  sqlite3* db_;
  std::filesystem::path file_;
  std::string table_;
  // store_[n - 1] stores n rows.
  std::array<std::unique_ptr<SqliteStatement>, kRowsAtOnce> store_;
  std::unique_ptr<SqliteStatement> erase_, begin_, commit_, rollback_;
};

}  // namespace platform
