#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace platform {

// One SQLite file opened for a store: WAL journal, synchronous=NORMAL. A file
// that doesn't open, isn't a database, fails its integrity check or can't take
// the schema is renamed aside (<file>.corrupt-<time>, with its -wal and -shm)
// and a fresh file is made.
class SqliteDatabase {
 public:
  enum class Outcome {
    Opened,     // the existing file, or a new one where none was
    Recovered,  // the old file was set aside; this one is fresh
    Failed,     // nothing usable; the caller runs in memory
  };

  // `schema` runs on every open (CREATE TABLE IF NOT EXISTS ...); `probe` is a
  // statement that must prepare against the schema (a read of the table).
  static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file,
                                              std::string_view schema, std::string_view probe,
                                              Outcome& outcome);
  // Read-only open for a folder that can't be written (no checks, no changes).
  static std::unique_ptr<SqliteDatabase> OpenReadOnly(const std::filesystem::path& file);

  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  bool Exec(std::string_view sql);
  std::string LastError() const;
  sqlite3* handle() const { return db_; }
  const std::filesystem::path& file() const { return file_; }
  // The name the last set-aside file got (empty when none).
  const std::filesystem::path& asidePath() const { return aside_; }

 private:
  SqliteDatabase(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

  sqlite3* db_;
  std::filesystem::path file_;
  std::filesystem::path aside_;
};

}  // namespace platform
