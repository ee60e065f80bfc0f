/*
 * Checks that the picture names ItemCatalog::FillPictures puts into an ItemManager exist in
 * sprites/catalog.json, and that the index rules lead different lists to the same item. The
 * fixture fills a new catalog before a test starts, and the tests then read from it. An index
 * comes from ItemIndexRules, PictureAt turns it into a name, and names found by two routes are
 * compared. Upgrade sets are matched by building their first name from the item's picture name.
 */
#include "core/item_catalog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "tests/support/world.h"

namespace {

using R = ItemIndexRules;

class ItemCatalogTest : public test::WorldTest {
 protected:
  void SetUp() override {
    catalog = world.Create("Catalog")->AddComponent<ItemManager>();
    ItemCatalog::FillPictures(*catalog);
  }

  // Parses with exceptions switched off, so malformed JSON gives a discarded value that is no
  // object. A missing file, bad JSON or a missing "sprites" key thus ends in an empty set, which
  // the caller has to check for.
  static std::set<std::string> MappedSprites() {
    std::ifstream in(test::World::DataRoot() + "/sprites/catalog.json");
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    std::set<std::string> names;
    if (json.is_object() && json.contains("sprites")) {
      for (const auto& [name, _] : json["sprites"].items()) names.insert(name);
    }
    return names;
  }

  ItemManager* catalog = nullptr;
};

TEST_F(ItemCatalogTest, EveryPictureNameIsMappedToAPicture) {
  const std::set<std::string> mapped = MappedSprites();
  // Stops here when the map could not be read; otherwise one broken file would show up as a
  // failure for every name.
  ASSERT_FALSE(mapped.empty());
  std::vector<std::string> names;
  for (const auto* list :
       {&catalog->_foodSprites, &catalog->_toppingSprites, &catalog->_drinkSprites,
        &catalog->_baseSpoons, &catalog->_stageButtonSprites, &catalog->_starSprites,
        &catalog->_tabsSprites, &catalog->_toolsSprites, &catalog->_currenciesSprites,
        &catalog->_titleSprites, &catalog->_dishBaseSprites}) {
    names.insert(names.end(), list->begin(), list->end());
  }
  names.insert(names.end(), catalog->_kalduAyam.begin(), catalog->_kalduAyam.end());
  names.insert(names.end(), catalog->_sayurLabu.begin(), catalog->_sayurLabu.end());
  for (const auto* sets : {&catalog->_serveItemsUpgrades, &catalog->_serveDrinkItemsUpgrades}) {
    // Sets are taken whether or not they are available, so the names of an unused set must be
    // mapped too.
    for (const auto& set : *sets) {
      names.insert(names.end(), set._upgradeSprites.begin(), set._upgradeSprites.end());
    }
  }
  for (const std::string& name : names) EXPECT_TRUE(mapped.count(name)) << name;
}

// Every index the rules give for an item that can be in play finds an entry, and the shop,
// the stations, the tokens and the order bubbles show the same item for the same thing.
TEST_F(ItemCatalogTest, EveryRuleFindsThePictureOfTheSameItem) {
  const ItemManager& c = *catalog;
  for (int e = 0; e < ItemCatalog::EPISODE_COUNT; ++e) {
    SCOPED_TRACE("episode " + std::to_string(e));
    const std::string& bowl = ItemManager::PictureAt(
        c._foodSprites, R::FoodPicture(static_cast<int>(FOOD_TYPE::MORQUEL_MANGKOK), e));
    EXPECT_NE(bowl, "item/kosong");
    // The bowl is row 0 of its episode. In episode 1 that is row 11, which the shop turns into
    // topping picture 20, while the food list has the same name at 25.
    EXPECT_EQ(ItemManager::PictureAt(c._toppingSprites,
                                     R::ShopIngredientPicture(R::IngredientRow(0, e), e)),
              bowl);
    EXPECT_FALSE(ItemManager::PictureAt(c._baseSpoons, R::BaseSpoonPicture(e)).empty());
    for (int k = 0; k < 10; ++k) {
      const std::string& topping =
          ItemManager::PictureAt(c._foodSprites, R::FoodPicture(R::ToppingFoodType(k), e));
      EXPECT_NE(topping, "item/kosong") << "topping " << k;
      // Toppings sit in rows 2 to 10 of an episode's 11. For k = 9 the row would be 11, already
      // row 0 of the next episode.
      if (k < 9) {
        EXPECT_EQ(ItemManager::PictureAt(c._toppingSprites,
                                         R::ShopIngredientPicture(R::IngredientRow(k + 2, e), e)),
                  topping);
      }
      ASSERT_TRUE(R::InRange(c._serveItemsUpgrades, R::ToppingUpgradeSet(k, e)));
      const UpgradeAbleServeItem& set =
          c._serveItemsUpgrades[static_cast<std::size_t>(R::ToppingUpgradeSet(k, e))];
      EXPECT_EQ(set._upgradeSprites.size(),
                static_cast<std::size_t>(ItemCatalog::UPGRADE_PICTURES));
      // substr(5) drops the leading "item/", so "item/x" must have "upgrade/x/0" as its first
      // upgrade picture.
      EXPECT_EQ(set._upgradeSprites[0], "upgrade/" + topping.substr(5) + "/0");
    }
    for (int d = 0; d < 7; ++d) {
      const std::string& drink =
          ItemManager::PictureAt(c._foodSprites, R::FoodPicture(R::DrinkFoodType(d), e));
      EXPECT_NE(drink, "item/kosong") << "drink " << d;
      EXPECT_EQ(ItemManager::PictureAt(c._drinkSprites, R::DrinkPicture(d, e)), drink);
      // An episode has three drink rows, 3e to 3e + 2; a fourth would reach into the next
      // episode's rows.
      if (d < 3) {
        EXPECT_EQ(
            ItemManager::PictureAt(c._drinkSprites, R::ShopDrinkPicture(R::DrinkRow(d, e), e)),
            drink);
      }
      ASSERT_TRUE(R::InRange(c._serveDrinkItemsUpgrades, R::DrinkPicture(d, e)));
      const UpgradeAbleServeItem& set =
          c._serveDrinkItemsUpgrades[static_cast<std::size_t>(R::DrinkPicture(d, e))];
      EXPECT_TRUE(set._isAvailable);
      EXPECT_EQ(set._upgradeSprites[0], "upgrade/" + drink.substr(5) + "/0");
    }
  }
}

// Set 3 is shared by topping station 3 and the dragged pilus token, so neither may take the
// other's picture: it stays unused and both keep their own.
TEST_F(ItemCatalogTest, TheSetSharedByStationThreeAndThePilusTokenIsUnused) {
  for (int e = 0; e < ItemCatalog::EPISODE_COUNT; ++e) {
    for (int k = 0; k < 10; ++k) {
      const auto& set =
          catalog->_serveItemsUpgrades[static_cast<std::size_t>(R::ToppingUpgradeSet(k, e))];
      // Set indices are 20e + k and the token's is 20e + 3, so the expected value is false for k =
      // 3 alone.
      EXPECT_EQ(set._isAvailable, R::ToppingUpgradeSet(k, e) != R::UpgradedToppingTokenSet(e))
          << "episode " << e << " station " << k;
    }
    const std::string pilus = ItemManager::PictureAt(
        catalog->_foodSprites, R::FoodPicture(static_cast<int>(FOOD_TYPE::PILUS), e));
    // An unused set gives back the picture passed in, even at level 50.
    EXPECT_EQ(ItemManager::UpgradePictureOf(catalog->_serveItemsUpgrades,
                                            R::UpgradedToppingTokenSet(e), 50, pilus),
              pilus);
  }
}

}  // namespace
