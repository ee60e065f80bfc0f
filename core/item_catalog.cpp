/*
 * Fills the item manager's picture lists from a compile-time table of item keys, one row per
 * episode. FillPictures first sizes the indexed lists by the highest index their rule can give and
 * fills them with a placeholder or a default set. It then writes the slots episode by episode
 * through the index functions of ItemIndexRules, and slots not written keep what they were given
 * at first. Short lists read by fixed position are assigned whole at the end. Lists are assigned
 * or cleared before they are filled, so a second call gives the same result.
 */
#include "core/item_catalog.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "core/item_index_rules.h"
#include "core/item_manager.h"

namespace {

constexpr int kEpisodes = ItemCatalog::EPISODE_COUNT;
constexpr int kToppingSlots = 10;  // topping slots of a dish (food types 6-15)
constexpr int kDrinkKinds = 7;     // drinks and snacks that can be in play (food types 16-22)
constexpr int kShopIngredientRows = 11;

// What each episode serves, by first-episode food type.
struct EpisodeItems {
  std::string_view baseFood;                             // MORQUEL: the base food from the pot
  std::string_view takeAway;                             // MORQUEL_BUNGKUS
  std::string_view bowl;                                 // MORQUEL_MANGKOK
  std::string_view broth;                                // the second ingredient row of the shop
  std::array<std::string_view, kToppingSlots> toppings;  // slot k: food type k + 6
  std::array<std::string_view, kDrinkKinds> drinks;      // index d: food type d + 16
};

// The row order is the episode number, and a name's position in its array is the topping slot or
// drink index, so moving a name moves its picture. A name may recur: telur_rebus is slot 8 in the
// second row and slot 6 in the third, and both use the same upgrade picture names.
constexpr std::array<EpisodeItems, kEpisodes> kItems{{
    {"bubur_ayam",
     "bubur_ayam_bungkus",
     "bubur_ayam_mangkok",
     "kuah_kuning",
     {"ceker_ayam", "telur", "pilus", "sosis", "bakso", "pangsit", "sawi", "bawang_goreng",
      "kacang", "emping"},
     {"tempe_mendoan", "bakwan_goreng", "pastel", "boba_tea", "kelapa_jeruk", "es_teh",
      "es_cendol"}},
    {"bubur_kanton",
     "bubur_kanton_bungkus",
     "bubur_kanton_mangkok",
     "minyak_bawang",
     {"kaldu_ayam", "ayam_charsiu", "kecap_asin", "kerupuk_udang", "minyak_cabai", "cakwe",
      "ikan_dori", "udang_potong", "telur_rebus", "stik_keju"},
     {"teh_botol", "air_mineral", "soda_cola", "kopi_susu", "es_jeruk", "susu_kedelai", "es_kopi"}},
    {"ketupat",
     "ketupat_sayur_bungkus",
     "ketupat_sayur_mangkok",
     "sayur_labu",
     {"opor_ayam", "sambal_kentang", "kerupuk_merah", "sambal_terasi", "tahu_semur",
      "bawang_goreng", "telur_rebus", "rendang", "kerupuk_kulit", "emping"},
     {"es_kolak", "es_sirup", "es_teh_manis", "es_buah", "es_kelapa_muda", "kopi_hitam",
      "teh_hangat"}},
}};

const std::string kEmpty = "item/kosong";
const std::string kTakeAwayPack = "item/kemasan_bungkus";
const std::string kBowl = "item/mangkok";
const std::string kPlate = "item/piring";

std::string Item(std::string_view key) { return "item/" + std::string(key); }

// The key telur gives upgrade/telur/0 to upgrade/telur/2. The names are stored even when
// `available` is false; ItemManager::UpgradePictureView then returns the current picture instead.
UpgradeAbleServeItem UpgradeSet(std::string_view key, bool available) {
  UpgradeAbleServeItem set;
  set._isAvailable = available;
  for (int i = 0; i < ItemCatalog::UPGRADE_PICTURES; ++i) {
    set._upgradeSprites.push_back("upgrade/" + std::string(key) + "/" + std::to_string(i));
  }
  return set;
}

// Never grows the list: a value whose index is out of range is dropped silently, so a wrong size
// shows up as a missing picture rather than a crash.
template <class List, class Value>
void Put(List& list, int index, Value value) {
  if (ItemIndexRules::InRange(list, index))
    list[static_cast<std::size_t>(index)] = std::move(value);
}

}  // namespace

void ItemCatalog::FillPictures(ItemManager& catalog) {
  using R = ItemIndexRules;
  // Drink 6 has food type 22, and in episode 2 its slot is 22 + 40 = 62, so there are 63 slots.
  // Food types 3-22 are 20 values, equal to the stride, so the episodes' slots adjoin without
  // overlapping.
  const int foodSlots = R::FoodPicture(R::DrinkFoodType(kDrinkKinds - 1), kEpisodes - 1) + 1;
  catalog._foodSprites.assign(static_cast<std::size_t>(foodSlots), kEmpty);
  // The last place, 10 in episode 2, is row 10 + 22 = 32 and picture 32 + 18 = 50, which makes 51
  // slots.
  catalog._toppingSprites.assign(
      static_cast<std::size_t>(
          R::ShopIngredientPicture(R::IngredientRow(kShopIngredientRows - 1, kEpisodes - 1),
                                   kEpisodes - 1) +
          1),
      kEmpty);
  // The last index is 6 + 20 = 26, so 27 slots; 7-9 and 17-19 keep the placeholder.
  catalog._drinkSprites.assign(
      static_cast<std::size_t>(R::DrinkPicture(kDrinkKinds - 1, kEpisodes - 1) + 1), kEmpty);
  // The last index is 9 + 40 = 49, so 50 sets; those between episodes, such as 10-19, stay default
  // and so not available.
  catalog._serveItemsUpgrades.assign(
      static_cast<std::size_t>(R::ToppingUpgradeSet(kToppingSlots - 1, kEpisodes - 1) + 1), {});
  // Sized from the drink pictures because DrinkPicture indexes both lists.
  catalog._serveDrinkItemsUpgrades.assign(catalog._drinkSprites.size(), {});
  // The loop below appends to this list, so it must start empty for entry e to belong to episode
  // e.
  catalog._baseSpoons.clear();

  // Containers and the hint read the first episode's slots without an episode term.
  Put(catalog._foodSprites, R::ToFoodType(FOOD_TYPE::SYROFOAM), kTakeAwayPack);
  Put(catalog._foodSprites, R::ToFoodType(FOOD_TYPE::MANGKOK), kBowl);

  for (int e = 0; e < kEpisodes; ++e) {
    const EpisodeItems& items = kItems[static_cast<std::size_t>(e)];
    Put(catalog._foodSprites, R::FoodPicture(R::ToFoodType(FOOD_TYPE::MORQUEL), e),
        Item(items.baseFood));
    Put(catalog._foodSprites, R::FoodPicture(R::ToFoodType(FOOD_TYPE::MORQUEL_BUNGKUS), e),
        Item(items.takeAway));
    Put(catalog._foodSprites, R::FoodPicture(R::ToFoodType(FOOD_TYPE::MORQUEL_MANGKOK), e),
        Item(items.bowl));
    catalog._baseSpoons.push_back(Item(items.baseFood));

    for (int k = 0; k < kToppingSlots; ++k) {
      const std::string_view key = items.toppings[static_cast<std::size_t>(k)];
      Put(catalog._foodSprites, R::FoodPicture(R::ToppingFoodType(k), e), Item(key));
      // Set 3 is read both by topping station 3 and by the dragged pilus token, so it can't
      // show either item; those two keep their own picture.
      Put(catalog._serveItemsUpgrades, R::ToppingUpgradeSet(k, e),
          UpgradeSet(key, k != R::UPGRADED_TOPPING_TOKEN_SLOT));
    }
    for (int d = 0; d < kDrinkKinds; ++d) {
      const std::string_view key = items.drinks[static_cast<std::size_t>(d)];
      Put(catalog._foodSprites, R::FoodPicture(R::DrinkFoodType(d), e), Item(key));
      Put(catalog._drinkSprites, R::DrinkPicture(d, e), Item(key));
      Put(catalog._serveDrinkItemsUpgrades, R::DrinkPicture(d, e), UpgradeSet(key, true));
    }

    // Shop rows: place 0 the dish, place 1 the broth, places 2-10 toppings 0-8.
    const int firstRow = R::IngredientRow(0, e);
    // The row already holds 11 per episode and the picture rule adds 9 more: episode 1 starts at
    // row 11 and picture 20, and its places fill 20-30.
    Put(catalog._toppingSprites, R::ShopIngredientPicture(firstRow, e), Item(items.bowl));
    Put(catalog._toppingSprites, R::ShopIngredientPicture(firstRow + 1, e), Item(items.broth));
    // Place 10 takes topping 8, so the last topping of an episode gets no shop picture here.
    for (int place = 2; place < kShopIngredientRows; ++place) {
      Put(catalog._toppingSprites, R::ShopIngredientPicture(firstRow + place, e),
          Item(items.toppings[static_cast<std::size_t>(place - 2)]));
    }
  }

  // The order must follow DishOverlay: desk 0 with base food, then without, desk 1 with, then
  // without.
  catalog._kalduAyam = {"item/kaldu_bungkus_isi", "item/kaldu_bungkus", "item/kaldu_mangkok_isi",
                        "item/kaldu_mangkok"};
  catalog._sayurLabu = {"item/sayur_labu_bungkus_isi", "item/sayur_labu_bungkus",
                        "item/sayur_labu_mangkok_isi", "item/sayur_labu_mangkok"};
  catalog._dishBaseSprites = {kTakeAwayPack, kBowl, kPlate};
  catalog._stageButtonSprites = {"catalog/stage_episode_1", "catalog/stage_current",
                                 "catalog/stage_episode_2", "catalog/stage_spare",
                                 "catalog/stage_event"};
  catalog._starSprites = {"catalog/star_off", "catalog/star_on"};
  catalog._tabsSprites = {"catalog/tab_normal", "catalog/tab_selected"};
  catalog._toolsSprites = {"tool/gerobak", "tool/termos_es", "tool/kemasan_premium",
                           "tool/mangkok_keramik", "tool/bangku_tunggu"};
  catalog._currenciesSprites = {"catalog/coin", "catalog/diamond"};
  catalog._titleSprites = {"catalog/title_indonesia", "catalog/title_english"};
  catalog._newFeatureSprites.clear();
  catalog._storySprites.clear();
}
