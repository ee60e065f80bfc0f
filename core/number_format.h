#pragma once

#include <cstddef>
#include <string>

// The game's one amount format, "N0" (and "#,##0", which reads the same): a whole number,
// halves rounded away from zero, digits grouped by three with ",". Any double gives a
// readable text: a huge value shows all its digits, infinity "∞" or "-∞", not-a-number
// "NaN", and a value that rounds to zero never shows as "-0".
class NumberFormat {
 public:
  // The longest text N0 can give (a sign, 309 digits and their separators), without the
  // terminating zero.
  static constexpr std::size_t kMaxN0Length = 1 + 309 + 102;

  static std::string N0(double value);
  // Writes into out without touching the heap (labels refreshed in play) and returns the
  // length written; the text is cut to size - 1 bytes and always terminated.
  static std::size_t N0(double value, char* out, std::size_t size);
};
