/*
 * Turns three kitchen enums into fixed names for logging. Each overload of Of uses the enum value
 * as an index into its own constant table and gives a question mark for a value past the end, so a
 * log call needs no range check of its own.
 */
#pragma once

#include <array>
#include <string_view>

#include "core/game_enums.h"
#include "core/item_enums.h"

// Value names for the log lines of the kitchen and the hint.
struct ItemNames {
  ItemNames() = delete;
  // The returned view points at a string literal, so it stays valid for the whole run.
  static std::string_view Of(FOOD_TYPE t) {
    // Position carries the meaning: entry 0 is NONE and entry 61 is NONE_13, so a name must sit at
    // the index equal to its enum value.
    static constexpr std::array<std::string_view, 62> kNames = {
        "NONE",
        "SYROFOAM",
        "MANGKOK",
        "MORQUEL",
        "MORQUEL_BUNGKUS",
        "MORQUEL_MANGKOK",
        "CEKER_AYAM",
        "TELOR",
        "PILUS",
        "SOSIS",
        "BASO",
        "DUMPLING",
        "SAWI",
        "BAWANG_GORENG",
        "KACANG",
        "EMPING",
        "TEMPE_MENDOAN",
        "BAKWAN_GORENG",
        "PASTEL",
        "BOBA_TEA",
        "KELAPA_JERUK",
        "ICE_TEA",
        "ICE_CENDOL",
        "PULZEN_2",
        "PULZEN_BUNGKUS_2",
        "PULZEN_MANGKOK_2",
        "KALDU_AYAM_2",
        "AYAM_CHARSIEW",
        "KECAP_ASIN",
        "KERUPUK_UDANG",
        "CHILI_OIL",
        "CAKWE_2",
        "IKAN_DORI",
        "UDANG_POTONG",
        "TELUR_REBUS",
        "CHEESE_STICK",
        "TEHBOTOL",
        "AQUA",
        "COLA",
        "NONE_4",
        "NONE_5",
        "NONE_6",
        "SYROFOAM_KETUPAT_SAYUR",
        "MANGKOK_KETUPAT_SAYUR",
        "KETUPAT",
        "SAMBAL_KENTANG",
        "OPOR_AYAM",
        "KERUPUK_KETUPAT",
        "SAMBAL_KETUPAT",
        "TAHU_SEMUR",
        "BAWANG_GORENG_KETUPAT",
        "TELUR_REBUS_KETUPAT",
        "NONE_7",
        "NONE_8",
        "NONE_9",
        "NONE_10",
        "NONE_11",
        "ES_KOLAK_KETUPAT",
        "ES_SIRUP_KETUPAT",
        "ES_TEH_KETUPAT",
        "NONE_12",
        "NONE_13",
    };
    // A negative value becomes a huge unsigned number in this cast, so the single upper bound test
    // catches it too.
    const auto i = static_cast<std::size_t>(t);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
  }

  static std::string_view Of(TOPPING_FOOD_ITEM t) {
    // Positions differ from the food table: CEKER_AYAM is 0 here and 6 there, and NONE is 10
    // rather than 0.
    static constexpr std::array<std::string_view, 13> kNames = {
        "CEKER_AYAM",
        "TELOR",
        "PILUS",
        "SOSIS",
        "BASO",
        "DUMPLING",
        "SAWI",
        "BAWANG_GORENG",
        "KACANG",
        "EMPING",
        "NONE",
        "TOPPING_COMPLETED",
        "TOPPING_MISSPLACED",
    };
    const auto i = static_cast<std::size_t>(t);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
  }

  static std::string_view Of(CUSTOMER_STATE s) {
    static constexpr std::array<std::string_view, 5> kNames = {
        "ENTER_POSITION", "EXIT_POSITION", "WAITING_ORDER", "HAPPY", "ANGRY",
    };
    // Valid indexes run from 0 for ENTER_POSITION to 4 for ANGRY; 5 already gives the question
    // mark.
    const auto i = static_cast<std::size_t>(s);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
  }
};
