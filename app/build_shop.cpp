/*
 * Builds the shop's object tree once and leaves the running of it to the shop component. The row
 * template only gets its builder here; when the shop starts it makes its rows from that template,
 * through BuildUpgradeRow, which hands the parts that change to the row's own component. BuildShop
 * lays the panel out from back to front, because a sibling made later draws on top, and gives the
 * shop its tab faces, panels and row containers by tab index. The scene takes the handles and the
 * templates at the end.
 */
#include "app/build_shop.h"

#include <array>
#include <memory>
#include <string>

#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "screens/row_grid_layout.h"
#include "screens/ui_shop.h"
#include "screens/upgrade_item.h"

namespace app {

namespace {

using engine::Color;
using engine::TextAlignment;
using engine::Vector2;
using engine::Vector3;

constexpr Color kInk{0.29f, 0.18f, 0.1f, 1.0f};      // names and levels
constexpr Color kSoftInk{0.47f, 0.38f, 0.3f, 1.0f};  // captions and descriptions
constexpr Color kPriceInk{0.1f, 0.45f, 0.2f, 1.0f};  // sale prices
constexpr Color kLight{1.0f, 1.0f, 1.0f, 1.0f};      // on buttons and the lock cover

// One row card: picture, name, level and sale price now and after the upgrade, the
// description, the buy button with its price, and the lock cover over everything.
UpgradeItem* BuildUpgradeRow(engine::Scene& scene) {
  const float w = ShopLayout::kRowW;
  const float h = ShopLayout::kRowH;
  engine::GameObject* root = scene.CreateObject("UpgradeRow");
  root->SetRectSize(Vector2{w, h});
  auto* row = root->AddComponent<UpgradeItem>();
  row->_canvasGroup = root->AddComponent<engine::CanvasGroup>();

  Picture(scene, "Card", root, "shop/row_card", {}, Vector2{w, h});
  Picture(scene, "PicturePlate", root, "shop/picture_plate", Vector3{-1.0f, 0.3f, 0.0f},
          Vector2{0.9f, 0.9f});
  // The picture's box is 0.74 wide on a 0.9 plate with the same centre, which leaves 0.08 of the
  // plate showing on each side.
  engine::Image* picture =
      Picture(scene, "Picture", root, "", Vector3{-1.0f, 0.3f, 0.0f}, Vector2{0.74f, 0.74f});
  // Pictures that are not square keep their proportions inside the square box instead of being
  // stretched to fill it.
  picture->preserveAspect = true;
  row->_itemImage = picture;

  row->_tItemName = Label(scene, "Name", root, Vector3{0.42f, 0.6f, 0.0f}, Vector2{1.95f, 0.34f},
                          19.0f, kInk, TextAlignment::Left);
  row->_tLevelBefore = Label(scene, "LevelBefore", root, Vector3{0.02f, 0.27f, 0.0f},
                             Vector2{0.8f, 0.28f}, 16.0f, kInk);
  // The arrow stands midway between the two levels, (0.02 + 0.92) / 2 = 0.47, and the prices below
  // use the same three columns. Its text is fixed, so the row keeps no handle to it.
  Label(scene, "LevelArrow", root, Vector3{0.47f, 0.27f, 0.0f}, Vector2{0.2f, 0.28f}, 16.0f,
        kSoftInk, TextAlignment::Center, "▸");
  row->_tLevelAfter = Label(scene, "LevelAfter", root, Vector3{0.92f, 0.27f, 0.0f},
                            Vector2{0.8f, 0.28f}, 16.0f, kInk);
  row->_tPriceLabel = Label(scene, "PriceLabel", root, Vector3{0.47f, 0.02f, 0.0f},
                            Vector2{1.8f, 0.22f}, 13.0f, kSoftInk, TextAlignment::Center, "Price");
  row->_tPriceBefore = Label(scene, "PriceBefore", root, Vector3{0.02f, -0.22f, 0.0f},
                             Vector2{0.8f, 0.28f}, 16.0f, kPriceInk);
  Label(scene, "PriceArrow", root, Vector3{0.47f, -0.22f, 0.0f}, Vector2{0.2f, 0.28f}, 16.0f,
        kSoftInk, TextAlignment::Center, "▸");
  row->_tPriceAfter = Label(scene, "PriceAfter", root, Vector3{0.92f, -0.22f, 0.0f},
                            Vector2{0.8f, 0.28f}, 16.0f, kPriceInk);
  // The description's box ends at x = -0.67 + 0.75 = 0.08 and the buy button begins at 0.87 - 0.55
  // = 0.32, so the two share the bottom of the card without touching.
  row->_tDescription = Label(scene, "Description", root, Vector3{-0.67f, -0.52f, 0.0f},
                             Vector2{1.5f, 0.56f}, 12.5f, kSoftInk, TextAlignment::Left);

  engine::Image* buttonFace = Picture(scene, "BuyButton", root, "shop/buy_button",
                                      Vector3{0.87f, -0.57f, 0.0f}, Vector2{1.1f, 0.44f}, true);
  // The currency icon and the price are children of the button, so their positions count from its
  // centre and they follow it if it is moved.
  engine::GameObject* buttonGo = &buttonFace->gameObject();
  auto* button = buttonGo->AddComponent<engine::Button>();
  button->onClick.AddListener([row] { row->OnUpgradeButtonPressed(); });
  row->_UpgradeButton = button;
  row->_itemCurrencies =
      Picture(scene, "Currency", buttonGo, "", Vector3{-0.34f, 0.0f, 0.0f}, Vector2{0.3f, 0.3f});
  row->_tUpgradePrice = Label(scene, "BuyPrice", buttonGo, Vector3{0.12f, 0.0f, 0.0f},
                              Vector2{0.78f, 0.36f}, 16.0f, kLight);

  // The cover catches taps, so nothing under it answers.
  engine::GameObject* cover =
      &Picture(scene, "Lock", root, "shop/lock_cover", {}, Vector2{w, h}, true)->gameObject();
  Picture(scene, "Padlock", cover, "shop/padlock", Vector3{0.0f, 0.3f, 0.0f},
          Vector2{0.55f, 0.55f});
  row->_tUnlockAt = Label(scene, "UnlockAt", cover, Vector3{0.0f, -0.38f, 0.0f},
                          Vector2{2.7f, 0.5f}, 16.0f, kLight);
  // A new row starts uncovered. The padlock and the unlock text are children of the cover, so
  // switching this one object shows or hides the whole lock.
  cover->SetActive(false);
  row->_unlock = cover;
  return row;
}

}  // namespace

void BuildShop(engine::Engine& engine, StallScene& scene) {
  engine::Scene& s = engine.scene();
  auto templates = std::make_shared<ShopTemplates>();
  templates->upgradeRow.SetBuilder([](engine::Scene& sc) { return BuildUpgradeRow(sc); });

  // Active from the first frame: the rows are built, and the price lists filled, when the
  // shop starts, whatever screen is up.
  engine::GameObject* shopGo = Node(s, "Shop", nullptr);
  auto* shop = shopGo->AddComponent<UIShop>();
  // The shop keeps the template's address, so the template must stay where it is for as long as
  // the shop may build rows. Moving the shared pointer into the scene at the end hands over
  // ownership and leaves that address unchanged.
  shop->_upgradeItemPrefab = &templates->upgradeRow;

  // The panel is a child of the shop's object, so hiding it takes the screen away while the shop
  // component above it stays active.
  engine::GameObject* panel = Node(s, "ShopPanel", shopGo);
  // Over play: the dimmed screen catches every tap that misses the shop.
  Picture(s, "Dim", panel, "shop/dim", {}, Vector2{12.8f, 7.2f}, true);
  // The board runs from 2.12 down to -3.6, which gives a height of 5.72 and a centre at -0.74.
  const float boardH = ShopLayout::kBoardTop - ShopLayout::kBoardBottom;
  const float boardY = (ShopLayout::kBoardTop + ShopLayout::kBoardBottom) * 0.5f;
  Picture(s, "Header", panel, "shop/header", Vector3{0.0f, ShopLayout::kTitleY, 0.0f},
          Vector2{12.8f, 0.9f});
  TermLabel(s, "Title", panel, Vector3{0.0f, ShopLayout::kTitleY, 0.0f}, Vector2{4.0f, 0.7f}, 38.0f,
            kLight, "Shop_Title");

  engine::Image* backFace =
      Picture(s, "BackButton", panel, "shop/back_button",
              Vector3{-5.55f, ShopLayout::kTitleY, 0.0f}, Vector2{1.3f, 0.62f}, true);
  auto* back = backFace->gameObject().AddComponent<engine::Button>();
  back->onClick.AddListener([shop] { shop->BackButton(); });
  scene.shopBackButton = &backFace->gameObject();
  TermLabel(s, "Label", &backFace->gameObject(), {}, Vector2{1.2f, 0.5f}, 20.0f, kLight,
            "Shop_Back");

  // Made before the tabs, so that the rows draw over the board.
  Picture(s, "Board", panel, "shop/board", Vector3{0.0f, boardY, 0.0f}, Vector2{12.8f, boardH});

  // One entry per tab, in the shop's index order. The same index picks the face in _tabs, the
  // argument of ChangeTabs and the slot in the two arrays below, so reordering the entries also
  // means reordering the assignments after the loop.
  struct Tab {
    const char* button;
    const char* panel;
    const char* term;
    float x;
  };
  constexpr std::array<Tab, UIShop::TAB_COUNT> kTabs{
      {{"IngredientsTabButton", "IngredientsTab", "Shop_Tab_Ingredients", -3.3f},
       {"DrinksTabButton", "DrinksTab", "Shop_Tab_Drinks", 0.0f},
       {"ToolsTabButton", "ToolsTab", "Shop_Tab_Tools", 3.3f}}};
  std::array<engine::Ref<engine::GameObject>, UIShop::TAB_COUNT> panels;
  std::array<engine::Ref<engine::Transform>, UIShop::TAB_COUNT> containers;
  // Four rows of 3.0 with three gaps of 0.1 between them make 12.3, which fits the 12.8 wide
  // screen.
  const float gridW =
      ShopLayout::kColumns * ShopLayout::kRowW + (ShopLayout::kColumns - 1) * ShopLayout::kGap;
  // The centre of the top left cell, not its corner: x = -6.15 + 1.5 = -4.65 and y = 2.12 - 0.1 -
  // 0.85 = 1.17. The grid is thus centred on the screen and starts one gap below the board's top.
  const Vector3 firstCell{-gridW * 0.5f + ShopLayout::kRowW * 0.5f,
                          ShopLayout::kBoardTop - ShopLayout::kGap - ShopLayout::kRowH * 0.5f,
                          0.0f};
  for (int i = 0; i < UIShop::TAB_COUNT; ++i) {
    const Tab& tab = kTabs[static_cast<std::size_t>(i)];
    engine::Image* face =
        Picture(s, tab.button, panel, "catalog/tab_normal", Vector3{tab.x, ShopLayout::kTabY, 0.0f},
                Vector2{3.1f, 0.62f}, true);
    auto* button = face->gameObject().AddComponent<engine::Button>();
    // The index is captured by value: each button needs its own, and the loop's variable is gone
    // by the time of a tap.
    button->onClick.AddListener([shop, i] { shop->ChangeTabs(i); });
    TermLabel(s, "Label", &face->gameObject(), {}, Vector2{3.0f, 0.5f}, 22.0f, kInk, tab.term);
    shop->_tabs[static_cast<std::size_t>(i)] = face;

    engine::GameObject* tabPanel = Node(s, tab.panel, panel);
    engine::GameObject* container = Node(s, "Rows", tabPanel, firstCell);
    auto* layout = container->AddComponent<RowGridLayout>();
    layout->columns = ShopLayout::kColumns;
    layout->cellSize = Vector2{ShopLayout::kRowW, ShopLayout::kRowH};
    layout->spacing = Vector2{ShopLayout::kGap, ShopLayout::kGap};
    panels[static_cast<std::size_t>(i)] = tabPanel;
    containers[static_cast<std::size_t>(i)] = &container->transform();
  }
  // The shop has a named field per tab, so the slots are matched by hand here; a further tab needs
  // its own lines as well as an entry in kTabs.
  shop->_ingredientsTab = panels[0];
  shop->_drinksTab = panels[1];
  shop->_toolsTab = panels[2];
  shop->_ingredientsContainer = containers[0];
  shop->_drinksContainer = containers[1];
  shop->_toolsContainer = containers[2];

  // Left active so the labels' language views wake now and follow every switch; the
  // screen router hides the panel when it wakes.

  scene.shop = shop;
  scene.shopPanel = panel;
  scene.shopTemplates = std::move(templates);
}

}  // namespace app
