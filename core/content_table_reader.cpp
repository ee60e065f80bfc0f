/*
 * Parses a whole table once, in the constructor, and then serves it cell by cell. The constructor
 * settles how many rows count and which of them are objects. Each typed read asks Cell for the
 * value, relying on both facts, and then tries a conversion that either fits or yields nothing. A
 * bad cell raises the problem count, is logged and reads as 0 or empty, so a caller can fill a
 * record without checking each field.
 */
#include "core/content_table_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "engine/log.h"
#include "platform/json.h"

namespace {

// Counts bytes, not characters, and leaves out the three dots added after a cut.
constexpr std::size_t kShownValueBytes = 40;

// A short picture of a bad value for the log: containers by kind, scalars by their text.
std::string Describe(const nlohmann::json& value) {
  // Returning before the dump keeps a large nested value from being written out in full only to be
  // cut.
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
  // throw in the middle of reporting a bad value.
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > kShownValueBytes) {
    // Steps back over UTF-8 continuation bytes so that no character is split. If one three-byte
    // character fills bytes 39 to 41, cut moves from 40 to 39 and the whole character goes.
    std::size_t cut = kShownValueBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += "...";
  }
  return text;
}

// Tested by hand because std::isspace depends on the process locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Each early return leaves _rowCount at 0, so an unreadable table behaves like one without rows.
ContentTableReader::ContentTableReader(std::string_view asset, std::string_view json,
                                       std::size_t maxRows)
    : _asset(asset) {
  // Works on the raw text and so has to come before the parse: a document nested too deep is
  // turned away before a value tree is built from it.
  if (platform::Json::NestsDeeperThan(json, platform::Json::kMaxDepth)) {
    ++_problems;
    engine::Log::Warning(_asset + ": nested deeper than " +
                         std::to_string(platform::Json::kMaxDepth) + " levels; the table is empty");
    return;
  }
  // With exceptions off, a syntax error gives a discarded value instead of a throw.
  nlohmann::json parsed = nlohmann::json::parse(json.begin(), json.end(), nullptr,
                                                /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    ++_problems;
    engine::Log::Warning(_asset + ": not valid JSON; the table is empty");
    return;
  }
  if (!parsed.is_array()) {
    ++_problems;
    engine::Log::Warning(_asset + ": expected a JSON array of rows, found " + Describe(parsed) +
                         "; the table is empty");
    return;
  }
  _rows = std::move(parsed);
  _rowCount = _rows.size();
  // Only the count is lowered; _rows still holds the extra rows, so bounds must be tested against
  // _rowCount. With maxRows 50 and 53 rows, rows 50 to 52 stay in memory but cannot be reached
  // through Cell.
  if (_rowCount > maxRows) {
    ++_problems;
    engine::Log::Warning(_asset + ": " + std::to_string(_rowCount) + " rows, only the first " +
                         std::to_string(maxRows) + " are used");
    _rowCount = maxRows;
  }
  _rowIsObject.resize(_rowCount);
  for (std::size_t i = 0; i < _rowCount; ++i) {
    _rowIsObject[i] = _rows[i].is_object();
    if (!_rowIsObject[i]) {
      ++_problems;
      engine::Log::Warning(_asset + " row " + std::to_string(i) + ": expected an object, found " +
                           Describe(_rows[i]) + "; the row is kept with 0 and empty values");
    }
  }
}

// The pointer leads into _rows, so it must not outlive the reader. A row at or past _rowCount
// gives null without a log entry or a counted problem.
const nlohmann::json* ContentTableReader::Cell(std::size_t row, std::string_view key) {
  // Rows that are not objects were reported once, in the constructor.
  if (row >= _rowCount || !_rowIsObject[row]) return nullptr;
  const nlohmann::json& object = _rows[row];
  // Uses find because operator[] on a const object requires the key to exist. A key holding JSON
  // null is found, and fails later in the conversion.
  auto it = object.find(key);
  if (it == object.end()) {
    ++_problems;
    engine::Log::Warning(_asset + " row " + std::to_string(row) + ", key \"" + std::string(key) +
                         "\": missing");
    return nullptr;
  }
  return &*it;
}

// Only counts and logs. The caller returns the fallback itself, so the text passed here must match
// that value.
void ContentTableReader::Report(std::size_t row, std::string_view key, std::string_view expected,
                                const nlohmann::json* found, std::string_view fallback) {
  ++_problems;
  engine::Log::Warning(_asset + " row " + std::to_string(row) + ", key \"" + std::string(key) +
                       "\": expected " + std::string(expected) + ", found " +
                       (found ? Describe(*found) : std::string("nothing")) + "; " +
                       std::string(fallback) + " used");
}

int ContentTableReader::ReadInt(std::size_t row, std::string_view key) {
  const nlohmann::json* value = Cell(row, key);
  // Cell has already dealt with a null, so leaving without Report keeps one bad cell at one
  // problem.
  if (!value) return 0;
  // The condition tests whether there is a value, not the number itself, so a valid 0 is returned
  // here without a report.
  if (std::optional<int> v = IntFrom(*value)) return *v;
  Report(row, key, "a whole number within 32 bits", value, "0");
  return 0;
}

float ContentTableReader::ReadFloat(std::size_t row, std::string_view key) {
  const nlohmann::json* value = Cell(row, key);
  if (!value) return 0.0f;
  if (std::optional<float> v = FloatFrom(*value)) return *v;
  Report(row, key, "a number", value, "0");
  return 0.0f;
}

std::string ContentTableReader::ReadString(std::size_t row, std::string_view key) {
  const nlohmann::json* value = Cell(row, key);
  if (!value) return {};
  // Numbers are not turned into text: a cell holding 5 is reported and reads as empty.
  if (value->is_string()) {
    std::string text = value->get<std::string>();
    if (text.size() > kMaxTextBytes) {
      // Names and descriptions are short; a huge cell would be copied into every label.
      ++_problems;
      engine::Log::Warning(_asset + " row " + std::to_string(row) + ", key \"" + std::string(key) +
                           "\": " + std::to_string(text.size()) + " bytes of text, cut to " +
                           std::to_string(kMaxTextBytes));
      // The text may end up to three bytes below the limit, when a four-byte character straddles
      // it.
      std::size_t cut = kMaxTextBytes;
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
      text.resize(cut);
    }
    return text;
  }
  Report(row, key, "a text", value, "empty");
  return {};
}

std::optional<int> ContentTableReader::IntFrom(const nlohmann::json& value) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // This test must come first, because is_number_integer is also true for unsigned values. Read as
  // signed 64-bit, 18446744073709551615 would turn into -1 and pass the range check; here it is
  // refused. 2147483647 is the largest value let through.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(kMax)) return std::nullopt;
    return static_cast<int>(u);
  }
  if (value.is_number_integer()) {
    const auto i = value.get<std::int64_t>();
    if (i < kMin || i > kMax) return std::nullopt;
    return static_cast<int>(i);
  }
  // A fraction or an exponent ("1.5", "1e2", "3.0") is read as a float by the JSON reader.
  return std::nullopt;
}

std::optional<float> ContentTableReader::FloatFrom(const nlohmann::json& value) {
  if (value.is_string()) return ParseFloat(value.get_ref<const std::string&>());
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  // Converting a double beyond the float range is undefined, so bound it first.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    return std::nullopt;
  }
  return static_cast<float>(d);
}

std::optional<float> ContentTableReader::ParseFloat(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // from_chars takes no leading plus, so one is dropped. The look at the next character keeps
  // "+-5" from being read as -5.
  if (text.size() >= 2 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  float result = 0.0f;
  const char* last = text.data() + text.size();
  // from_chars ignores the locale and stops at the first character it cannot use. For "1,5" it
  // yields 1 with ptr at the comma, so the ptr test refuses the text. The isfinite test is needed
  // because "inf" and "nan" parse without an error.
  auto [ptr, ec] = std::from_chars(text.data(), last, result, std::chars_format::general);
  if (ec != std::errc{} || ptr != last || !std::isfinite(result)) return std::nullopt;
  return result;
}
