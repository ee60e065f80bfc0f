/*
 * Maps the stage progress counter to a difficulty and a difficulty to its ranges, and converts the
 * rule enums and the unlock list to and from text. The tables are indexed by enum value, so both
 * directions of the name lookup depend on tables and enums sharing one order. Input outside a
 * table gives an empty view, a null pointer or nullopt, and no state is kept between calls.
 */
#include "stage/stage_rules.h"

#include <charconv>
#include <cstddef>

namespace {

// The row position is the numeric value of the variety, so a moved or added enumerator needs the
// same change here and in both variety name arrays.
constexpr StageRules::Difficulty kDifficulties[] = {
    // toppings, drinks, time s, coin goal, serve goal, everything
    {4, 4, 1, 150, 299, 15000, 29999, 3, 4, false},  // EASY
    {4, 5, 2, 250, 399, 40000, 79999, 4, 5, false},  // MEDIUM
    {5, 6, 4, 350, 499, 40000, 79999, 4, 6, false},  // HARD
    {7, 7, 5, 450, 599, 40000, 79999, 5, 6, false},  // INTENSE
    {7, 7, 7, 450, 599, 40000, 79999, 5, 7, true},   // FULL
};

constexpr std::string_view kVarietyNames[] = {"EASY", "MEDIUM", "HARD", "INTENSE", "FULL"};
// Parsing matches kVarietyNames instead, so rewording these leaves stored text readable.
constexpr std::string_view kVarietyDisplay[] = {"MUDAH", "GAMPANG", "SEDANG", "MENANTANG", "SULIT"};
constexpr std::string_view kModeNames[] = {"COIN_inf_TIME", "COIN_limited_TIME", "SERVE_inf_TIME",
                                           "SERVE_limited_TIME"};
constexpr std::string_view kPenaltyNames[] = {"NONE", "RECYCLE_BIN", "ANGRY_CUSTOMER"};

template <class E, std::size_t N>
std::string_view NameIn(const std::string_view (&names)[N], E value) {
  // The unsigned cast turns a negative value into a huge index, so one bound check covers both
  // ends.
  const auto i = static_cast<std::size_t>(value);
  return i < N ? names[i] : std::string_view{};
}

template <class E, std::size_t N>
std::optional<E> ParseIn(const std::string_view (&names)[N], std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) return static_cast<E>(i);
  }
  return std::nullopt;
}

}  // namespace

std::optional<GAME_TOPPING_VARIETY> StageRules::VarietyForProgress(int progress) {
  switch (progress) {
    case 1:
      return GAME_TOPPING_VARIETY::EASY;
    case 2:
    case 3:
      return GAME_TOPPING_VARIETY::MEDIUM;
    case 4:
      return GAME_TOPPING_VARIETY::HARD;
    case 5:
      return GAME_TOPPING_VARIETY::INTENSE;
    case 6:
      return GAME_TOPPING_VARIETY::FULL;
    default:
      return std::nullopt;
  }
}

const StageRules::Difficulty* StageRules::DifficultyOf(GAME_TOPPING_VARIETY variety) {
  const auto i = static_cast<std::size_t>(variety);
  return i < std::size(kDifficulties) ? &kDifficulties[i] : nullptr;
}

// 5 gives 6, while 6 or anything above it gives 1.
int StageRules::NextProgress(int progress) {
  return progress >= kMaxProgress ? kMinProgress : progress + 1;
}

bool StageRules::IsCoinGoal(GAME_MODE_VARIETY mode) {
  return mode == GAME_MODE_VARIETY::COIN_inf_TIME || mode == GAME_MODE_VARIETY::COIN_limited_TIME;
}

std::string_view StageRules::DisplayName(GAME_TOPPING_VARIETY variety) {
  return NameIn(kVarietyDisplay, variety);
}

std::string_view StageRules::NameOf(GAME_TOPPING_VARIETY value) {
  return NameIn(kVarietyNames, value);
}
std::string_view StageRules::NameOf(GAME_MODE_VARIETY value) { return NameIn(kModeNames, value); }
std::string_view StageRules::NameOf(GAME_PENALTY value) { return NameIn(kPenaltyNames, value); }

std::optional<GAME_TOPPING_VARIETY> StageRules::ParseVariety(std::string_view text) {
  return ParseIn<GAME_TOPPING_VARIETY>(kVarietyNames, text);
}
std::optional<GAME_MODE_VARIETY> StageRules::ParseMode(std::string_view text) {
  return ParseIn<GAME_MODE_VARIETY>(kModeNames, text);
}
std::optional<GAME_PENALTY> StageRules::ParsePenalty(std::string_view text) {
  return ParseIn<GAME_PENALTY>(kPenaltyNames, text);
}

// Entries are written unchecked, so only lists of 0 and 1 read back through ParseUnlockList.
std::string StageRules::FormatUnlockList(const UnlockList& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(list[i]);
  }
  return out;
}

std::optional<StageRules::UnlockList> StageRules::ParseUnlockList(std::string_view text) {
  UnlockList list{};
  std::size_t index = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view part = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // The index test comes before the write below, so an eighth part is refused, not stored past
    // the end. Empty text and a trailing comma, as in "1,", both arrive here as an empty part.
    if (index >= list.size() || part.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // All three tests count: a number too large for int leaves value at 0 and is caught only by
    // ec, "1x" stops before the end of the part, and "2" fails the range.
    if (ec != std::errc{} || end != part.data() + part.size() || (value != 0 && value != 1)) {
      return std::nullopt;
    }
    list[index++] = value;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return list;
}
