/*
 * Turns a ProgressRecord into the pipe-separated progress text and back. Encoding appends field
 * after field to one string through Writer, which also counts the non-finite floats of the field
 * in hand. Decoding rejects foreign text as a whole first, then splits it into views and parses
 * each entry by itself, so one bad entry costs only that entry. Every number goes through
 * to_chars, from_chars or plain digit code, none of which look at the locale. The field numbers
 * passed to the warnings have to follow the order in which the fields are written.
 */
#include "services/progress_string_codec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/log.h"

namespace {

constexpr std::string_view kHeader = "SAVE";
constexpr std::string_view kSpace = " \t\n\v\f\r";
// Digits kept of a float: what single precision holds.
constexpr std::size_t kSignificantDigits = 7;

// The bound repeats the size of the table, so a new field needs both a name here and a larger
// bound.
const char* FieldName(int field) {
  static constexpr const char* kNames[] = {
      "header",      "coin wallets", "diamond total",    "ingredient levels",   "drink levels",
      "tool levels", "star counts",  "savings progress", "free-diamond claims", "episodes bought"};
  return field >= 0 && field < 10 ? kNames[field] : "field";
}

// The result is a view into the caller's text; text of nothing but white space gives an empty
// view.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(kSpace);
  return s.substr(first, last - first + 1);
}

// Cloud text goes into the log only short and printable.
std::string Excerpt(std::string_view s) {
  constexpr std::size_t kMax = 24;
  std::string out;
  for (std::size_t i = 0; i < s.size() && i < kMax; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
  }
  if (s.size() > kMax) out += "...";
  return out;
}

// N separators give N + 1 parts, empty ones included: "a,,b" gives "a", "" and "b". Empty input
// still gives one empty part, so the first element can be read without a check. The parts are
// views and last only as long as the text behind `s`.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto at = s.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// Appends "-" for negatives, then the digits zero-padded to `width`.
void AppendPadded(std::string& out, bool negative, const char* digits, const char* end, int width) {
  if (negative) out += '-';
  const auto n = static_cast<int>(end - digits);
  // The width counts digits only, so a sign makes the text longer: -42 at width 3 becomes "-042".
  if (n < width) out.append(static_cast<std::size_t>(width - n), '0');
  out.append(digits, end);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits; false when there is none.
bool Digits(std::string_view s, std::size_t& at) {
  const std::size_t start = at;
  while (at < s.size() && IsDigit(s[at])) ++at;
  return at > start;
}

// -?digits(.digits)?, and with `exponent` ([eE][-+]?digits)?; checked before from_chars,
// which would also take "inf", "nan" and hex forms.
bool IsPlainNumber(std::string_view s, bool exponent) {
  std::size_t at = 0;
  if (at < s.size() && s[at] == '-') ++at;
  // A digit is needed on both sides of the point: "-0.5" passes, ".5" and "5." do not.
  if (!Digits(s, at)) return false;
  if (at < s.size() && s[at] == '.') {
    ++at;
    if (!Digits(s, at)) return false;
  }
  if (exponent && at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
    ++at;
    if (at < s.size() && (s[at] == '-' || s[at] == '+')) ++at;
    if (!Digits(s, at)) return false;
  }
  // Stopping early means some other character follows, as in "12x", and the whole entry is
  // refused.
  return at == s.size();
}

void WarnBad(int field, int bad) {
  if (bad == 0) return;
  engine::Log::Warning("Cloud progress: " + std::to_string(bad) + " bad " +
                       (bad == 1 ? "entry" : "entries") + " in field " + std::to_string(field) +
                       " (" + FieldName(field) + "); the local values stay");
}

// Parses a comma-separated field with `parse`; `index` is only used to name the field in the
// warning.
template <class T, class Parse>
std::vector<std::optional<T>> ReadList(std::string_view field, int index, Parse parse) {
  std::vector<std::optional<T>> out;
  if (field.empty()) return out;  // no entries: every row keeps its local value
  int bad = 0;
  for (std::string_view entry : Split(field, ',')) {
    // A failed entry is stored as empty, not dropped, because position is what ties an entry to
    // its row: "1,x,3" becomes 1, empty, 3.
    out.push_back(parse(entry));
    if (!out.back()) ++bad;
  }
  WarnBad(index, bad);
  return out;
}

// ReadList calls its parser with one argument, and a pointer to ParseFloat would lose the default
// for `exponent`; this wrapper supplies it.
std::optional<float> ReadFloat(std::string_view entry) {
  return ProgressStringCodec::ParseFloat(entry);
}

// Reads only what stands before the first comma, so "12,7" gives 12. Without a comma, find returns
// npos and substr takes the whole field.
std::optional<int> ReadCount(std::string_view field, int index) {
  auto value = ProgressStringCodec::ParseInt(field.substr(0, field.find(',')));
  WarnBad(index, value ? 0 : 1);
  return value;
}

// Appends to a string it does not own. `nonFinite` gathers over one field, so EndFloatField has to
// follow the last Whole of each float field, or the count would be reported under a later field's
// number.
struct Writer {
  std::string& out;
  int nonFinite = 0;

  void Whole(const std::optional<float>& v, int width) {
    // Counted here because AppendWhole turns such a value into 0 without a word. An empty entry is
    // also written as 0 but is not counted.
    if (v && !std::isfinite(*v)) ++nonFinite;
    ProgressStringCodec::AppendWhole(out, v.value_or(0.0f), width);
  }
  void EndFloatField(int field) {
    if (nonFinite > 0) {
      engine::Log::Warning("Cloud progress: " + std::to_string(nonFinite) +
                           " non-finite value(s) in field " + std::to_string(field) + " (" +
                           FieldName(field) + ") written as 0");
    }
    nonFinite = 0;
  }
  void Levels(const std::vector<std::optional<int>>& levels) {
    for (int i = 0; i < ProgressStringCodec::kLevelEntries; ++i) {
      if (i > 0) out += ',';
      // A row past the end of the list and an empty entry both become 0; entries from the fiftieth
      // index on are never reached.
      const int level = i < static_cast<int>(levels.size()) ? levels[i].value_or(0) : 0;
      ProgressStringCodec::AppendInt(out, level, ProgressStringCodec::kLevelWidth);
    }
  }
};

}  // namespace

void ProgressStringCodec::AppendWhole(std::string& out, float value, int width) {
  // to_chars would otherwise write "inf" or "nan", which ParseFloat refuses.
  if (!std::isfinite(value)) value = 0.0f;
  const double whole = std::round(static_cast<double>(value));  // halves away from zero
  char digits[64];                                              // the largest float has 39 digits
  // Fixed form with precision 0 gives bare digits without a point or exponent. The sign is taken
  // off here and put back by AppendPadded, so the digit positions below start at the first digit.
  char* end =
      std::to_chars(digits, digits + sizeof digits, std::fabs(whole), std::chars_format::fixed, 0)
          .ptr;
  if (end - digits > static_cast<std::ptrdiff_t>(kSignificantDigits)) {
    // The eighth digit decides the rounding and must be read before the fill overwrites it. For
    // 12345678 it is '8', so the seventh digit goes up and the result is 12345680, padded to
    // "0012345680" at width 10.
    const bool up = digits[kSignificantDigits] >= '5';
    std::fill(digits + kSignificantDigits, end, '0');
    if (up) {
      // Trailing nines turn to '0' and pass the carry left: 12999996 keeps 1299999, rounds up and
      // ends as 13000000.
      int i = static_cast<int>(kSignificantDigits) - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {  // 9999999|5... carries into a new digit
        // All digits are '0' by now, so shifting them by one and setting a leading '1' gives the
        // next power of ten. The buffer has room for the extra digit.
        std::memmove(digits + 1, digits, static_cast<std::size_t>(end - digits));
        digits[0] = '1';
        ++end;
      }
    }
  }
  // The sign comes from the rounded value: -0.4 rounds to negative zero, which is not below 0, so
  // no "-" is written.
  AppendPadded(out, whole < 0, digits, end, width);
}

void ProgressStringCodec::AppendInt(std::string& out, int value, int width) {
  // Star counts and levels are nearly all one digit: a thousand of them in every save.
  if (value >= 0 && value <= 9) {
    if (width > 1) out.append(static_cast<std::size_t>(width - 1), '0');
    out += static_cast<char>('0' + value);
    return;
  }
  // Widened before the negation, because the lowest int has no positive counterpart in int.
  const std::int64_t wide = value;
  const auto magnitude = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  AppendPadded(out, value < 0, digits, end, width);
}

std::string ProgressStringCodec::FormatWhole(float value, int width) {
  std::string out;
  AppendWhole(out, value, width);
  return out;
}

std::string ProgressStringCodec::FormatInt(int value, int width) {
  std::string out;
  AppendInt(out, value, width);
  return out;
}

std::optional<int> ProgressStringCodec::ParseInt(std::string_view entry) {
  entry = Trim(entry);
  if (entry.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
  // A number outside int range sets `error`; trailing text such as the "x" of "12x" leaves `end`
  // short. Either way the entry is empty, never a partial value.
  if (error != std::errc() || end != entry.data() + entry.size()) return std::nullopt;
  return value;
}

std::optional<float> ProgressStringCodec::ParseFloat(std::string_view entry, bool exponent) {
  entry = Trim(entry);
  if (!IsPlainNumber(entry, exponent)) return std::nullopt;
  float value = 0.0f;
  const auto [end, error] =
      std::from_chars(entry.data(), entry.data() + entry.size(), value,
                      exponent ? std::chars_format::general : std::chars_format::fixed);
  // The right shape is not enough: with an exponent allowed, "1e99" passes IsPlainNumber but does
  // not fit a float.
  if (error != std::errc() || end != entry.data() + entry.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string ProgressStringCodec::Encode(const ProgressRecord& r) {
  std::string out;
  EncodeInto(r, out);
  return out;
}

void ProgressStringCodec::EncodeInto(const ProgressRecord& r, std::string& out) {
  out.clear();
  Writer w{out};
  // An estimate that avoids regrowth, not a limit: two savings goals give 600 + 2000 + 24 + 64 =
  // 2688 bytes, and longer numbers still make the string grow.
  w.out.reserve(RoomFor(r.savingsProgress.size()));
  w.out += kHeader;
  w.out += '|';
  w.Whole(r.coinWalletEpisode1, kCoinWidth);
  w.out += '+';
  w.Whole(r.coinWalletEpisode2, kCoinWidth);
  // Both wallets belong to field 1, so they share one count and one warning.
  w.EndFloatField(1);
  w.out += '|';
  w.Whole(r.diamondTotal, kDiamondWidth);
  w.EndFloatField(2);
  w.out += '|';
  w.Levels(r.ingredientLevels);
  w.out += '|';
  w.Levels(r.drinkLevels);
  w.out += '|';
  w.Levels(r.toolLevels);
  w.out += '|';
  for (int i = 0; i < kStarEntries; ++i) {
    if (i > 0) w.out += ',';
    const int stars = i < static_cast<int>(r.starCounts.size()) ? r.starCounts[i].value_or(0) : 0;
    AppendInt(w.out, stars);
  }
  w.out += '|';
  // With no savings goals the field stays empty between its bars, and ReadList reads that back as
  // an empty list, not as one bad entry.
  for (std::size_t i = 0; i < r.savingsProgress.size(); ++i) {
    if (i > 0) w.out += ',';
    w.Whole(r.savingsProgress[i], kSavingsWidth);
  }
  w.EndFloatField(7);
  w.out += '|';
  AppendInt(w.out, r.freeDiamondClaimCount.value_or(0));
  w.out += '|';
  AppendInt(w.out, r.episodesBoughtCount.value_or(0));
}

DecodedProgress ProgressStringCodec::Decode(std::string_view text) {
  DecodedProgress out;
  if (text.empty()) return out;
  // Set ahead of the checks so that each early return below already carries it; only text that
  // passes them all becomes Progress.
  out.form = ProgressForm::Unrecognised;
  // Tested before Split, so oversized text is never cut into parts.
  if (text.size() > kMaxBytes) {
    engine::Log::Warning("Cloud progress not recognised: " + std::to_string(text.size()) +
                         " bytes, more than a progress string holds");
    return out;
  }
  std::vector<std::string_view> fields = Split(text, '|');
  // The match is exact, without trimming: a space before "SAVE" is enough to refuse the text.
  if (fields[0] != kHeader) {
    engine::Log::Warning("Cloud progress not recognised: it starts \"" + Excerpt(fields[0]) +
                         "\", not \"SAVE\"");
    return out;
  }
  if (fields.size() < static_cast<std::size_t>(kMinFieldCount)) {
    engine::Log::Warning("Cloud progress not recognised: " + std::to_string(fields.size()) +
                         " fields, fewer than " + std::to_string(kMinFieldCount));
    return out;
  }
  if (fields.size() > static_cast<std::size_t>(kFieldCount)) {
    engine::Log::Warning("Cloud progress has " + std::to_string(fields.size()) +
                         " fields (a newer version?): the first ten are read");
    fields.resize(kFieldCount);
  }
  out.form = ProgressForm::Progress;
  out.fieldCount = static_cast<int>(fields.size());
  ProgressRecord& r = out.record;

  const std::string_view coins = fields[1];
  // Split at the first "+": "100+250" gives 100 and 250, while a second "+" stays in the right
  // part and makes that part unreadable.
  if (const auto plus = coins.find('+'); plus != std::string_view::npos) {
    r.coinWalletEpisode1 = ParseFloat(coins.substr(0, plus));
    r.coinWalletEpisode2 = ParseFloat(coins.substr(plus + 1));
    WarnBad(1, !r.coinWalletEpisode1 + !r.coinWalletEpisode2);
  } else {
    engine::Log::Info("none  + " + Excerpt(coins));
    r.coinWalletEpisode1 = ParseFloat(coins);
    // A zero, not an empty entry, so for the merge this counts as a value that was read.
    r.coinWalletEpisode2 = 0.0f;
    WarnBad(1, !r.coinWalletEpisode1);
  }
  r.diamondTotal = ParseFloat(fields[2]);
  WarnBad(2, !r.diamondTotal);
  r.ingredientLevels = ReadList<int>(fields[3], 3, ParseInt);
  r.drinkLevels = ReadList<int>(fields[4], 4, ParseInt);
  r.toolLevels = ReadList<int>(fields[5], 5, ParseInt);
  // These checks keep the index inside `fields` for shorter texts. With eight fields, stars and
  // savings are read and both counts stay empty, without a warning.
  if (out.fieldCount > 6) r.starCounts = ReadList<int>(fields[6], 6, ParseInt);
  if (out.fieldCount > 7) r.savingsProgress = ReadList<float>(fields[7], 7, ReadFloat);
  if (out.fieldCount > 8) r.freeDiamondClaimCount = ReadCount(fields[8], 8);
  if (out.fieldCount > 9) r.episodesBoughtCount = ReadCount(fields[9], 9);
  return out;
}

std::optional<float> ProgressStringCodec::ReadDiamondCopy(std::string_view text) {
  if (Trim(text) == "diamond") return 0.0f;
  // The exponent is needed for general-form text such as "1.5E+07", which reads as 15000000.
  auto value = ParseFloat(text, /*exponent=*/true);
  if (!value) {
    engine::Log::Warning("Cloud diamond copy \"" + Excerpt(text) +
                         "\" is not a number; the local total stays");
  }
  return value;
}
