#pragma once

#include <cstddef>

#include "core/item_enums.h"

// Where an item finds its content row and saved level, its price entry, its picture,
// upgrade picture set and template, in the selected episode e (0 first, 1 second, 2 event).
// Pure arithmetic: callers check the result against the list they index (InRange).
struct ItemIndexRules {
  ItemIndexRules() = delete;

  // Per-episode strides.
  static constexpr int INGREDIENT_STRIDE = 11;     // ingredient rows, levels, food prices
  static constexpr int DRINK_STRIDE = 3;           // drink rows, levels, drink prices
  static constexpr int FOOD_PICTURE_STRIDE = 20;   // food pictures, topping upgrade sets
  static constexpr int DRINK_PICTURE_STRIDE = 10;  // drink pictures and sets, dish templates
  static constexpr int ORDER_TEMPLATE_STRIDE = 5;  // order-bubble templates

  static constexpr int TOPPING_FOOD_TYPE_OFFSET = 6;  // topping slot k has food type k + 6
  static constexpr int DRINK_FOOD_TYPE_OFFSET = 16;   // drink index d has food type d + 16
  static constexpr int LEVELS_PER_PICTURE = 5;        // an upgrade picture per 5 levels
  // The dragged topping token that follows an upgrade, and the set and level it reads.
  static constexpr FOOD_TYPE UPGRADED_TOPPING_TOKEN = FOOD_TYPE::PILUS;
  static constexpr int UPGRADED_TOPPING_TOKEN_SLOT = 3;

  // Tool rows read in play (tools are shared by every episode).
  static constexpr int TOOL_DRINK_BONUS = 1;      // percent added to every served drink
  static constexpr int TOOL_TAKE_AWAY_BONUS = 2;  // percent of the base price, take-away dish
  static constexpr int TOOL_BOWL_BONUS = 3;       // percent of the base price, bowl dish
  static constexpr int TOOL_PATIENCE_BONUS = 4;   // seconds added to every customer's patience

  static constexpr int ToFoodType(FOOD_TYPE t) { return static_cast<int>(t); }
  static constexpr int ToppingFoodType(int slot) { return slot + TOPPING_FOOD_TYPE_OFFSET; }
  static constexpr int DrinkFoodType(int drink) { return drink + DRINK_FOOD_TYPE_OFFSET; }

  // ---- Rows and saved levels -----------------------------------------------------------
  // Ingredient row of the row's place p (0-10) in episode e.
  static constexpr int IngredientRow(int place, int e) { return place + INGREDIENT_STRIDE * e; }
  // Drink row, and saved drink level, of drink index d.
  static constexpr int DrinkRow(int drink, int e) { return drink + DRINK_STRIDE * e; }
  // Saved ingredient level that a topping station's picture follows (station id k).
  static constexpr int ToppingStationLevel(int station, int e) {
    return station + INGREDIENT_STRIDE * e;
  }
  static constexpr int UpgradedToppingTokenLevel(int e) {
    return UPGRADED_TOPPING_TOKEN_SLOT + INGREDIENT_STRIDE * e;
  }

  // ---- Prices --------------------------------------------------------------------------
  static constexpr int BaseDishPriceIndex(int e) { return INGREDIENT_STRIDE * e; }
  // Topping of food type t (what the station put into the dish).
  static constexpr int ToppingPriceIndex(int foodType, int e) {
    return foodType + INGREDIENT_STRIDE * e - 4;
  }
  // Drink of food type t.
  static constexpr int DrinkPriceIndex(int foodType, int e) {
    return foodType - DRINK_FOOD_TYPE_OFFSET + DRINK_STRIDE * e;
  }

  // ---- Pictures, upgrade sets, templates -----------------------------------------------
  // _foodSprites: food type t (order-bubble drinks, filled dishes, topping tokens).
  static constexpr int FoodPicture(int foodType, int e) {
    return foodType + FOOD_PICTURE_STRIDE * e;
  }
  // _serveItemsUpgrades: the set of topping station k.
  static constexpr int ToppingUpgradeSet(int station, int e) {
    return station + FOOD_PICTURE_STRIDE * e;
  }
  static constexpr int UpgradedToppingTokenSet(int e) {
    return UPGRADED_TOPPING_TOKEN_SLOT + FOOD_PICTURE_STRIDE * e;
  }
  // _drinkSprites and _serveDrinkItemsUpgrades: drink index d (token, station, order).
  static constexpr int DrinkPicture(int drink, int e) { return drink + DRINK_PICTURE_STRIDE * e; }
  // _serveItems: the dish template of serving desk p.
  static constexpr int DishTemplate(int desk, int e) { return desk + DRINK_PICTURE_STRIDE * e; }
  // Order-bubble template of an ITEM_REQUEST_TYPE value.
  static constexpr int OrderBubbleTemplate(int requestType, int e) {
    return requestType + ORDER_TEMPLATE_STRIDE * e;
  }
  // _baseSpoons: the dragged base-food token.
  static constexpr int BaseSpoonPicture(int e) { return e; }
  // Shop rows: ingredient row i and drink row i (absolute row ids).
  static constexpr int ShopIngredientPicture(int row, int e) { return row + 9 * e; }
  static constexpr int ShopDrinkPicture(int row, int e) { return row + 7 * e; }

  // The idle hint ignores the episode: first-episode pictures.
  static constexpr int HintBaseFoodPicture() { return ToFoodType(FOOD_TYPE::MORQUEL); }
  static constexpr int HintToppingPicture(int slot) { return ToppingFoodType(slot); }
  static constexpr int HintDrinkPicture(int foodType) { return foodType; }

  // Broth or stew overlay of the dish on desk idBase: desk 0 -> 0 with base food, 1 without;
  // desk 1 -> 2 with, 3 without; any other desk -> 0.
  static constexpr int DishOverlay(int idBase, bool baseExist) {
    if (idBase == 0) return baseExist ? 0 : 1;
    if (idBase == 1) return baseExist ? 2 : 3;
    return 0;
  }

  // Upgrade picture of a set of `pictureCount` pictures at saved level `level`: one picture
  // per 5 levels, never below the first nor past the last. -1 for a set without pictures.
  static constexpr int UpgradePicture(int level, int pictureCount) {
    if (pictureCount <= 0) return -1;
    const int index = level / LEVELS_PER_PICTURE;
    if (index < 0) return 0;
    return index < pictureCount ? index : pictureCount - 1;
  }

  template <class List>
  static constexpr bool InRange(const List& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
  }
};
