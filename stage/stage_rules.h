#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_enums.h"

// The fixed tables behind a stage's rules, and the text forms the rules are stored in.
// Pure functions, so the tables can be checked without a scene.
class StageRules {
 public:
  StageRules() = delete;

  static constexpr int kMinProgress = 1;
  static constexpr int kMaxProgress = 6;
  static constexpr int kUnlockCount = 7;
  using UnlockList = std::array<int, kUnlockCount>;

  // What one difficulty puts in play; every range is whole numbers, both ends included.
  struct Difficulty {
    int toppingsMin, toppingsMax;
    int drinks;
    int timeMin, timeMax;
    int coinGoalMin, coinGoalMax;
    int serveGoalMin, serveGoalMax;
    bool everything;  // every topping and drink in play
  };

  // The difficulty name of a counter value; nullopt outside 1..6.
  static std::optional<GAME_TOPPING_VARIETY> VarietyForProgress(int progress);
  // nullptr for a value outside the enum.
  static const Difficulty* DifficultyOf(GAME_TOPPING_VARIETY variety);
  // The counter after a won stage: 6 wraps to 1.
  static int NextProgress(int progress);

  // Asked every frame by the clock and the HUD: inline.
  static bool IsTimed(GAME_MODE_VARIETY mode) {
    return mode == GAME_MODE_VARIETY::COIN_limited_TIME ||
           mode == GAME_MODE_VARIETY::SERVE_limited_TIME;
  }
  static bool IsCoinGoal(GAME_MODE_VARIETY mode);

  // The difficulty name shown to the player (always in Indonesian).
  static std::string_view DisplayName(GAME_TOPPING_VARIETY variety);

  // Stored names: the enum value names. Parsing accepts exactly those names.
  static std::string_view NameOf(GAME_TOPPING_VARIETY value);
  static std::string_view NameOf(GAME_MODE_VARIETY value);
  static std::string_view NameOf(GAME_PENALTY value);
  static std::optional<GAME_TOPPING_VARIETY> ParseVariety(std::string_view text);
  static std::optional<GAME_MODE_VARIETY> ParseMode(std::string_view text);
  static std::optional<GAME_PENALTY> ParsePenalty(std::string_view text);

  // "1,0,1,1,0,1,0": the entries as decimal integers joined by ",".
  static std::string FormatUnlockList(const UnlockList& list);
  // At most 7 parts, each 0 or 1; missing trailing entries stay 0. nullopt for anything
  // else (empty parts, other numbers, signs, spaces, more than 7 parts).
  static std::optional<UnlockList> ParseUnlockList(std::string_view text);
};
