/*
 * Builds a running shop over an empty scene and checks what its rows show, sell, save and report.
 * ShopTest::SetUp wires managers, tabs and a row template together, then runs one frame. Tests
 * change levels, wallet, episode or language first and then open the shop or call ChangeTabs,
 * because rows pick up new data when their tab is set up. Results are read from the row's widgets,
 * the price lists in the content manager, the save store, the sound counts and the kept analytics
 * events. Wallet, episode and scene are static state, so the fixture resets them before and after
 * a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "core/audio_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/item_catalog.h"
#include "core/item_manager.h"
#include "core/view_localization_settings.h"
#include "engine/ui.h"
#include "platform/analytics.h"
#include "platform/audio_toolkit.h"
#include "platform/data_folder.h"
#include "platform/preference_store.h"
#include "platform/save_store.h"
#include "screens/row_grid_layout.h"
#include "screens/ui_shop.h"
#include "screens/ui_stage_select.h"
#include "screens/upgrade_item.h"
#include "services/play_cloud_data_manager.h"
#include "tests/support/game_statics.h"
#include "tests/support/world.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// These numbers are the indexes that ChangeTabs takes and the positions in the shop's _tabs, so
// the three must keep this order.
constexpr int kIngredients = 0;
constexpr int kDrinks = 1;
constexpr int kTools = 2;

engine::Text* AddText(engine::Scene& scene, const char* name, engine::GameObject* parent) {
  return scene.CreateObject(name, parent)->AddComponent<engine::Text>();
}

// The position is relative to the parent. catchesTaps becomes raycastTarget: pictures pass false,
// while the button face, the lock cover and the tab faces pass true.
engine::Image* AddImage(engine::Scene& scene, const char* name, engine::GameObject* parent,
                        Vector3 local, Vector2 size, bool catchesTaps) {
  engine::GameObject* go = scene.CreateObject(name, parent);
  go->transform().SetLocalPosition(local);
  go->SetRectSize(size);
  auto* image = go->AddComponent<engine::Image>();
  image->raycastTarget = catchesTaps;
  return image;
}

// A row with every part the shop fills; the buy button and the lock cover catch taps.
UpgradeItem* BuildRow(engine::Scene& scene) {
  engine::GameObject* root = scene.CreateObject("Row");
  root->SetRectSize(Vector2{3.0f, 1.6f});
  auto* row = root->AddComponent<UpgradeItem>();
  row->_canvasGroup = root->AddComponent<engine::CanvasGroup>();
  row->_itemImage =
      AddImage(scene, "Picture", root, Vector3{-1.0f, 0.3f, 0.0f}, Vector2{0.8f, 0.8f}, false);
  row->_tItemName = AddText(scene, "Name", root);
  row->_tLevelBefore = AddText(scene, "LevelBefore", root);
  row->_tLevelAfter = AddText(scene, "LevelAfter", root);
  row->_tPriceLabel = AddText(scene, "PriceLabel", root);
  row->_tPriceLabel->text = "Price";
  row->_tPriceBefore = AddText(scene, "PriceBefore", root);
  row->_tPriceAfter = AddText(scene, "PriceAfter", root);
  row->_tDescription = AddText(scene, "Description", root);
  engine::Image* face =
      AddImage(scene, "Buy", root, Vector3{0.8f, -0.5f, 0.0f}, Vector2{1.0f, 0.4f}, true);
  auto* button = face->gameObject().AddComponent<engine::Button>();
  // The listener keeps a bare pointer to the row. That holds because the button is a child of the
  // row's own object.
  button->onClick.AddListener([row] { row->OnUpgradeButtonPressed(); });
  row->_UpgradeButton = button;
  row->_itemCurrencies =
      AddImage(scene, "Currency", &face->gameObject(), {}, Vector2{0.3f, 0.3f}, false);
  row->_tUpgradePrice = AddText(scene, "BuyPrice", &face->gameObject());
  // The cover has the row's full size, 3.0 by 1.6, so when active it lies over the buy button too:
  // measured from centres, the button spans x 0.3 to 1.3 and y -0.7 to -0.3, inside the cover's
  // -1.5 to 1.5 and -0.8 to 0.8. It starts inactive, and the shop turns it on for locked rows.
  engine::GameObject* cover =
      &AddImage(scene, "Lock", root, {}, Vector2{3.0f, 1.6f}, true)->gameObject();
  row->_tUnlockAt = AddText(scene, "UnlockAt", cover);
  cover->SetActive(false);
  row->_unlock = cover;
  return row;
}

// The shop on a fresh save, with the managers it reads, over an empty scene; the first
// frame has run, so the shop has built its rows.
class ShopTest : public test::WorldTest {
 protected:
  void SetUp() override {
    // The data folder goes to memory before the stores are closed, so the stores opened afterwards
    // start in that mode. Analytics must be cleared and told to keep events, or LastUpgradeReport
    // would find an old report or none. All this comes before the managers are created, since they
    // read this state.
    platform::DataFolder::SetMemoryOnly();
    platform::SaveStore::CloseInstance();
    platform::PreferenceStore::CloseInstance();
    platform::AudioToolkit::Instance().Reset();
    platform::Analytics::Instance().ClearEvents();
    platform::Analytics::Instance().KeepEvents(true);
    test::ResetGameStatics();

    engine::Scene& scene = world.scene();
    engine::GameObject* managers = world.Create("Managers");
    content = managers->AddComponent<GameContentManager>();
    data = managers->AddComponent<GameDataManager>();
    controller = managers->AddComponent<GameController>();
    managers->AddComponent<AudioManager>();
    language = managers->AddComponent<View_LocalizationSettings>();
    // The price cases compare English descriptions, so the language is fixed before the shop sets
    // up its first rows.
    language->_language.SetValue("English");
    ItemCatalog::FillPictures(*managers->AddComponent<ItemManager>());
    managers->AddComponent<PlayCloudDataManager>();

    rowTemplate.SetBuilder([](engine::Scene& s) { return BuildRow(s); });
    engine::GameObject* shopGo = world.Create("Shop");
    shop = shopGo->AddComponent<UIShop>();
    shop->_upgradeItemPrefab = &rowTemplate;
    engine::GameObject* panel = world.Create("ShopPanel", shopGo);
    engine::GameObject* tabs[UIShop::TAB_COUNT];
    for (int i = 0; i < UIShop::TAB_COUNT; ++i) {
      // The faces sit at x -3, 0 and 3 and are 2.8 wide, which leaves a gap of 0.2, so a tap on
      // one tab can't land on its neighbour.
      engine::Image* face =
          AddImage(scene, "TabButton", panel, Vector3{-3.0f + 3.0f * i, 3.0f, 0.0f},
                   Vector2{2.8f, 0.6f}, true);
      face->gameObject().AddComponent<engine::Button>()->onClick.AddListener(
          [this, i] { shop->ChangeTabs(i); });
      shop->_tabs[static_cast<std::size_t>(i)] = face;
      tabs[i] = world.Create("Tab", panel);
      engine::GameObject* rows = world.Create("Rows", tabs[i]);
      rows->transform().SetLocalPosition(Vector3{-4.65f, 1.7f, 0.0f});
      rows->AddComponent<RowGridLayout>();
    }
    shop->_ingredientsTab = tabs[kIngredients];
    shop->_drinksTab = tabs[kDrinks];
    shop->_toolsTab = tabs[kTools];
    // GetChild(0) is the "Rows" object, the only child the loop above gave each tab. Anything
    // added to a tab before it would be taken for the container.
    shop->_ingredientsContainer = tabs[kIngredients]->transform().GetChild(0);
    shop->_drinksContainer = tabs[kDrinks]->transform().GetChild(0);
    shop->_toolsContainer = tabs[kTools]->transform().GetChild(0);
    // Every reference above has to be set before this frame, because the shop builds its rows
    // during it. Data that a test changes later needs a new set-up of the tab to be seen.
    world.StepFrames(1);
  }

  // The world is torn down first, while the stores and statics its objects use are still there.
  // Only then are these closed and reset for the next test.
  void TearDown() override {
    WorldTest::TearDown();
    platform::SaveStore::CloseInstance();
    platform::PreferenceStore::CloseInstance();
    test::ResetGameStatics();
  }

  // Any tab number other than 0 or 1 falls through to tools, here and in Levels and Published.
  static std::vector<engine::Ref<UpgradeItem>>& RowsOf(UIShop& s, int tab) {
    return tab == kIngredients ? s._upgradeFoodItem
           : tab == kDrinks    ? s._upgradeDrinkItem
                               : s._upgradeToolItem;
  }
  // The id counts through the rows of all episodes, not just the visible ones. at() throws on a
  // wrong id, which fails the test instead of reading past the list.
  UpgradeItem& Row(int tab, int id) { return *RowsOf(*shop, tab).at(static_cast<std::size_t>(id)); }
  // Returns the live list. Writing to it changes neither the save store nor the row's texts; a
  // test must set the tab up again afterwards.
  std::vector<int>& Levels(int tab) {
    return tab == kIngredients ? data->_ingrediendtUpgradeLevel
           : tab == kDrinks    ? data->_drinkUpgradeLevel
                               : data->_toolsUpgradeLevel;
  }
  // Reads the number the row published for the rest of the game: a sale price for ingredients and
  // drinks, the effect value for tools.
  float Published(int tab, int id) const {
    const std::vector<float>& list = tab == kIngredients ? content->_foodPrice
                                     : tab == kDrinks    ? content->_drinkPrice
                                                         : content->_toolPrice;
    return list.at(static_cast<std::size_t>(id));
  }
  // Rows of a tab the player can see, by row id.
  std::vector<int> ShownRows(int tab) {
    // activeInHierarchy also looks at the parents, so rows of a closed tab are left out even if
    // they are active themselves. The ids come out in ascending order.
    std::vector<int> ids;
    const auto& rows = RowsOf(*shop, tab);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i]->gameObject().activeInHierarchy()) ids.push_back(static_cast<int>(i));
    }
    return ids;
  }
  void OpenShop() {
    controller->ChangeScene(GAME_SCENE::SHOP);
    world.StepFrames(1);  // the rows take their places
  }
  // Taps through the world instead of calling the handler, so a disabled button or a locked row
  // can stop the press as it would for a player.
  void TapBuy(UpgradeItem& row) { world.Tap(&row._UpgradeButton->gameObject()); }
  static std::size_t Plays(const char* id) {
    return platform::AudioToolkit::Instance().PlayCount(id);
  }
  // Searches from the newest event back and returns nullptr if no purchase was reported. The
  // pointer leads into the kept event list, so use it before more events are reported or cleared.
  static const platform::Analytics::Event* LastUpgradeReport() {
    const auto& events = platform::Analytics::Instance().events();
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->name == "UpgradeBuysCount") return &*it;
    }
    return nullptr;
  }

  // The shop keeps the address of this template, so it has to be a member that lives through the
  // whole test, not a local of SetUp.
  engine::Template<UpgradeItem> rowTemplate;
  GameContentManager* content = nullptr;
  GameDataManager* data = nullptr;
  GameController* controller = nullptr;
  View_LocalizationSettings* language = nullptr;
  UIShop* shop = nullptr;
};

// ---- Start ---------------------------------------------------------------------------

TEST_F(ShopTest, EveryRowOfEveryEpisodePublishesItsPriceWhenTheShopStarts) {
  // The sizes are asserted first because the loops index by data row. On a fresh save each level
  // is 1, so a food price is 1.5 times its base, such as 1000 giving 1500, and a tool publishes
  // _effectLevels[1], the entry for level 1.
  ASSERT_EQ(shop->_upgradeFoodItem.size(), content->_foodDataItems.size());
  ASSERT_EQ(shop->_upgradeDrinkItem.size(), content->_drinkDataItems.size());
  ASSERT_EQ(shop->_upgradeToolItem.size(), content->_toolsDataItems.size());
  for (std::size_t i = 0; i < content->_foodDataItems.size(); ++i) {
    EXPECT_FLOAT_EQ(content->_foodPrice[i], 1.5f * content->_foodDataItems[i]._baseFoodPrice)
        << "ingredient row " << i;
  }
  for (std::size_t i = 0; i < content->_drinkDataItems.size(); ++i) {
    EXPECT_FLOAT_EQ(content->_drinkPrice[i], 1.5f * content->_drinkDataItems[i]._baseFoodPrice)
        << "drink row " << i;
  }
  for (std::size_t i = 0; i < content->_toolsDataItems.size(); ++i) {
    EXPECT_FLOAT_EQ(content->_toolPrice[i], content->_toolsDataItems[i]._effectLevels[1])
        << "tool row " << i;
  }
  // The shop is running before its screen is ever shown.
  EXPECT_TRUE(shop->_ingredientsTab->activeSelf());
  EXPECT_FALSE(shop->_toolsTab->activeSelf());
}

// ---- Price rules ---------------------------------------------------------------------

struct PriceCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters and digits.
  const char* name;
  int tab;
  int row;
  int savedLevel;
  const char* levelBefore;
  // Empty at the top level, as is priceAfter, because there is no next level to show.
  const char* levelAfter;
  // For food this is 1.5 * PRICE * level: ingredient row 0 at level 5 gives 1.5 * 1000 * 5 =
  // 7,500, and priceAfter uses level 6 for 9,000. For tools it is the effect of the level with its
  // unit.
  const char* priceBefore;
  const char* priceAfter;
  // Food costs coins up to level 5: at level 1 it is 2.2 times COST, so 6000 gives 13,200. From
  // level 6 it costs 50 diamonds for each level above 5, so level 98 gives 93 * 50 = 4,650. The
  // tool cases cost 50 diamonds times the level. "MAX" marks a row that can't be bought, and the
  // test derives its button check from that.
  const char* buyText;
  bool inDiamonds;  // only read while the row can still be bought
  float published;
  // A tool's text names the effect one step past the current level. At level 1 it says 10%, and at
  // the top, level 9, it still says 50% although priceBefore shows 45%.
  const char* description;  // "" when the case doesn't look at it
};

// Ingredient row 0: COST 6000, PRICE 1000. Drink row 0: COST 4700, PRICE 400.
// Tool row 1: effects 5, 10, ..., 50 percent.
const PriceCase kPriceCases[] = {
    {"IngredientOnAFreshSave", kIngredients, 0, 1, "LVL.1", "LVL.2", "1,500", "3,000", "13,200",
     false, 1500.0f, ""},
    {"IngredientLastCoinPurchase", kIngredients, 0, 5, "LVL.5", "LVL.6", "7,500", "9,000",
     "162,000", false, 7500.0f, ""},
    {"IngredientFirstDiamondPrice", kIngredients, 0, 6, "LVL.6", "LVL.7", "9,000", "10,500", "50",
     true, 9000.0f, ""},
    {"IngredientDiamondsRiseBy50", kIngredients, 0, 7, "LVL.7", "LVL.8", "10,500", "12,000", "100",
     true, 10500.0f, ""},
    {"IngredientBelowTheTop", kIngredients, 0, 98, "LVL.98", "LVL.99", "147,000", "148,500",
     "4,650", true, 147000.0f, ""},
    {"IngredientAtTheTop", kIngredients, 0, 99, "LVL.MAX", "", "148,500", "", "MAX", false,
     148500.0f, ""},
    {"IngredientAboveTheTopShownAsTheTop", kIngredients, 0, 140, "LVL.MAX", "", "148,500", "",
     "MAX", false, 148500.0f, ""},
    {"DrinkOnAFreshSave", kDrinks, 0, 1, "LVL.1", "LVL.2", "600", "1,200", "10,340", false, 600.0f,
     ""},
    {"DrinkFirstDiamondPrice", kDrinks, 0, 6, "LVL.6", "LVL.7", "3,600", "4,200", "50", true,
     3600.0f, ""},
    {"ToolOnAFreshSave", kTools, 1, 1, "LVL.1", "LVL.2", "5%", "10%", "50", true, 5.0f,
     "Drinks and snacks pay 10% more."},
    {"ToolLevelFive", kTools, 1, 5, "LVL.5", "LVL.6", "25%", "30%", "250", true, 25.0f, ""},
    {"ToolLevelEight", kTools, 1, 8, "LVL.8", "LVL.9", "40%", "45%", "400", true, 40.0f,
     "Drinks and snacks pay 45% more."},
    {"ToolAtTheTopShowsTheLastEffect", kTools, 1, 9, "LVL.MAX", "", "45%", "", "MAX", false, 45.0f,
     "Drinks and snacks pay 50% more."},
    {"ToolAboveTheTopShownAsTheTop", kTools, 1, 12, "LVL.MAX", "", "45%", "", "MAX", false, 45.0f,
     "Drinks and snacks pay 50% more."},
};

// Each table row runs as its own test with a fresh SetUp, so levels and money don't carry over
// between cases.
class ShopPriceTest : public ShopTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(ShopPriceTest, RowShowsAndPublishesTheLevelsPrices) {
  const PriceCase& c = GetParam();
  // Both wallets hold far more than the dearest case, 162,000 coins or 4,650 diamonds, so only the
  // level decides whether the button is on.
  GameDataManager::UpdateGold(1.0e7f);
  GameDataManager::UpdateDiamond(1.0e6f, false);
  Levels(c.tab)[static_cast<std::size_t>(c.row)] = c.savedLevel;
  shop->ChangeTabs(c.tab);

  UpgradeItem& row = Row(c.tab, c.row);
  EXPECT_EQ(row._tLevelBefore->text, c.levelBefore);
  EXPECT_EQ(row._tLevelAfter->text, c.levelAfter);
  EXPECT_EQ(row._tPriceBefore->text, c.priceBefore);
  EXPECT_EQ(row._tPriceAfter->text, c.priceAfter);
  EXPECT_EQ(row._tUpgradePrice->text, c.buyText);
  EXPECT_FLOAT_EQ(Published(c.tab, c.row), c.published);
  // Wrapped in std::string to compare the characters; comparing the bare pointer with a literal
  // would compare addresses.
  const bool buyable = std::string(c.buyText) != "MAX";
  EXPECT_EQ(row._UpgradeButton->interactable, buyable);
  if (buyable) {
    EXPECT_EQ(row.currenciesType(),
              c.inDiamonds ? CURRENCIES_TYPE::DIAMOND : CURRENCIES_TYPE::COIN);
    // The currency sprites are ordered coin at 0, diamond at 1.
    EXPECT_EQ(row._itemCurrencies->sprite,
              ItemManager::Instance->_currenciesSprites[c.inDiamonds ? 1 : 0]);
  }
  if (*c.description) {
    EXPECT_EQ(row._tDescription->text, c.description);
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, ShopPriceTest, ::testing::ValuesIn(kPriceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Buying --------------------------------------------------------------------------

struct PurchaseCase {
  const char* name;
  int tab;
  int row;
  int savedLevel;
  bool inDiamonds;
  float price;
  // The save key ends in the row id with two digits and must match the stored spelling letter by
  // letter.
  const char* levelKey;
  // The value for the level just bought: 1.5 * 1000 * 2 = 3000 for the ingredient, 1.5 * 450 * 7 =
  // 4725 for the drink, and the level 2 effect, 10, for the tool.
  float publishedAfter;
};

// One purchase for each tab, with both currencies covered. The drink starts at level 6 because
// that is the first level sold for diamonds.
const PurchaseCase kPurchases[] = {
    {"IngredientForCoins", kIngredients, 0, 1, false, 13200.0f, "IngrediendsUpgrade_Level_00",
     3000.0f},
    {"DrinkForDiamonds", kDrinks, 2, 6, true, 50.0f, "DrinksUpgrade_Level_02", 1.5f * 450 * 7},
    {"ToolForDiamonds", kTools, 1, 1, true, 50.0f, "ToolsUpgrade_Level_01", 10.0f},
};

class ShopPurchaseTest : public ShopTest, public ::testing::WithParamInterface<PurchaseCase> {
 protected:
  // Adds to the wallet the case pays from; a negative amount takes money out.
  void Fund(float amount) {
    if (GetParam().inDiamonds) {
      GameDataManager::UpdateDiamond(amount, false);
    } else {
      GameDataManager::UpdateGold(amount);
    }
  }
  float Wallet() const {
    return GetParam().inDiamonds ? GameDataManager::GetTotalDiamondCollected()
                                 : GameDataManager::GetTotalGoldCollected();
  }
  // The row at its level with exactly its price in the wallet, on the open shop.
  UpgradeItem& Prepare() {
    // Level and money go in before the shop opens, because setting the row up decides whether its
    // button is on. Opening lands on ingredients, so the wanted tab is chosen after that, and the
    // extra frame lets its rows take their places before a tap.
    const PurchaseCase& c = GetParam();
    Levels(c.tab)[static_cast<std::size_t>(c.row)] = c.savedLevel;
    Fund(c.price);
    OpenShop();
    shop->ChangeTabs(c.tab);
    world.StepFrames(1);
    return Row(c.tab, c.row);
  }
};

TEST_P(ShopPurchaseTest, ExactlyThePriceBuysTheLevelAndLeavesNothing) {
  const PurchaseCase& c = GetParam();
  // Gives the TotalStageUnlock parameter a known value to check in the report.
  UIStageSelect::totalStageUnlocked = 3;
  UpgradeItem& row = Prepare();
  ASSERT_TRUE(row._UpgradeButton->interactable);

  TapBuy(row);

  EXPECT_FLOAT_EQ(Wallet(), 0.0f);
  // The default of -1 tells a wallet saved as 0 from one that was never saved. The level check
  // below does the same.
  EXPECT_FLOAT_EQ(platform::SaveStore::Instance().Load<float>(
                      c.inDiamonds ? "TotalDiamondCollect" : "TotalCoinCollect", -1.0f),
                  0.0f);
  EXPECT_EQ(Levels(c.tab)[static_cast<std::size_t>(c.row)], c.savedLevel + 1);
  EXPECT_EQ(platform::SaveStore::Instance().Load<int>(c.levelKey, -1), c.savedLevel + 1);
  EXPECT_EQ(row._level, c.savedLevel + 1);
  EXPECT_EQ(row._tLevelBefore->text, "LVL." + std::to_string(c.savedLevel + 1));
  EXPECT_FLOAT_EQ(Published(c.tab, c.row), c.publishedAfter);
  EXPECT_EQ(Plays("sfxButtonConfirm"), 1u);
  EXPECT_EQ(Plays("sfxIngameWrongItem"), 0u);
  // Nothing left to pay the next level with.
  EXPECT_FALSE(row._UpgradeButton->interactable);

  const platform::Analytics::Event* report = LastUpgradeReport();
  ASSERT_NE(report, nullptr);
  // Asserted before the parameters are indexed. std::get throws if a value has another type, so
  // the reads below check the int and float types as well.
  ASSERT_EQ(report->parameters.size(), 4u);
  EXPECT_EQ(report->parameters[0].name, "UpgradeId");
  EXPECT_EQ(std::get<int>(report->parameters[0].value), c.row);
  EXPECT_EQ(report->parameters[1].name, "UpgradeLevels");
  EXPECT_EQ(std::get<int>(report->parameters[1].value), c.savedLevel + 1);
  EXPECT_EQ(report->parameters[2].name, "TotalStageUnlock");
  EXPECT_EQ(std::get<int>(report->parameters[2].value), 3);
  EXPECT_EQ(report->parameters[3].name, "time_elapsed");
  EXPECT_GT(std::get<float>(report->parameters[3].value), 0.0f);
}

// The press checks the wallet again: it may have shrunk since the row was set up.
TEST_P(ShopPurchaseTest, AShortWalletIsRefusedAndNothingChanges) {
  const PurchaseCase& c = GetParam();
  UpgradeItem& row = Prepare();
  ASSERT_TRUE(row._UpgradeButton->interactable);
  // The money is taken after the row was set up, so its button is still on and the press reaches
  // the wallet check. Had the wallet been short earlier, the button would be off and the check
  // never run.
  Fund(-1.0f);
  const float published = Published(c.tab, c.row);
  // Prepare changes only the level in memory, so the store may hold another value or none.
  // Comparing before and after the tap works in either case.
  const int stored = platform::SaveStore::Instance().Load<int>(c.levelKey, -1);

  TapBuy(row);

  EXPECT_EQ(Plays("sfxIngameWrongItem"), 1u);
  EXPECT_EQ(Plays("sfxButtonConfirm"), 0u);
  EXPECT_FLOAT_EQ(Wallet(), c.price - 1.0f);
  EXPECT_EQ(Levels(c.tab)[static_cast<std::size_t>(c.row)], c.savedLevel);
  EXPECT_EQ(platform::SaveStore::Instance().Load<int>(c.levelKey, -1), stored);
  EXPECT_FLOAT_EQ(Published(c.tab, c.row), published);
  EXPECT_EQ(LastUpgradeReport(), nullptr);

  // Set up again, the row's button is off.
  shop->ChangeTabs(c.tab);
  EXPECT_FALSE(row._UpgradeButton->interactable);
}

INSTANTIATE_TEST_SUITE_P(Wallets, ShopPurchaseTest, ::testing::ValuesIn(kPurchases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, ALockedRowAnswersNothingButStillPublishesItsPrice) {
  // Row 1 opens at stage-unlock count 25; a fresh save has 2.
  GameDataManager::UpdateGold(1.0e6f);
  // There is plenty of gold, so only the lock can stop the purchase. The silence checked below
  // tells this from a refusal for lack of money, which plays the wrong-item sound.
  OpenShop();
  UpgradeItem& row = Row(kIngredients, 1);
  ASSERT_TRUE(row.gameObject().activeInHierarchy());
  EXPECT_TRUE(row._unlock->activeSelf());
  EXPECT_FALSE(row._canvasGroup->interactable);
  EXPECT_EQ(row._tUnlockAt->text, "Unlocked At Stage 25");
  EXPECT_FLOAT_EQ(Published(kIngredients, 1), 1.5f * 300);

  TapBuy(row);

  EXPECT_FLOAT_EQ(GameDataManager::GetTotalGoldCollected(), 1.0e6f);
  EXPECT_EQ(Levels(kIngredients)[1], 1);
  EXPECT_EQ(Plays("sfxIngameWrongItem"), 0u);
  EXPECT_EQ(Plays("sfxButtonConfirm"), 0u);
}

// ---- Tabs ----------------------------------------------------------------------------

TEST_F(ShopTest, SecondEpisodeTabsShowItsOwnRows) {
  // Set before opening, because the tab set-up picks the rows of the chosen episode. Row ids run
  // on across episodes: the second one starts at 11 for ingredients and 3 for drinks.
  GameController::EpisodeSelectId = 1;
  OpenShop();
  EXPECT_EQ(ShownRows(kIngredients), (std::vector<int>{11, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
  // The hidden row was refreshed all the same.
  EXPECT_FLOAT_EQ(Published(kIngredients, 12), 1.5f * 300);
  EXPECT_EQ(Row(kIngredients, 11)._itemImage->sprite, ItemManager::Instance->_toppingSprites[20]);

  world.Tap(&shop->_tabs[kDrinks]->gameObject());
  EXPECT_TRUE(shop->_drinksTab->activeSelf());
  EXPECT_FALSE(shop->_ingredientsTab->activeSelf());
  EXPECT_EQ(ShownRows(kDrinks), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(Row(kDrinks, 3)._itemImage->sprite, ItemManager::Instance->_drinkSprites[10]);
  // Sprite 1 marks the open tab and sprite 0 the others.
  EXPECT_EQ(shop->_tabs[kDrinks]->sprite, ItemManager::Instance->_tabsSprites[1]);
  EXPECT_EQ(shop->_tabs[kIngredients]->sprite, ItemManager::Instance->_tabsSprites[0]);
}

TEST_F(ShopTest, TheShopScreenOpensOnIngredients) {
  OpenShop();
  // Leaves the shop on another tab, so the check after reopening can't pass just because
  // ingredients was still open.
  shop->ChangeTabs(kTools);
  controller->ChangeScene(GAME_SCENE::STAGE_SELECTION);

  OpenShop();
  EXPECT_TRUE(shop->_ingredientsTab->activeSelf());
  EXPECT_FALSE(shop->_toolsTab->activeSelf());
}

TEST_F(ShopTest, BackButtonStepsBackToTheStagesAndAsksForACloudSave) {
  OpenShop();
  shop->BackButton();
  EXPECT_EQ(GameController::CurScene, GAME_SCENE::STAGE_SELECTION);
  // Its own click, then the back step's.
  EXPECT_EQ(Plays("sfxButtonBack"), 2u);
  // No cloud save goes through in this setup; the log line is the proof that one was asked for.
  EXPECT_TRUE(world.log().Contains("Cloud save skipped"));
}

// The cloud merge raises levels and then refreshes the tabs in order 0, 1, 2.
TEST_F(ShopTest, UpdateAfterACloudMergeRepublishesEveryTabAndEndsOnTools) {
  data->_ingrediendtUpgradeLevel[0] = 4;
  data->_drinkUpgradeLevel[1] = 3;
  data->_toolsUpgradeLevel[4] = 5;
  // Each call also opens the tab it refreshes, so the last one leaves tools showing. Tool row 4
  // gains 2 seconds a level, which makes 10 at level 5.
  for (int tab = 0; tab < UIShop::TAB_COUNT; ++tab) shop->UpdateTabAfterUpgrade(tab);
  EXPECT_FLOAT_EQ(Published(kIngredients, 0), 1.5f * 1000 * 4);
  EXPECT_FLOAT_EQ(Published(kDrinks, 1), 1.5f * 350 * 3);
  EXPECT_FLOAT_EQ(Published(kTools, 4), 10.0f);
  EXPECT_TRUE(shop->_toolsTab->activeSelf());
  EXPECT_FALSE(shop->_ingredientsTab->activeSelf());
}

// ---- Language ------------------------------------------------------------------------

// The waiting bench's unit is "Detik" in the table. Each step switches the language (or
// keeps it) and sets the tools up again.
TEST_F(ShopTest, TheTimeUnitFollowsTheLanguageOnEverySetUp) {
  // Each language is set up twice in a row and English comes back at the end, so a unit replaced
  // once must neither be replaced again nor get stuck in the other language.
  struct Step {
    const char* language;
    const char* priceBefore;
    const char* priceAfter;
    const char* description;
    // The unit expected in the data table itself after the set-up, since switching the language
    // changes the table's entry and not just the shown text. In English the table and description
    // use "s" while the prices say "Seconds".
    const char* tableSymbol;
  };
  const Step steps[] = {
      {"English", "2 Seconds", "4 Seconds", "Customers wait 4s longer.", "s"},
      {"English", "2 Seconds", "4 Seconds", "Customers wait 4s longer.", "s"},
      {"Indonesia", "2 Detik", "4 Detik", "Pelanggan mau menunggu 4 Detik lebih lama.", "Detik"},
      {"Indonesia", "2 Detik", "4 Detik", "Pelanggan mau menunggu 4 Detik lebih lama.", "Detik"},
      {"English", "2 Seconds", "4 Seconds", "Customers wait 4s longer.", "s"},
  };
  UpgradeItem& bench = Row(kTools, 4);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.language);
    language->SetLanguage(step.language);
    shop->ChangeTabs(kTools);
    EXPECT_EQ(bench._tPriceBefore->text, step.priceBefore);
    EXPECT_EQ(bench._tPriceAfter->text, step.priceAfter);
    EXPECT_EQ(bench._tDescription->text, step.description);
    EXPECT_EQ(content->_toolsDataItems[4]._symbol, step.tableSymbol);
    EXPECT_EQ(bench._tPriceLabel->text, "Time");
    // Percent tools keep their unit and their caption.
    EXPECT_EQ(Row(kTools, 1)._tPriceBefore->text, "5%");
    EXPECT_EQ(Row(kTools, 1)._tPriceLabel->text, "Price");
  }
  // The published number carries no unit and stays at the level 1 effect whatever the language.
  EXPECT_FLOAT_EQ(Published(kTools, 4), 2.0f);
}

// A tools row full of placeholders and with a long symbol (a table of many MiB once took
// gigabytes here) gives a description of bounded length, at once.
TEST_F(ShopTest, ADescriptionFullOfPlaceholdersStaysBounded) {
  language->SetLanguage("English");
  ToolsDataClass& row = content->_toolsDataItems[1];
  std::string desc;
  // The text is 600,000 bytes long and each [y] stands for the 1000-byte symbol, so filling it in
  // completely would take about 100 MB. The result must stop at kMaxDescriptionBytes without
  // leaving a raw [x] behind. It starts with 10, the level 2 effect, followed by the symbol.
  for (int i = 0; i < 100000; ++i) desc += "[x][y]";
  row._descEng = desc;
  row._symbol = std::string(1000, '%');
  shop->ChangeTabs(kTools);
  const std::string& shown = Row(kTools, 1)._tDescription->text;
  EXPECT_LE(shown.size(), UpgradeItem::kMaxDescriptionBytes);
  EXPECT_EQ(shown.find("[x]"), std::string::npos);
  EXPECT_TRUE(shown.starts_with("10%%%"));
}

TEST_F(ShopTest, RowNamesAndUnlockTextsFollowTheLanguage) {
  language->SetLanguage("Indonesia");
  // ChangeTabs refreshes only the tab it is given, so both are visited after the language switch.
  // The drink row keeps its new text while its tab is closed, which is why it can be read later.
  shop->ChangeTabs(kDrinks);
  shop->ChangeTabs(kIngredients);
  EXPECT_EQ(Row(kIngredients, 2)._tItemName->text, "Ceker Ayam");
  EXPECT_EQ(Row(kIngredients, 1)._tUnlockAt->text, "Tersedia Setelah Stage Ke 25");
  EXPECT_EQ(Row(kDrinks, 0)._tItemName->text, "Tempe Mendoan");
  language->SetLanguage("English");
  shop->ChangeTabs(kIngredients);
  EXPECT_EQ(Row(kIngredients, 2)._tItemName->text, "Chicken Feet");
}

}  // namespace
