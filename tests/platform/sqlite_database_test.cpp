#include "platform/sqlite_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace platform {
namespace {

// A write of many changes is made of statements that store several rows at once: whatever
// their number and wherever deletions fall among them, the file ends up holding each key's
// last change, in one transaction.
struct Batch {
  const char* name;
  int rows;               // keys "k0".. stored, in order
  std::vector<int> gone;  // of those, deleted again after the rows (in this order)
  int deleteAt = -1;      // or one deletion of a key stored earlier, placed among the rows
};

std::string Key(char first, int i) {
  std::string key(1, first);
  key += std::to_string(i);
  return key;
}

std::vector<Batch> Batches() {
  return {
      {"OneRow", 1, {}},
      {"AFullStatement", 12, {}},
      {"OneRowPastAStatement", 13, {}},
      {"SeveralStatements", 40, {}},
      {"DeletionsAtTheEnd", 20, {3, 19}},
      {"ADeletionAmongTheRows", 30, {}, 14},
      {"OnlyADeletion", 0, {}},
  };
}

class SqliteDatabaseBatch : public ::testing::TestWithParam<Batch> {};

TEST_P(SqliteDatabaseBatch, FileHoldsEachKeysLastChange) {
  const Batch& batch = GetParam();
  TempFolder folder;
  const auto file = folder / "store.sqlite";
  std::map<std::string, std::int64_t> expected;
  {
    auto opened = SqliteDatabase::Open(file, "t", 100).db;
    ASSERT_NE(opened, nullptr);
    // Rows there before: one the batch deletes, and ones it replaces.
    const SqliteDatabase::Value old{std::int64_t{-1}};
    std::vector<SqliteDatabase::Change> before{{"old", 1, &old}, {"k0", 1, &old}, {"k5", 1, &old}};
    ASSERT_EQ(opened->Write(before), "");
    expected = {{"old", -1}, {"k0", -1}, {"k5", -1}};

    std::vector<std::string> keys;
    std::vector<SqliteDatabase::Value> values;
    keys.reserve(static_cast<std::size_t>(batch.rows));
    values.reserve(static_cast<std::size_t>(batch.rows));
    std::vector<SqliteDatabase::Change> changes;
    for (int i = 0; i < batch.rows; ++i) {
      keys.push_back(Key('k', i));
      values.emplace_back(std::int64_t{i * 10});
      if (i == batch.deleteAt) {
        changes.push_back({"old", 0, nullptr});
        expected.erase("old");
      }
      changes.push_back({keys.back(), 1, &values.back()});
      expected[keys.back()] = i * 10;
    }
    for (int i : batch.gone) {
      changes.push_back({keys[static_cast<std::size_t>(i)], 0, nullptr});
      expected.erase(keys[static_cast<std::size_t>(i)]);
    }
    if (batch.rows == 0) {
      changes.push_back({"old", 0, nullptr});
      expected.erase("old");
    }
    ASSERT_EQ(opened->Write(changes), "");
  }
  auto rows = SqliteDatabase::ReadOnly(file, "t");
  ASSERT_TRUE(rows.has_value());
  std::map<std::string, std::int64_t> held;
  for (const auto& row : *rows) held[row.key] = std::get<std::int64_t>(row.value);
  EXPECT_EQ(held, expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SqliteDatabaseBatch, ::testing::ValuesIn(Batches()),
                         [](const auto& info) { return std::string(info.param.name); });

// A batch the file can't take now reports why and keeps nothing of itself, whether it is one
// statement or several in a transaction; the same batch goes through later.
TEST(SqliteDatabase, ALockedFileKeepsNothingOfTheBatch) {
  TempFolder folder;
  const auto file = folder / "store.sqlite";
  auto writer = SqliteDatabase::Open(file, "t", 5).db;
  auto other = SqliteDatabase::Open(file, "t", 5).db;
  ASSERT_NE(writer, nullptr);
  ASSERT_NE(other, nullptr);
  // Another connection holds the write lock.
  ASSERT_EQ(sqlite3_exec(other->handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), 0);
  const SqliteDatabase::Value v{std::int64_t{1}};
  std::vector<SqliteDatabase::Change> one{{"a", 1, &v}, {"b", 1, &v}};
  std::vector<SqliteDatabase::Change> many;
  std::vector<std::string> keys;
  keys.reserve(30);
  for (int i = 0; i < 30; ++i) {
    keys.push_back(Key('m', i));
    many.push_back({keys.back(), 1, &v});
  }
  EXPECT_NE(writer->Write(one), "");
  EXPECT_NE(writer->Write(many), "");
  ASSERT_EQ(sqlite3_exec(other->handle(), "ROLLBACK", nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(writer->ReadRows().empty());
  // Once the lock is gone the same batches go through.
  EXPECT_EQ(writer->Write(one), "");
  EXPECT_EQ(writer->Write(many), "");
  EXPECT_EQ(writer->ReadRows().size(), 32u);
}

}  // namespace
}  // namespace platform
