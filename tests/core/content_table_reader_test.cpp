/*
 * Checks how a JSON content table is read: which cells are accepted, which are refused with a zero
 * or empty value, and what is logged. Cell cases go through CheckCell twice, once under the normal
 * number format and once under a decimal comma, because the result must not depend on the device's
 * locale. Table cases cover the shape of the whole text, such as broken JSON, rows that are not
 * objects and too many rows. The remaining tests pin key matching, the number of warnings and the
 * handling of very long text.
 */
#include "core/content_table_reader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <optional>
#include <string>

#include "engine/log.h"

namespace {

enum class Kind { Int, Float, String };

// One cell of a one-row table: the JSON text of the value under "V", read as `kind`.
struct CellCase {
  const char* name;
  Kind kind;
  const char* json;                // the cell's JSON text; nullptr: the key is missing
  // A double holds every 32-bit int exactly, so one field serves both number kinds. String rows
  // put 0.0 here only to mark the cell as accepted.
  std::optional<double> expected;  // nullopt: refused (0 / empty, and a warning)
  const char* text = "";           // expected text of a string cell
};

// The rows draw the line between kinds: an int cell takes only whole-number notation, so 3.0 and
// 1e2 are refused although their values are whole. A float cell also takes numeric text, even with
// outer spaces and a plus sign, but no comma, trailing letters, infinity or value beyond float
// range such as 1e39.
const CellCase kCells[] = {
    {"IntPlain", Kind::Int, "42", 42},
    {"IntNegative", Kind::Int, "-7", -7},
    {"IntMax", Kind::Int, "2147483647", 2147483647.0},
    {"IntMin", Kind::Int, "-2147483648", -2147483648.0},
    {"IntAboveRange", Kind::Int, "2147483648", std::nullopt},
    {"IntBelowRange", Kind::Int, "-2147483649", std::nullopt},
    {"IntBeyond64Bits", Kind::Int, "99999999999999999999999", std::nullopt},
    {"IntFraction", Kind::Int, "1.5", std::nullopt},
    {"IntWholeFraction", Kind::Int, "3.0", std::nullopt},
    {"IntExponent", Kind::Int, "1e2", std::nullopt},
    {"IntNumericText", Kind::Int, "\"5\"", std::nullopt},
    {"IntBool", Kind::Int, "true", std::nullopt},
    {"IntNull", Kind::Int, "null", std::nullopt},
    {"IntMissing", Kind::Int, nullptr, std::nullopt},
    {"FloatNumber", Kind::Float, "1.5", 1.5},
    {"FloatInteger", Kind::Float, "12", 12.0},
    {"FloatExponent", Kind::Float, "2.5e3", 2500.0},
    {"FloatText", Kind::Float, "\"1.5\"", 1.5},
    {"FloatTextSpacedSigned", Kind::Float, "\" +2.25 \"", 2.25},
    {"FloatTextNegativeExponent", Kind::Float, "\"-1e-2\"", -0.01},
    {"FloatTextComma", Kind::Float, "\"1,5\"", std::nullopt},
    {"FloatTextThousands", Kind::Float, "\"1,000.5\"", std::nullopt},
    {"FloatTextTrailing", Kind::Float, "\"1.5x\"", std::nullopt},
    {"FloatTextEmpty", Kind::Float, "\"\"", std::nullopt},
    {"FloatTextInfinity", Kind::Float, "\"inf\"", std::nullopt},
    {"FloatTextNan", Kind::Float, "\"nan\"", std::nullopt},
    {"FloatTextDoubleSign", Kind::Float, "\"+-1\"", std::nullopt},
    {"FloatTextBeyondRange", Kind::Float, "\"1e39\"", std::nullopt},
    {"FloatNumberBeyondRange", Kind::Float, "1e300", std::nullopt},
    {"FloatBool", Kind::Float, "false", std::nullopt},
    {"FloatArray", Kind::Float, "[1.5]", std::nullopt},
    {"FloatMissing", Kind::Float, nullptr, std::nullopt},
    {"StringPlain", Kind::String, "\"Bubur Ayam\"", 0.0, "Bubur Ayam"},
    {"StringUnicode", Kind::String, "\"Es Teh \\u2615\"", 0.0, "Es Teh \u2615"},
    {"StringNumber", Kind::String, "12", std::nullopt},
    {"StringObject", Kind::String, "{\"a\":1}", std::nullopt},
    {"StringMissing", Kind::String, nullptr, std::nullopt},
};

// Reads the cell of `c` from a one-row table and checks its value and its log line.
void CheckCell(const CellCase& c) {
  SCOPED_TRACE(c.name);
  // IntPlain becomes [{"V": 42}]. A missing key still gets a valid row with another key, so the
  // refusal comes from the key and not from the row.
  const std::string json = c.json ? std::string("[{\"V\": ") + c.json + "}]" : "[{\"W\": 1}]";
  // Capturing starts before the table is built, so the counts below include warnings from parsing.
  engine::LogCapture log;
  ContentTableReader table("TestTable", json);
  ASSERT_EQ(table.rowCount(), 1u);
  switch (c.kind) {
    case Kind::Int:
      EXPECT_EQ(table.ReadInt(0, "V"), static_cast<int>(c.expected.value_or(0)));
      break;
    case Kind::Float:
      EXPECT_FLOAT_EQ(table.ReadFloat(0, "V"), static_cast<float>(c.expected.value_or(0)));
      break;
    case Kind::String:
      EXPECT_EQ(table.ReadString(0, "V"), c.expected ? c.text : "");
      break;
  }
  if (c.expected) {
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(table.problemCount(), 0);
  } else {
    // One refused read gives exactly one warning, which names the table, row and key, and adds one
    // to the problem count.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TestTable row 0, key \"V\""));
    EXPECT_EQ(table.problemCount(), 1);
  }
}

// Decimal comma, like the number format of an Indonesian or German device.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The byte value 3 means groups of three digits, so 1234.5 would print as 1.234,5.
  std::string do_grouping() const override { return "\3"; }
};

// Makes the process number format use a decimal comma while it lives: the C library's
// numbers through a real locale when the machine has one, the C++ streams through comma
// facets in any case.
class CommaLocale {
 public:
  CommaLocale() : previous_(std::locale()) {
    // The returned text belongs to the C library and later setlocale calls may overwrite it, so it
    // is copied into a string.
    if (const char* c = std::setlocale(LC_NUMERIC, nullptr)) previousC_ = c;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "id_ID.UTF-8", "fr_FR.UTF-8"}) {
      // A locale that is not installed returns null and changes nothing, so the loop settles on
      // the first one present, if any.
      if (std::setlocale(LC_NUMERIC, name)) break;
    }
    // The locale takes ownership of the new facet and deletes it with its last copy.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  }
  ~CommaLocale() {
    // Setting a named C++ locale also sets the C locale, so LC_NUMERIC is restored after this and
    // not before.
    std::locale::global(previous_);
    std::setlocale(LC_NUMERIC, previousC_.c_str());
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

 private:
  std::locale previous_;
  std::string previousC_ = "C";
};

class ContentTableCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(ContentTableCellTest, ReadsOrRefusesTheCell) { CheckCell(GetParam()); }

// A locale-bound parser would fail here: with a decimal comma it would stop "1.5" at the point and
// accept "1,5" as 1.5.
TEST_P(ContentTableCellTest, ReadsTheSameUnderADecimalCommaLocale) {
  CommaLocale comma;
  // Without this check, a facet that was not installed would let the test pass without testing
  // anything.
  ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
  CheckCell(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cells, ContentTableCellTest, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<CellCase>& info) {
                           return std::string(info.param.name);
                         });

struct TableCase {
  const char* name;
  const char* json;
  // The row limit given to the reader, while `rows` is the count it must report.
  std::size_t maxRows;
  std::size_t rows;
  const char* warning;  // nullptr: none
};

// A bad row still counts: RowNotAnObject keeps 3 rows, so the row after the bad one keeps index 2.
// TooManyRows keeps the first 2 of 3, and text that cannot be used as a table gives 0 rows.
const TableCase kTables[] = {
    {"EmptyArray", "[]", 50, 0, nullptr},
    {"NotJson", "[{\"V\": 1", 50, 0, "TestTable: not valid JSON"},
    {"NotAnArray", "{\"V\": 1}", 50, 0, "TestTable: expected a JSON array"},
    {"EmptyText", "", 50, 0, "TestTable: not valid JSON"},
    {"RowNotAnObject", "[{\"V\": 1}, 7, {\"V\": 2}]", 50, 3, "TestTable row 1: expected an object"},
    {"TooManyRows", "[{}, {}, {}]", 2, 2, "TestTable: 3 rows, only the first 2 are used"},
    {"DeepNesting",
     "[{\"V\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
     "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]",
     50, 0, "TestTable: nested deeper than 64 levels"},
};

class ContentTableShapeTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(ContentTableShapeTest, KeepsEveryUsableRowAndSaysWhatIsWrong) {
  const TableCase& c = GetParam();
  engine::LogCapture log;
  ContentTableReader table("TestTable", c.json, c.maxRows);
  EXPECT_EQ(table.rowCount(), c.rows);
  if (c.warning) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
  } else {
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, ContentTableShapeTest, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<TableCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ContentTableReaderTest, RowThatIsNotAnObjectReadsZerosWithOneWarning) {
  engine::LogCapture log;
  ContentTableReader table("TestTable", "[\"oops\"]");
  ASSERT_EQ(table.rowCount(), 1u);
  EXPECT_EQ(table.ReadInt(0, "A"), 0);
  EXPECT_EQ(table.ReadFloat(0, "B"), 0.0f);
  EXPECT_EQ(table.ReadString(0, "C"), "");
  // Three reads of the bad row still leave one warning, so a broken row does not flood the log
  // once per column.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST(ContentTableReaderTest, KeysMatchExactly) {
  engine::LogCapture log;
  ContentTableReader table("TestTable", R"([{"GOLD REWARD": 5, "gold reward": 7, "Cost": 3}])");
  EXPECT_EQ(table.ReadInt(0, "GOLD REWARD"), 5);
  // The row has "Cost", so a lookup that ignored case would return 3 here.
  EXPECT_EQ(table.ReadInt(0, "COST"), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "key \"COST\": missing"));
}

TEST(ContentTableReaderTest, LongBadValueIsShortenedInTheLog) {
  engine::LogCapture log;
  const std::string longText(500, 'x');
  ContentTableReader table("TestTable", "[{\"V\": \"" + longText + "\"}]");
  EXPECT_EQ(table.ReadInt(0, "V"), 0);
  ASSERT_EQ(log.lines().size(), 1u);
  // The 500-character value cannot appear whole in a line shorter than 200.
  EXPECT_LT(log.lines()[0].text.size(), 200u);
}

// A text cell longer than any name or description is cut (on a character boundary), with a
// warning: it would be copied into labels and descriptions.
TEST(ContentTableReaderTest, HugeTextIsCutWithAWarning) {
  engine::LogCapture log;
  // The text starts with a two-byte UTF-8 character, followed by 3 << 20 = 3145728 single bytes.
  const std::string huge = "\xC3\xA9" + std::string(3 << 20, 'y');
  ContentTableReader table("ToolsData", "[{\"Desc\": \"" + huge + "\"}]");
  const std::string read = table.ReadString(0, "Desc");
  EXPECT_LE(read.size(), ContentTableReader::kMaxTextBytes);
  // Cutting on a boundary before a two-byte character gives up at most one byte, hence the lower
  // bound.
  EXPECT_GE(read.size(), ContentTableReader::kMaxTextBytes - 1);
  // The start must survive the cut. The letter y is not a hex digit, so it ends the \xA9 escape; a
  // letter such as a would be read as part of it.
  EXPECT_TRUE(read.starts_with("\xC3\xA9yyy"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ToolsData row 0, key \"Desc\""));
}

}  // namespace
