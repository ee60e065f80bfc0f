#include "core/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace {

// Copies text into out (cut to size - 1) and terminates it.
std::size_t Put(const char* text, std::size_t length, char* out, std::size_t size) {
  if (size == 0) return 0;
  if (length > size - 1) length = size - 1;
  std::memcpy(out, text, length);
  out[length] = '\0';
  return length;
}

}  // namespace

std::size_t NumberFormat::N0(double value, char* out, std::size_t size) {
  if (std::isnan(value)) return Put("NaN", 3, out, size);
  if (std::isinf(value)) {
    return value > 0 ? Put("\xE2\x88\x9E", 3, out, size) : Put("-\xE2\x88\x9E", 4, out, size);
  }
  const double whole = std::round(value);  // halves away from zero
  if (whole == 0.0) return Put("0", 1, out, size);

  char text[kMaxN0Length + 1];
  std::size_t n = 0;
  if (whole < 0) text[n++] = '-';
  const double magnitude = std::fabs(whole);
  if (magnitude < 9007199254740992.0) {
    // Below 2^53 a whole number's shortest digits are all of its own: counted and coins
    // shown every frame of a count-up are written straight from the integer.
    auto left = static_cast<std::uint64_t>(magnitude);
    char backwards[20];
    std::size_t count = 0;
    for (; left != 0; left /= 10) backwards[count++] = static_cast<char>('0' + left % 10);
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0 && (count - i) % 3 == 0) text[n++] = ',';
      text[n++] = backwards[count - 1 - i];
    }
    return Put(text, n, out, size);
  }

  // The shortest digits that read back as this double, and where the point goes: a whole
  // number past 2^53 shows the digits it was written with, then zeros.
  char sci[32];
  const auto [end, ec] =
      std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific);
  if (ec != std::errc()) return Put("0", 1, out, size);
  char digits[24];
  std::size_t count = 0;
  const char* p = sci;
  for (; p < end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9' && count < sizeof digits) digits[count++] = *p;
  }
  int exponent = 0;
  if (p < end) std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  const std::size_t length = static_cast<std::size_t>(exponent) + 1;  // digits before the point

  for (std::size_t i = 0; i < length; ++i) {
    if (i > 0 && (length - i) % 3 == 0) text[n++] = ',';
    text[n++] = i < count ? digits[i] : '0';
  }
  return Put(text, n, out, size);
}

std::string NumberFormat::N0(double value) {
  char text[kMaxN0Length + 1];
  const std::size_t n = N0(value, text, sizeof text);
  return std::string(text, n);
}
