#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/game_enums.h"
#include "engine/button.h"
#include "engine/canvas_group.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/text.h"

class ToolsDataClass;

// One upgrade row of the shop: an ingredient, drink or tool of the content tables at its
// saved level. Every set-up writes the row's current sale price (or tool effect) into the
// price list that play reads, at the row's index.
class UpgradeItem : public engine::Component {
 public:
  // Highest level an ingredient or drink row reaches (its next level is capped there too).
  static constexpr int MAX_ROW_LEVEL = 99;
  // A tool is at its maximum at this level; levels above it are shown and priced as it.
  static constexpr int MAX_TOOL_LEVEL = 9;
  // From this level on an ingredient or drink upgrade costs diamonds.
  static constexpr int FIRST_DIAMOND_LEVEL = 6;

  engine::Ref<engine::Image> _itemImage;
  engine::Ref<engine::Image> _itemCurrencies;  // icon of the price currency
  int _id = 0;                                 // row index in its table and price list
  int _level = 0;                              // level shown by the last set-up
  float _upgradePrice = 0.0f;                  // coin price of the next level
  float _upgradePriceDiamond = 0.0f;           // diamond price of the next level
  engine::Ref<engine::Text> _tLevelBefore;
  engine::Ref<engine::Text> _tLevelAfter;
  engine::Ref<engine::Text> _tPriceBefore;
  engine::Ref<engine::Text> _tPriceAfter;
  engine::Ref<engine::Text> _tPriceLabel;  // caption over the two prices
  engine::Ref<engine::Text> _tItemName;
  engine::Ref<engine::Text> _tUpgradePrice;
  engine::Ref<engine::Text> _tDescription;
  engine::Ref<engine::Text> _tUnlockAt;
  UPGRADE_TYPE _upgradeType = UPGRADE_TYPE::INGREDIENT;  // equals the tab id
  engine::Ref<engine::Button> _UpgradeButton;
  engine::Ref<engine::GameObject> _unlock;        // lock overlay
  engine::Ref<engine::CanvasGroup> _canvasGroup;  // gates every control of the row

  // Fills the row and publishes `price` into its price list.
  void SetUp(int id, std::string_view name, std::string_view desc, int level, int levelNext,
             float price, float priceNext, float UpgradePrice, UPGRADE_TYPE upgradeType,
             std::string_view symbols);
  // Recomputes the row from its table row and saved level, then SetUp.
  void UpdateContent();
  // The buy button.
  void OnUpgradeButtonPressed();

  CURRENCIES_TYPE currenciesType() const { return _currenciesType; }
  bool atMaximum() const { return _atMaximum; }

  // ---- Price rules (shared with the shop's first set-up of every row) -----------------
  // Coin price of the next level at `level`: COST x (2.0 + 0.2 level) x (2 level - 1).
  static float CoinPrice(int cost, int level);
  // Sale price of an ingredient or drink at `level`: 1.5 x PRICE x level.
  static float SalePrice(int price, int level);
  // The saved level as the row shows and prices it: at least 1, at most the row's maximum.
  static int ShownLevel(int savedLevel, UPGRADE_TYPE type);
  // The next level, capped at 99.
  static int NextLevel(int level, UPGRADE_TYPE type);
  // The saved level of row `id` of a table (1, with a warning, when there is none).
  static int SavedLevel(UPGRADE_TYPE type, int id);
  // A tool's effect at `level` (0 outside its effect list).
  static float EffectAt(const ToolsDataClass& tool, int level);

  // A row's description with its values filled in is cut to this length.
  static constexpr std::size_t kMaxDescriptionBytes = 1024;

  // The plain short form of a number.
  static std::string FormatShort(float value);
  static constexpr std::size_t kShortLength = 64;
  // The same into `out`; the view points into it.
  static std::string_view FormatShort(float value, char (&out)[kShortLength]);

 private:
  // The unlock text's longest form: its lead and a stage number of any int.
  static constexpr std::size_t kUnlockRoom = 40;
  void KeepRoom();
  void SetButtonEnabled(bool enabled);
  static void SetText(const engine::Ref<engine::Text>& text, std::string_view value);
  static void SetLevelText(const engine::Ref<engine::Text>& text, int level);
  static void SetAmountText(const engine::Ref<engine::Text>& text, float value);
  // A tool's value followed by its unit.
  void SetEffectText(const engine::Ref<engine::Text>& text, float value);

  int curLevel = 0;
  int nextLevel = 0;
  float baseUpgradePrice = 0.0f;  // the row's COST
  float upgradePrice = 0.0f;
  float baseIngredientsPrice = 0.0f;  // the row's PRICE, or a tool's current effect
  float ingredientsPrice = 0.0f;
  float ingredientsPriceAfter = 0.0f;
  std::string _itemName;
  std::string desc;
  std::string _symbols;  // unit text after tool values
  CURRENCIES_TYPE _currenciesType = CURRENCIES_TYPE::COIN;
  bool _atMaximum = false;
};
