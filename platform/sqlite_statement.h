#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A statement prepared once and reused; every Run/Step leaves it reset, and Run and Reset
// clear its bindings.
class SqliteStatement {
 public:
  // Null when it does not prepare.
  static std::unique_ptr<SqliteStatement> Prepare(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  SqliteStatement& Bind(int index, std::int64_t value);
  SqliteStatement& Bind(int index, double value);
  // The text is not copied: it must stay as it is until the statement has run (or is reset).
  SqliteStatement& Bind(int index, std::string_view text);
  // Steps to the end; false on an error (the statement is reset either way; the message
  // stays readable with sqlite3_errmsg until the next call on the connection).
  bool Run();
  // For reads: true while a row is there; call Reset() when done.
  bool Step();
  void Reset();
  // The result code of the last Run or Step (SQLITE_DONE after a whole read).
  int lastCode() const { return code_; }

  int ColumnType(int column) const;  // SQLITE_INTEGER, ...
  std::int64_t ColumnInt(int column) const;
  double ColumnDouble(int column) const;
  std::string_view ColumnText(int column) const;

  sqlite3_stmt* handle() const { return stmt_; }

 private:
  explicit SqliteStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  sqlite3_stmt* stmt_;
  int code_ = 0;
};

}  // namespace platform
