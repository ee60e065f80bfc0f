#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "services/progress_record.h"

// What a cloud copy turned out to be.
enum class ProgressForm {
  Empty,         // no text: a saved game never written
  Unrecognised,  // text, but not a progress string this game can read
  Progress,      // a progress string; its fields are in the record
};

struct DecodedProgress {
  ProgressForm form = ProgressForm::Empty;
  int fieldCount = 0;  // fields read, at most ten (fields 0 to 5 are always there)
  ProgressRecord record;

  // Field 6 to 9 of an older writer may be missing; their parts are skipped.
  bool HasField(int field) const { return form == ProgressForm::Progress && field < fieldCount; }
};

// The progress string of the cloud copy, read and written without the locale: a peer on
// another device reads these bytes, so the forms are fixed here, not by the culture.
//
// "SAVE|<coins 1>+<coins 2>|<diamonds>|<50 ingredient levels>|<50 drink levels>|
//  <50 tool levels>|<1000 star counts>|<savings progress>|<free-diamond claims>|<episodes bought>"
//
// Lists are joined by ","; whole-number floats are zero-padded to ten digits (diamonds
// seven), levels to three, star counts and the two counts are plain digits.
class ProgressStringCodec {
 public:
  static constexpr std::size_t kMaxBytes = 64 * 1024;
  static constexpr int kFieldCount = 10;
  static constexpr int kMinFieldCount = 6;
  static constexpr int kLevelEntries = 50;
  static constexpr int kStarEntries = 1000;
  static constexpr int kCoinWidth = 10;
  static constexpr int kDiamondWidth = 7;
  static constexpr int kSavingsWidth = 10;
  static constexpr int kLevelWidth = 3;

  // Always all ten fields. Level lists are cut or padded to 50 entries, the star list to
  // 1000; the savings list is written as it is.
  static std::string Encode(const ProgressRecord& record);
  // The same into `out`, within the room it has (a save every stage end).
  static void EncodeInto(const ProgressRecord& record, std::string& out);
  // The room EncodeInto gives `out` for a record of `savingsEntries` savings goals.
  static constexpr std::size_t RoomFor(std::size_t savingsEntries) {
    return 4 * kLevelEntries * 3 + 2 * kStarEntries + 12 * savingsEntries + 64;
  }

  // Over 64 KiB, a first field other than "SAVE", or fewer than six fields: unrecognised.
  // More than ten fields (a newer writer): the first ten, with a warning. An entry that
  // doesn't read is left empty, with one warning per field giving the count. Lists keep
  // every entry read, also past the local tables' rows (the merge reads only its rows).
  static DecodedProgress Decode(std::string_view text);

  // The older copy holding only the diamond total, written in a float's general form:
  // the word "diamond" reads as 0; otherwise the same reading as a progress float with an
  // exponent allowed. Empty when it doesn't read.
  static std::optional<float> ReadDiamondCopy(std::string_view text);

  // The number forms. A float is rounded to a whole number and then, past seven digits,
  // to seven significant digits (halves away from zero both times), and zero-padded to
  // `width` digits after a "-" for negatives; a wider number is written in full. A
  // non-finite value is written as 0 (the caller warns).
  static std::string FormatWhole(float value, int width);
  static std::string FormatInt(int value, int width = 1);
  static void AppendWhole(std::string& out, float value, int width);
  static void AppendInt(std::string& out, int value, int width = 1);
  // Locale-free reading of one entry, white space around it allowed: an optional "-" and
  // digits within int range; a float also an optional "." fraction, finite and within
  // float range (and with `exponent`, an exponent).
  static std::optional<int> ParseInt(std::string_view entry);
  static std::optional<float> ParseFloat(std::string_view entry, bool exponent = false);
};
