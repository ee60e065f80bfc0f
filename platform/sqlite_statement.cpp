/*
 * Wraps one compiled SQLite statement for reuse: values are bound, then a write goes through Run,
 * while a read loops on Step, takes its columns and ends with Reset. The result code is kept apart
 * from the statement, so it outlives the reset.
 */
#include "platform/sqlite_statement.h"

#include <sqlite3.h>

#include <string>

namespace platform {

std::unique_ptr<SqliteStatement> SqliteStatement::Prepare(sqlite3* db, std::string_view sql) {
  if (db == nullptr) return nullptr;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  // Empty or comment-only SQL gives SQLITE_OK with no statement, hence the second test.
  if (rc != SQLITE_OK || stmt == nullptr) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  return std::unique_ptr<SqliteStatement>(new SqliteStatement(stmt));
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

// Parameters count from 1, columns from 0: StoreRows binds its second row at 4, 5 and 6.
SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
  sqlite3_bind_double(stmt_, index, value);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  return *this;
}

bool SqliteStatement::Run() {
  int rc;
  do {
    rc = sqlite3_step(stmt_);
  } while (rc == SQLITE_ROW);
  code_ = rc;
  // Reset without clearing the connection's message: sqlite3_reset repeats the error code,
  // and the caller reads the message after this returns.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);  // nothing bound is kept past the run
  return rc == SQLITE_DONE;
}

// False means either the end or an error; lastCode() tells them apart.
bool SqliteStatement::Step() {
  code_ = sqlite3_step(stmt_);
  return code_ == SQLITE_ROW;
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(stmt_, column); }

std::int64_t SqliteStatement::ColumnInt(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::ColumnDouble(int column) const {
  return sqlite3_column_double(stmt_, column);
}

std::string_view SqliteStatement::ColumnText(int column) const {
  // The text is fetched first because that may convert the value, and the size must be that of the
  // converted UTF-8. The view lasts only until the next Step or Reset, so ReadRow copies it.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  int size = sqlite3_column_bytes(stmt_, column);
  return text != nullptr ? std::string_view(text, static_cast<std::size_t>(size))
                         : std::string_view();
}

}  // namespace platform
