/*
 * Checks the text form of a progress record: ten fields parted by '|', the first being the header
 * "SAVE". The tests climb from single numbers, through Encode and Decode on tables of cases, to
 * random round trips and runs under other locales. Most tables start from the text of Sample(),
 * cut or patched with Fields and Join, and compare the result as text through Show. The random
 * tests instead work out the expected record with RoundedAsWritten, a separate integer version of
 * the writer's rounding. The global locale is the one state that outlives a test, so the locale
 * fixture puts it back.
 */
#include "services/progress_string_codec.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"

namespace {

// Non-finite floats have no digits to write; the tests below expect them as zeros, plus a warning
// when they come from a record.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Splits at each bar and keeps empty pieces, so n bars give n + 1 fields and an index here is the
// codec's field number. Empty text gives one empty field.
std::vector<std::string> Fields(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t at; (at = s.find('|', start)) != std::string::npos; start = at + 1) {
    out.push_back(s.substr(start, at - start));
  }
  // The tail after the last bar has no bar of its own, so the loop never pushes it.
  out.push_back(s.substr(start));
  return out;
}

// Undoes Fields: bars go only between entries, so splitting a text and joining it again gives the
// same bytes.
std::string Join(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += '|';
    out += fields[i];
  }
  return out;
}

// Builds the padded tail of a list with no comma at either end, so a caller adding entries in
// front supplies the comma itself.
std::string Repeat(const std::string& entry, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    if (i > 0) out += ',';
    out += entry;
  }
  return out;
}

// Uses to_chars because it ignores the locale and gives the shortest text that reads back to the
// same value: 101.0f becomes "101", 12.75f "12.75". It writes no terminator, hence the string is
// built from the end pointer. 32 bytes hold the longest float or int.
template <class T>
std::string Show(const std::optional<T>& v) {
  if (!v) return "_";
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, *v).ptr);
}

// An empty list gives "" while a list with one empty entry gives "_", which lets the cases tell a
// blank field from a bad entry.
template <class T>
std::string Show(const std::vector<std::optional<T>>& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ',';
    out += Show(list[i]);
  }
  return out;
}

// One field of a decoded record as text, "_" for an entry left empty.
std::string Show(const ProgressRecord& r, int field) {
  // The numbers are positions in the split text, so the header, 0, has no case and falls through
  // to "?".
  switch (field) {
    case 1:
      return Show(r.coinWalletEpisode1) + "+" + Show(r.coinWalletEpisode2);
    case 2:
      return Show(r.diamondTotal);
    case 3:
      return Show(r.ingredientLevels);
    case 4:
      return Show(r.drinkLevels);
    case 5:
      return Show(r.toolLevels);
    case 6:
      return Show(r.starCounts);
    case 7:
      return Show(r.savingsProgress);
    case 8:
      return Show(r.freeDiamondClaimCount);
    case 9:
      return Show(r.episodesBoughtCount);
  }
  return "?";
}

// Whole amounts of few digits, so rounding changes nothing. The level and star lists are shorter
// than their written lengths: after a round trip they come back padded with zeros, while
// savingsProgress keeps its two entries.
ProgressRecord Sample() {
  ProgressRecord r;
  r.coinWalletEpisode1 = 1500.0f;
  r.coinWalletEpisode2 = 20.0f;
  r.diamondTotal = 60.0f;
  r.ingredientLevels = {1, 2, 3};
  r.drinkLevels = {4};
  r.toolLevels = {5, 6};
  r.starCounts = {3, 2, 0};
  r.savingsProgress = {10.0f, 0.0f};
  r.freeDiamondClaimCount = 2;
  r.episodesBoughtCount = 1;
  return r;
}

// The width is a minimum count of digits. The sign is not counted, and longer numbers are not cut.
struct WholeCase {
  float value;
  int width;
  const char* written;
};

// The order is: round to a whole number, keep seven significant digits, then pad. 12345675 splits
// into 1234567 and a dropped 5, the half rounds up to 1234568, and the zero put back gives
// 12345680, padded to "0012345680". 123456789.0f is really stored as 123456792, which gives
// 123456800 the same way.
TEST(ProgressNumberForms, WholeFloatsRoundThenKeepSevenDigitsAndPad) {
  const WholeCase cases[] = {
      {100.6f, 10, "0000000101"},
      {100.4f, 10, "0000000100"},
      {0.5f, 10, "0000000001"},  // halves away from zero, not to even
      {2.5f, 10, "0000000003"},
      {-0.5f, 10, "-0000000001"},
      {-100.6f, 10, "-0000000101"},
      {-0.4f, 10, "0000000000"},  // rounds to zero: no sign
      {123456789.0f, 10, "0123456800"},
      {12345675.0f, 10, "0012345680"},  // the eighth digit a half: away from zero again
      {-12345675.0f, 10, "-0012345680"},
      {16777215.0f, 10, "0016777220"},
      {5.0f, 7, "0000005"},
      {1234567.0f, 7, "1234567"},
      {12345678.0f, 7, "12345680"},  // wider than the form: written in full
      {9876543210.0f, 10, "9876543000"},
      {std::numeric_limits<float>::max(), 10, "340282300000000000000000000000000000000"},
      {kNaN, 10, "0000000000"},
      {-kInf, 7, "0000000"},
  };
  for (const WholeCase& c : cases) {
    EXPECT_EQ(ProgressStringCodec::FormatWhole(c.value, c.width), c.written) << c.value;
  }
}

// Zeros go between sign and digits, and without a width nothing is padded. The smallest int is
// here because its magnitude, 2147483648, does not fit an int, so negating it as an int would
// overflow.
TEST(ProgressNumberForms, IntegersPadAfterTheSign) {
  EXPECT_EQ(ProgressStringCodec::FormatInt(5, 3), "005");
  EXPECT_EQ(ProgressStringCodec::FormatInt(-5, 3), "-005");
  EXPECT_EQ(ProgressStringCodec::FormatInt(1000, 3), "1000");
  EXPECT_EQ(ProgressStringCodec::FormatInt(0), "0");
  EXPECT_EQ(ProgressStringCodec::FormatInt(std::numeric_limits<int>::min()), "-2147483648");
}

// One text goes through three readers. An empty optional means the reader must refuse the text,
// which is different from reading it as zero.
struct EntryCase {
  const char* text;
  std::optional<float> asFloat;  // as a progress-string float
  std::optional<int> asInt;
  std::optional<float> asDiamondCopy;  // exponent allowed, the word "diamond"
};

// Blanks around an entry are dropped, but the rest must match in full: "1 2" and "12." are
// refused, not read up to the odd character. Range depends on the reader: 2147483648 is a valid
// float but one past the largest int. Only ReadDiamondCopy takes an exponent, and even there 1e39
// is refused as too large for a float.
TEST(ProgressNumberForms, EntriesReadOnlyInTheirPlainForms) {
  const std::optional<float> no;
  const EntryCase cases[] = {
      {"101", 101.0f, 101, 101.0f},
      {" 005 ", 5.0f, 5, 5.0f},
      {"\t7\r\n", 7.0f, 7, 7.0f},
      {"-5", -5.0f, -5, -5.0f},
      {"-12.5", -12.5f, std::nullopt, -12.5f},
      {"+5", no, std::nullopt, no},
      {"", no, std::nullopt, no},
      {" ", no, std::nullopt, no},
      {"-", no, std::nullopt, no},
      {"5a", no, std::nullopt, no},
      {"1 2", no, std::nullopt, no},
      {"12.", no, std::nullopt, no},
      {".5", no, std::nullopt, no},
      {"1,5", no, std::nullopt, no},
      {"0x10", no, std::nullopt, no},
      {"1e5", no, std::nullopt, 1e5f},
      {"1E+07", no, std::nullopt, 1e7f},
      {"2.5e-1", no, std::nullopt, 0.25f},
      {"1e", no, std::nullopt, no},
      {"inf", no, std::nullopt, no},
      {"nan", no, std::nullopt, no},
      {"2147483647", 2147483647.0f, 2147483647, 2147483647.0f},
      {"2147483648", 2147483648.0f, std::nullopt, 2147483648.0f},
      {"-2147483649", -2147483649.0f, std::nullopt, -2147483649.0f},
      {"340282300000000000000000000000000000000", 3.402823e38f, std::nullopt, 3.402823e38f},
      {"400000000000000000000000000000000000000", no, std::nullopt, no},  // past float range
      {"1e39", no, std::nullopt, no},
      {"diamond", no, std::nullopt, 0.0f},
      {" diamond\n", no, std::nullopt, 0.0f},
      {"Diamond", no, std::nullopt, no},
  };
  engine::LogCapture log;
  for (const EntryCase& c : cases) {
    EXPECT_EQ(ProgressStringCodec::ParseFloat(c.text), c.asFloat) << '"' << c.text << '"';
    EXPECT_EQ(ProgressStringCodec::ParseInt(c.text), c.asInt) << '"' << c.text << '"';
    EXPECT_EQ(ProgressStringCodec::ReadDiamondCopy(c.text), c.asDiamondCopy)
        << '"' << c.text << '"';
  }
}

// Coins and savings are ten digits wide, diamonds seven, levels three, stars one. Levels are
// filled up to 50 entries and stars to 1000, so {1, 1000, empty} becomes "001,1000," and 48 zeros:
// one for the empty entry and 47 for padding.
TEST(ProgressStringEncode, WritesAllTenFieldsInFixedWidths) {
  ProgressRecord r = Sample();
  r.coinWalletEpisode1 = 100.6f;
  r.ingredientLevels = {1, 1000, std::nullopt};
  r.starCounts = {3, -1};
  r.savingsProgress = {123456789.0f, -2.0f};
  r.freeDiamondClaimCount = 1234;  // plain digits, no group separator
  r.episodesBoughtCount = -1;
  const auto f = Fields(ProgressStringCodec::Encode(r));
  ASSERT_EQ(f.size(), 10u);
  EXPECT_EQ(f[0], "SAVE");
  EXPECT_EQ(f[1], "0000000101+0000000020");
  EXPECT_EQ(f[2], "0000060");
  EXPECT_EQ(f[3], "001,1000," + Repeat("000", 48));  // an empty entry is written as zero
  EXPECT_EQ(f[4], "004," + Repeat("000", 49));
  EXPECT_EQ(f[6], "3,-1," + Repeat("0", 998));
  // Savings have no fixed length: two entries in, two out.
  EXPECT_EQ(f[7], "0123456800,-0000000002");
  EXPECT_EQ(f[8], "1234");
  EXPECT_EQ(f[9], "-1");
}

// Lists past the fixed length lose their tail: 60 tools become 50, 1200 stars become 1000.
TEST(ProgressStringEncode, LongListsAreCutAndNonFiniteFloatsWarn) {
  ProgressRecord r = Sample();
  r.toolLevels.assign(60, 7);
  r.starCounts.assign(1200, 1);
  r.diamondTotal = kNaN;
  r.savingsProgress = {kInf, 1.0f, -kInf};
  // Must exist before Encode runs, since the warnings counted below are raised during that call.
  engine::LogCapture log;
  const auto f = Fields(ProgressStringCodec::Encode(r));
  EXPECT_EQ(f[5], Repeat("007", 50));
  EXPECT_EQ(f[6], Repeat("1", 1000));
  EXPECT_EQ(f[2], "0000000");
  EXPECT_EQ(f[7], "0000000000,0000000001,0000000000");
  // Warnings are counted per field, not per value: one for the diamonds and one for both
  // infinities in field 7.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains("2 non-finite value(s) in field 7"));
}

// The warning is matched as a part of the logged line. A text that is empty or not recognised must
// report a field count of 0, however many bars it holds.
struct FormCase {
  const char* name;
  std::string text;
  ProgressForm form;
  int fieldCount;
  const char* warning;  // expected in the log; empty: no warning at all
};

class ProgressStringForms : public ::testing::TestWithParam<FormCase> {};

// A refused text must log exactly one warning, so a text with several faults is reported for one
// of them only.
TEST_P(ProgressStringForms, AreToldApart) {
  engine::LogCapture log;
  const DecodedProgress d = ProgressStringCodec::Decode(GetParam().text);
  EXPECT_EQ(d.form, GetParam().form);
  EXPECT_EQ(d.fieldCount, GetParam().fieldCount);
  if (*GetParam().warning == '\0') {
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  } else {
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, GetParam().warning));
  }
}

std::string SampleText() { return ProgressStringCodec::Encode(Sample()); }

// Cuts whole fields with their bars, so the text ends without a trailing '|'. Keep n at ten or
// less: a larger n would make resize add empty fields.
std::string FirstFields(int n) {
  auto f = Fields(SampleText());
  f.resize(n);
  return Join(f);
}

// Six fields are the least accepted and ten the most counted: twelve still decode, with a warning.
// The header is compared exactly, and a wrong one is the reported reason even when fields are also
// too few, as with " ". 65536 bytes pass and 65537 do not; the blanks that fill the text up land
// in the last field, where they are trimmed. Case names become test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProgressStringForms,
    ::testing::Values(
        FormCase{"Empty", "", ProgressForm::Empty, 0, ""},
        FormCase{"Whole", SampleText(), ProgressForm::Progress, 10, ""},
        FormCase{"SixFields", FirstFields(6), ProgressForm::Progress, 6, ""},
        FormCase{"NineFields", FirstFields(9), ProgressForm::Progress, 9, ""},
        FormCase{"TwelveFields", SampleText() + "|later|more", ProgressForm::Progress, 10,
                 "12 fields"},
        FormCase{"FiveFields", FirstFields(5), ProgressForm::Unrecognised, 0, "fewer than 6"},
        FormCase{"HeaderOnly", "SAVE", ProgressForm::Unrecognised, 0, "fewer than 6"},
        FormCase{"LowerCaseHeader", "save" + SampleText().substr(4), ProgressForm::Unrecognised, 0,
                 "not \"SAVE\""},
        FormCase{"SpaceBeforeHeader", " " + SampleText(), ProgressForm::Unrecognised, 0,
                 "not \"SAVE\""},
        FormCase{"Foreign", "{\"coins\": 5}", ProgressForm::Unrecognised, 0, "not \"SAVE\""},
        FormCase{"WhiteSpaceOnly", " ", ProgressForm::Unrecognised, 0, "not \"SAVE\""},
        FormCase{"AtTheLimit", SampleText() + std::string(65536 - SampleText().size(), ' '),
                 ProgressForm::Progress, 10, ""},
        FormCase{"OverTheLimit", SampleText() + std::string(65537 - SampleText().size(), ' '),
                 ProgressForm::Unrecognised, 0, "65537 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

// A field that was not sent must stay empty, not turn into 0, so that a reader can tell "absent"
// from "none". Six fields are numbers 0 to 5, hence field 6 is the first one missing.
TEST(ProgressStringDecode, MissingFieldsAreSkippedNotZeroed) {
  const DecodedProgress six = ProgressStringCodec::Decode(FirstFields(6));
  EXPECT_FALSE(six.HasField(6));
  EXPECT_TRUE(six.record.starCounts.empty());
  EXPECT_TRUE(six.record.savingsProgress.empty());
  EXPECT_FALSE(six.record.freeDiamondClaimCount.has_value());
  const DecodedProgress nine = ProgressStringCodec::Decode(FirstFields(9));
  EXPECT_TRUE(nine.HasField(8));
  EXPECT_FALSE(nine.HasField(9));
  EXPECT_EQ(nine.record.freeDiamondClaimCount, 2);
  EXPECT_FALSE(nine.record.episodesBoughtCount.has_value());
  // Surplus fields are ignored: field 9 still reads 1 from the sample, not the 9 appended after
  // it.
  const DecodedProgress twelve = ProgressStringCodec::Decode(SampleText() + "|9|9");
  EXPECT_EQ(twelve.record.episodesBoughtCount, 1);
  // Five fields are too few for the text to be recognised, so even field 1, which is there in the
  // text, does not count as present.
  EXPECT_FALSE(ProgressStringCodec::Decode("SAVE|x|x|x|x").HasField(1));
}

// An empty "logged" demands that no warning appears at all. A text starting with "none" is looked
// up among the info lines, and no warning may appear then either.
struct EntryFieldCase {
  const char* name;
  int field;
  const char* text;    // put in place of the sample's field
  const char* read;    // the decoded field, "_" for an entry that keeps the local value
  const char* logged;  // one warning with this, or an info line when it starts "none"
};

class ProgressStringEntries : public ::testing::TestWithParam<EntryFieldCase> {};

// Swaps one field of a good text, decodes it, and checks the value, the log and the other fields
// in turn.
TEST_P(ProgressStringEntries, BadEntriesKeepTheLocalValueWithOneWarningPerField) {
  const auto& c = GetParam();
  auto fields = Fields(SampleText());
  fields[c.field] = c.text;
  engine::LogCapture log;
  const DecodedProgress d = ProgressStringCodec::Decode(Join(fields));
  // Stops here on failure, as the fields of an unrecognised text say nothing about single entries.
  ASSERT_EQ(d.form, ProgressForm::Progress);
  EXPECT_EQ(Show(d.record, c.field), c.read);
  const std::string logged = c.logged;
  if (logged.empty()) {
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  } else if (logged.starts_with("none")) {
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, logged));
  } else {
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, logged)) << log.lines().front().text;
  }
  // Every other field reads as written.
  const DecodedProgress clean = ProgressStringCodec::Decode(SampleText());
  // Starts at 1 because the header has no value. A fault in one field must not shift or blank its
  // neighbours.
  for (int f = 1; f < 10; ++f) {
    if (f == c.field) continue;
    EXPECT_EQ(Show(d.record, f), Show(clean.record, f)) << "field " << f;
  }
}

// Bad entries keep their place: in "001,x,-,+4,003" the last level stays fifth, giving "1,_,_,_,3"
// and one warning for three entries. A blank list field is an empty list, but a blank between
// commas or a blank single number is a bad entry. Coins split at the first plus, so "12+3+4"
// leaves "3+4", which is no number; with no plus the second amount is 0 and only an info line is
// logged. Claims are read up to the first comma and the rest is ignored.
INSTANTIATE_TEST_SUITE_P(
    Fields, ProgressStringEntries,
    ::testing::Values(
        EntryFieldCase{"SpacesAroundEntries", 3, " 007 ,\t008", "7,8", ""},
        EntryFieldCase{"BadLevels", 3, "001,x,-,+4,003", "1,_,_,_,3", "3 bad entries in field 3"},
        EntryFieldCase{"LevelPastIntRange", 4, "99999999999,002", "_,2", "1 bad entry in field 4"},
        EntryFieldCase{"FractionalLevel", 5, "1.5", "_", "1 bad entry in field 5"},
        EntryFieldCase{"EmptyLevelField", 3, "", "", ""},
        EntryFieldCase{"EmptyLevelEntry", 3, "001,,003", "1,_,3", "1 bad entry in field 3"},
        EntryFieldCase{"NegativeStars", 6, "3,-1,0", "3,-1,0", ""},
        EntryFieldCase{"BadStars", 6, "3,3.0,a", "3,_,_", "2 bad entries in field 6"},
        EntryFieldCase{"CoinsWithoutPlus", 1, "0000000101", "101+0", "none  + 0000000101"},
        EntryFieldCase{"CoinsBadSecondPart", 1, "0000000012+abc", "12+_", "1 bad entry in field 1"},
        EntryFieldCase{"CoinsTwoPluses", 1, "12+3+4", "12+_", "1 bad entry in field 1"},
        EntryFieldCase{"CoinsNegative", 1, "-0000000005+ 7 ", "-5+7", ""},
        EntryFieldCase{"DiamondsWithExponent", 2, "1e5", "_", "1 bad entry in field 2"},
        EntryFieldCase{"DiamondsInfinite", 2, "inf", "_", "1 bad entry in field 2"},
        EntryFieldCase{"DiamondsFraction", 2, "12.75", "12.75", ""},
        EntryFieldCase{"SavingsNotFinite", 7, "1.5,nan,-inf", "1.5,_,_",
                       "2 bad entries in field 7"},
        EntryFieldCase{"SavingsPastFloatRange", 7, "9999999999999999999999999999999999999999", "_",
                       "1 bad entry in field 7"},
        EntryFieldCase{"ClaimsBeforeTheComma", 8, " 3 ,9,x", "3", ""},
        EntryFieldCase{"ClaimsGrouped", 8, "1.234", "_", "1 bad entry in field 8"},
        EntryFieldCase{"EpisodesBad", 9, "", "_", "1 bad entry in field 9"},
        EntryFieldCase{"EpisodesHuge", 9, "2147483648", "_", "1 bad entry in field 9"}),
    [](const auto& info) { return std::string(info.param.name); });

// The writer's rounding, worked out on 64-bit integers.
float RoundedAsWritten(float v) {
  // Must come first: llround has no defined result for NaN or infinity. Finite input has to fit 64
  // bits too, which AnyAmount ensures by staying within 1e15.
  if (!std::isfinite(v)) return 0.0f;
  const std::int64_t n = std::llround(static_cast<double>(v));
  // Working on the magnitude makes halves go away from zero for both signs.
  std::int64_t a = n < 0 ? -n : n;
  // Ends as the smallest power of ten that leaves at most seven digits. For 12345675 it is 10,
  // kept is 1234567 and the remainder 5; 5 * 2 >= 10 raises kept to 1234568, so the result is
  // 12345680.
  std::int64_t scale = 1;
  while (a / scale >= 10'000'000) scale *= 10;
  std::int64_t kept = a / scale;
  // With a scale of 1 the remainder is 0 and nothing is raised. If kept grows to 10000000,
  // multiplying by the scale still gives the right number.
  if ((a % scale) * 2 >= scale) ++kept;
  a = kept * scale;
  // Whole numbers up to about 9e15 are exact in a double, so the value is rounded only once, on
  // the way to float.
  return static_cast<float>(static_cast<double>(n < 0 ? -a : a));
}

// GoogleTest builds a new fixture object for each test, so with the fixed seed every test starts
// from the same random sequence and a failure can be repeated.
class ProgressStringProperties : public ::testing::Test {
 protected:
  std::mt19937_64 random{20240611};

  // Mixes four kinds of amount: small ones of either sign, ones of about seven digits, large ones
  // that lose digits, and exact halves from 0.5 to 40.5, which test the rounding direction.
  float AnyAmount() {
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
      case 0:
        return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(random);
      case 1:
        return std::uniform_real_distribution<float>(0.0f, 1e7f)(random);
      case 2:
        return std::uniform_real_distribution<float>(-1e15f, 1e15f)(random);
      default:
        return static_cast<float>(std::uniform_int_distribution<int>(0, 40)(random)) + 0.5f;
    }
  }
  int AnyInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  // Fills every entry. An empty one would be written as 0 and read back as 0, so it could not
  // compare equal after a round trip.
  std::vector<std::optional<int>> Ints(int maxSize, int lo, int hi) {
    std::vector<std::optional<int>> out(AnyInt(0, maxSize));
    for (auto& v : out) v = AnyInt(lo, hi);
    return out;
  }

  // List sizes stay within the written lengths of 50 and 1000, so Encode only pads and never cuts.
  // The amounts are finite, so no warning is due.
  ProgressRecord AnyProgress() {
    ProgressRecord r;
    r.coinWalletEpisode1 = AnyAmount();
    r.coinWalletEpisode2 = AnyAmount();
    r.diamondTotal = AnyAmount();
    r.ingredientLevels = Ints(50, -3, 1500);
    r.drinkLevels = Ints(50, -3, 1500);
    r.toolLevels = Ints(50, -3, 1500);
    r.starCounts = Ints(200, -2, 9);
    r.savingsProgress.resize(AnyInt(0, 30));
    for (auto& v : r.savingsProgress) v = AnyAmount();
    r.freeDiamondClaimCount = AnyInt(-5, 5000);
    r.episodesBoughtCount = AnyInt(-5, 5000);
    return r;
  }

  // What a peer reads back: floats as written, lists at the written lengths.
  static ProgressRecord AsWritten(ProgressRecord r) {
    // Each item points to an optional, hence the double star. The amounts must be set, as they are
    // read unchecked.
    for (auto* v : {&r.coinWalletEpisode1, &r.coinWalletEpisode2, &r.diamondTotal}) {
      *v = RoundedAsWritten(**v);
    }
    // Padding reads back as real zeros, not as empty entries, so the expected lists are filled
    // with 0.
    for (auto* list : {&r.ingredientLevels, &r.drinkLevels, &r.toolLevels}) list->resize(50, 0);
    r.starCounts.resize(1000, 0);
    for (auto& v : r.savingsProgress) v = RoundedAsWritten(*v);
    return r;
  }
};

// Checks both directions: the text decodes to the rounded record, and that record encodes to the
// same bytes, so repeated saving and loading does not drift.
TEST_F(ProgressStringProperties, DecodingAnEncodingGivesTheRoundedProgressAndBack) {
  engine::LogCapture log;
  for (int i = 0; i < 300; ++i) {
    const ProgressRecord progress = AnyProgress();
    const std::string text = ProgressStringCodec::Encode(progress);
    const DecodedProgress read = ProgressStringCodec::Decode(text);
    ASSERT_EQ(read.form, ProgressForm::Progress);
    ASSERT_EQ(read.fieldCount, 10);
    // The star field alone takes about 2000 characters, so a failure shows only the start of the
    // text.
    ASSERT_EQ(read.record, AsWritten(progress)) << text.substr(0, 80);
    ASSERT_EQ(ProgressStringCodec::Encode(read.record), text);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

// Takes the parameter through WithParamInterface because the base is already a Test; TestWithParam
// would bring in a second Test base.
class ProgressStringLocales : public ProgressStringProperties,
                              public ::testing::WithParamInterface<const char*> {
 protected:
  // The locale belongs to the whole process. TearDown also runs after a skip or a failed ASSERT,
  // so later tests get the classic locale back.
  void TearDown() override { std::locale::global(std::locale::classic()); }
};

// The reference texts are made before the locale is switched; made afterwards, they would carry
// the same locale effects they are meant to reveal.
TEST_P(ProgressStringLocales, SameBytesWhateverTheGlobalLocale) {
  std::vector<ProgressRecord> progress;
  std::vector<std::string> inC;
  for (int i = 0; i < 40; ++i) {
    progress.push_back(AnyProgress());
    progress.back().savingsProgress.push_back(1234567.0f);  // a group separator's chance
    inC.push_back(ProgressStringCodec::Encode(progress.back()));
  }
  try {
    // The constructor throws runtime_error for a locale the system lacks, which skips the test
    // instead of failing it.
    std::locale::global(std::locale(GetParam()));  // also the C library's locale
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "locale " << GetParam()
                 << " is not installed on this machine (scripts/install-deps makes it)";
  }
  // Calling setlocale with a null pointer only asks for the current name. If the C library were
  // still on "C", the comparisons below would pass without testing anything.
  ASSERT_NE(std::setlocale(LC_NUMERIC, nullptr), std::string("C"));
  for (std::size_t i = 0; i < progress.size(); ++i) {
    EXPECT_EQ(ProgressStringCodec::Encode(progress[i]), inC[i]);
    EXPECT_EQ(ProgressStringCodec::Decode(inC[i]).record, AsWritten(progress[i]));
  }
  // German writes a decimal comma, so a reader that followed the locale would refuse "12.5" or
  // stop at the point, and would accept "2,5".
  EXPECT_EQ(ProgressStringCodec::ParseFloat("12.5"), 12.5f);
  EXPECT_EQ(ProgressStringCodec::ReadDiamondCopy("2,5"), std::nullopt);
}

// Test names may not hold '.' or '-', so only the first five characters are used, such as "de_DE".
INSTANTIATE_TEST_SUITE_P(Cultures, ProgressStringLocales,
                         ::testing::Values("de_DE.UTF-8", "ar_SA.UTF-8"),
                         [](const auto& info) { return std::string(info.param).substr(0, 5); });

}  // namespace
