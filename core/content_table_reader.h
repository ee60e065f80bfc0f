#pragma once

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads one content table: a JSON array holding one object per row. Each cell is checked
// against its column kind. A missing key, or a value of the wrong kind, is logged with the
// table, the row and the key and reads as 0 or empty: the row keeps its place, because a
// row's place is its id (the index of its saved level and of its price).
//
// Column kinds:
//   int    a JSON integer within 32 bits (no fraction, no exponent)
//   float  a JSON number, or a string holding a number written with '.' as decimal point;
//          never read through the process locale
//   string a JSON string of at most kMaxTextBytes (a longer one is cut, with a warning)
class ContentTableReader {
 public:
  static constexpr std::size_t kMaxTextBytes = 1024;

  // `maxRows` bounds the rows kept (extra rows are logged and left out).
  ContentTableReader(std::string_view asset, std::string_view json,
                     std::size_t maxRows = std::numeric_limits<std::size_t>::max());

  std::size_t rowCount() const { return _rowCount; }
  // Cells logged as bad so far (the table as a whole counts as one when unreadable).
  int problemCount() const { return _problems; }

  int ReadInt(std::size_t row, std::string_view key);
  float ReadFloat(std::size_t row, std::string_view key);
  std::string ReadString(std::size_t row, std::string_view key);

  // Cell conversions, without logging: nullopt when the value does not fit the kind.
  static std::optional<int> IntFrom(const nlohmann::json& value);
  static std::optional<float> FloatFrom(const nlohmann::json& value);
  // A decimal number such as "1.5", " -2e3 " or "+7"; "1,5", "inf", "nan" and "" are refused.
  static std::optional<float> ParseFloat(std::string_view text);

 private:
  // The cell's value, or null after logging why there is none.
  const nlohmann::json* Cell(std::size_t row, std::string_view key);
  void Report(std::size_t row, std::string_view key, std::string_view expected,
              const nlohmann::json* found, std::string_view fallback);

  std::string _asset;
  nlohmann::json _rows;
  std::size_t _rowCount = 0;
  std::vector<bool> _rowIsObject;
  int _problems = 0;
};
