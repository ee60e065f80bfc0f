#pragma once

// Identities of the items of play. Values are fixed (they index pictures, rows and prices),
// so never reorder them.

// Every food picture slot: containers, base food, dishes, toppings, drinks. Orders, dishes
// and prices use the first-episode values 0-22 in every episode; the names from 23 on label
// the picture slots of the later episodes.
enum class FOOD_TYPE {
  NONE = 0,             // empty topping slot, no item
  SYROFOAM = 1,         // take-away pack
  MANGKOK = 2,          // bowl
  MORQUEL = 3,          // the base food, cooked in the pot
  MORQUEL_BUNGKUS = 4,  // the finished dish in a take-away pack
  MORQUEL_MANGKOK = 5,  // the finished dish in a bowl
  // Toppings: the topping of slot k has food type k + 6.
  CEKER_AYAM = 6,
  TELOR = 7,
  PILUS = 8,
  SOSIS = 9,
  BASO = 10,
  DUMPLING = 11,
  SAWI = 12,
  BAWANG_GORENG = 13,
  KACANG = 14,
  EMPING = 15,
  // Drinks and snacks: drink index d has food type d + 16.
  TEMPE_MENDOAN = 16,
  BAKWAN_GORENG = 17,
  PASTEL = 18,
  BOBA_TEA = 19,
  KELAPA_JERUK = 20,
  ICE_TEA = 21,
  ICE_CENDOL = 22,
  // Second episode's picture slots (the slot of first-episode value v + 20).
  PULZEN_2 = 23,
  PULZEN_BUNGKUS_2 = 24,
  PULZEN_MANGKOK_2 = 25,
  KALDU_AYAM_2 = 26,
  AYAM_CHARSIEW = 27,
  KECAP_ASIN = 28,
  KERUPUK_UDANG = 29,
  CHILI_OIL = 30,
  CAKWE_2 = 31,
  IKAN_DORI = 32,
  UDANG_POTONG = 33,
  TELUR_REBUS = 34,
  CHEESE_STICK = 35,
  TEHBOTOL = 36,
  AQUA = 37,
  COLA = 38,
  NONE_4 = 39,
  NONE_5 = 40,
  NONE_6 = 41,
  // Event episode's picture slots.
  SYROFOAM_KETUPAT_SAYUR = 42,
  MANGKOK_KETUPAT_SAYUR = 43,
  KETUPAT = 44,
  SAMBAL_KENTANG = 45,
  OPOR_AYAM = 46,
  KERUPUK_KETUPAT = 47,
  SAMBAL_KETUPAT = 48,
  TAHU_SEMUR = 49,
  BAWANG_GORENG_KETUPAT = 50,
  TELUR_REBUS_KETUPAT = 51,
  NONE_7 = 52,
  NONE_8 = 53,
  NONE_9 = 54,
  NONE_10 = 55,
  NONE_11 = 56,
  ES_KOLAK_KETUPAT = 57,
  ES_SIRUP_KETUPAT = 58,
  ES_TEH_KETUPAT = 59,
  NONE_12 = 60,
  NONE_13 = 61,
};
inline constexpr int FOOD_TYPE_COUNT = 62;

// Topping slot of a dish and of an order. NONE, TOPPING_COMPLETED and TOPPING_MISSPLACED are
// results of the idle hint's topping check.
enum class TOPPING_FOOD_ITEM {
  CEKER_AYAM = 0,
  TELOR = 1,
  PILUS = 2,
  SOSIS = 3,
  BASO = 4,
  DUMPLING = 5,
  SAWI = 6,
  BAWANG_GORENG = 7,
  KACANG = 8,
  EMPING = 9,
  NONE = 10,
  TOPPING_COMPLETED = 11,
  TOPPING_MISSPLACED = 12,
};

// Drink and snack kind: the drink index d.
enum class DRINK_ITEM {
  TEMPE_MENDOAN = 0,
  BAKWAN_GORENG = 1,
  PASTEL = 2,
  BOBA_TEA = 3,
  KELAPA_JERUK = 4,
  ICE_TEA = 5,
  ICE_CENDOL = 6,
  ES_TEH_MANIS = 7,
  ES_KEPAL_MILO = 8,
};
