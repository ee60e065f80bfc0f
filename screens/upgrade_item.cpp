/*
 * Prices, draws and sells one shop row. UpdateContent reads the table row and the saved level,
 * works out prices or tool effects and hands them to SetUp, which fills the labels, picks the
 * currency, sets the button and publishes the current value to the price list.
 * OnUpgradeButtonPressed relies on the currency, price and maximum flag that the last SetUp left,
 * so a row has to be set up before it can sell. A purchase raises the saved level first and
 * refreshes afterwards, because the refresh takes its level from the saved list.
 */
#include "screens/upgrade_item.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "core/number_format.h"
#include "core/tools_data_class.h"
#include "engine/log.h"
#include "screens/ui_shop.h"

namespace {

// Tools pay the plain product, 50 at level 1 and 400 at level 8. Ingredient and drink rows also
// subtract the offset, so level 6 costs 50 x 6 - 250 = 50 and level 7 costs 100.
constexpr float kDiamondPerLevel = 50.0f;
constexpr float kDiamondOffset = 250.0f;  // 50 x level - 250 from the first diamond level
const engine::Color kButtonOff{0.8f, 0.8f, 0.8f, 0.45f};

// The saved level list of a row type.
std::vector<int>* LevelsOf(GameDataManager& data, UPGRADE_TYPE type) {
  // The pointer leads into the manager's own list, so the increment in OnUpgradeButtonPressed
  // changes the kept level and not a copy.
  switch (type) {
    case UPGRADE_TYPE::INGREDIENT:
      return &data._ingrediendtUpgradeLevel;
    case UPGRADE_TYPE::DRINK:
      return &data._drinkUpgradeLevel;
    case UPGRADE_TYPE::TOOL:
      return &data._toolsUpgradeLevel;
  }
  // Reached only by a value outside the three types; callers test for null.
  return nullptr;
}

// Points into the content tables, so that SetUp can write the current price of a row in place.
std::vector<float>* PriceListOf(GameContentManager& content, UPGRADE_TYPE type) {
  switch (type) {
    case UPGRADE_TYPE::INGREDIENT:
      return &content._foodPrice;
    case UPGRADE_TYPE::DRINK:
      return &content._drinkPrice;
    case UPGRADE_TYPE::TOOL:
      return &content._toolPrice;
  }
  return nullptr;
}

// Replaces every `from` in one pass: replacing in place moved the rest of the text each
// time (a long description full of placeholders took seconds). The result stops at
// kMaxDescriptionBytes, so a long symbol repeated by every placeholder can't multiply it.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // An empty `from` would match at every position without moving `start` forward, so it has to be
  // turned away before the loop.
  if (from.empty() || text.find(from) == std::string::npos) return;
  // Built in one kept buffer and copied back: the rows refresh on every tab change.
  static std::string out;
  // The buffer is shared by every call, so the previous text must go first; clearing leaves its
  // memory in place.
  out.clear();
  out.reserve(std::min(text.size(), UpgradeItem::kMaxDescriptionBytes));
  std::size_t start = 0;
  // Copies the text before a match, then the replacement, and goes on behind the match. For "+[x]
  // now" with "2.5" it appends "+", "2.5" and " now". Inserted text is never searched again, so a
  // replacement that contains the placeholder can't loop.
  while (out.size() < UpgradeItem::kMaxDescriptionBytes) {
    const std::size_t at = text.find(from, start);
    out.append(text, start, at == std::string::npos ? std::string::npos : at - start);
    if (at == std::string::npos) break;
    out.append(to);
    start = at + from.size();
  }
  if (out.size() > UpgradeItem::kMaxDescriptionBytes) {
    // In UTF-8, bytes of the form 10xxxxxx continue a character, so the cut steps back to a
    // character's first byte. If a three-byte character starts at byte 1023, byte 1024 is a
    // continuation, the cut moves to 1023 and the whole character is dropped instead of leaving a
    // broken piece.
    std::size_t cut = UpgradeItem::kMaxDescriptionBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  text.assign(out);
}

// Strips spaces only, no tabs or line breaks. The result points into the caller's text and is
// valid only as long as that text is.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Returns a reference, so the fallback is static and outlives the call. Ingredient and drink ids
// are translated for the episode, while a tool's id is used as the index directly.
const std::string& Picture(UPGRADE_TYPE type, int id, int episode) {
  static const std::string kNone;
  const ItemManager* catalog = ItemManager::Instance;
  if (!catalog) return kNone;
  switch (type) {
    case UPGRADE_TYPE::INGREDIENT:
      return ItemManager::PictureAt(catalog->_toppingSprites,
                                    ItemIndexRules::ShopIngredientPicture(id, episode));
    case UPGRADE_TYPE::DRINK:
      return ItemManager::PictureAt(catalog->_drinkSprites,
                                    ItemIndexRules::ShopDrinkPicture(id, episode));
    case UPGRADE_TYPE::TOOL:
      return ItemManager::PictureAt(catalog->_toolsSprites, id);
  }
  return kNone;
}

// The currency's enum value is the index into the currency pictures, so their order must match the
// enum.
const std::string& CurrencyPicture(CURRENCIES_TYPE type) {
  static const std::string kNone;
  const ItemManager* catalog = ItemManager::Instance;
  if (!catalog) return kNone;
  return ItemManager::PictureAt(catalog->_currenciesSprites, static_cast<int>(type));
}

// Unlock text and lock of an ingredient or drink row.
template <class Row>
void ApplyLock(const Row& row, UPGRADE_TYPE type, const engine::Ref<engine::Text>& unlockText,
               const engine::Ref<engine::GameObject>& overlay,
               const engine::Ref<engine::CanvasGroup>& group) {
  // The unlock number includes 100 for each episode id, which is taken off for display. In episode
  // 1 an _unlockAt of 112 shows stage 12 for an ingredient and 11 for a drink.
  const int e = GameController::EpisodeSelectId;
  const int stage = row._unlockAt - 100 * e - (type == UPGRADE_TYPE::DRINK ? 1 : 0);
  if (engine::Text* text = unlockText.Get()) {
    // Written into the label's own string: the rows refresh on every tab change.
    const std::string_view lead =
        UIShop::IsEnglish() ? "Unlocked At Stage " : "Tersedia Setelah Stage Ke ";
    char number[16];
    const char* const end = std::to_chars(number, number + sizeof number, stage).ptr;
    text->text.assign(lead);
    text->text.append(number, static_cast<std::size_t>(end - number));
  }
  GameDataManager* data = GameDataManager::Instance.Get();
  // The lock compares the full unlock number, not the stage shown in the label. Without the data
  // manager the row appears unlocked, but the purchase is still refused for lack of a level list.
  const bool locked = data && data->GetStageUnlockCount() < row._unlockAt;
  if (engine::GameObject* o = overlay.Get()) o->SetActive(locked);
  // This flag does more than grey out the controls: OnUpgradeButtonPressed reads it to refuse a
  // locked row.
  if (engine::CanvasGroup* g = group.Get()) g->interactable = !locked;
}

}  // namespace

// The fallback level is only returned, not stored, so the saved list stays as it is.
int UpgradeItem::SavedLevel(UPGRADE_TYPE type, int id) {
  GameDataManager* data = GameDataManager::Instance.Get();
  std::vector<int>* levels = data ? LevelsOf(*data, type) : nullptr;
  if (!levels || !ItemIndexRules::InRange(*levels, id)) {
    engine::Log::Warning("UpgradeItem: no saved level for row " + std::to_string(id) +
                         "; showing level 1");
    return 1;
  }
  return (*levels)[static_cast<std::size_t>(id)];
}

// Both factors grow with the level. With the header's 2.0 and 0.2, a cost of 100 gives 100 x 2.2 x
// 1 = 220 at level 1 and 100 x 3.0 x 9 = 2700 at level 5.
float UpgradeItem::CoinPrice(int cost, int level) {
  return static_cast<float>(cost) *
         (UIShop::_upgradeMuliplier + UIShop::_upgradeIncrement * static_cast<float>(level)) *
         static_cast<float>(2 * level - 1);
}

float UpgradeItem::SalePrice(int price, int level) {
  return UIShop::_ingredientPriceMuliplier * static_cast<float>(price) * static_cast<float>(level);
}

// Limits the level for display and pricing only: a saved 12 counts as 9 for a tool, and a saved
// 120 as 99 for other rows.
int UpgradeItem::ShownLevel(int savedLevel, UPGRADE_TYPE type) {
  // A level below 1 would give a negative coin price; only a damaged save can hold one.
  if (savedLevel < 1) {
    engine::Log::Warning("UpgradeItem: saved level " + std::to_string(savedLevel) +
                         " is below 1; showing level 1");
    return 1;
  }
  const int top = type == UPGRADE_TYPE::TOOL ? MAX_TOOL_LEVEL : MAX_ROW_LEVEL;
  return savedLevel > top ? top : savedLevel;
}

int UpgradeItem::NextLevel(int level, UPGRADE_TYPE type) {
  const int next = level + 1;
  if (next >= ItemManager::maxLevel) return MAX_ROW_LEVEL;
  // A tool at level 9 gets 99 instead of 10. SetUp needs just a value of 10 or more to recognise
  // the maximum, so 99 serves as the mark here, not as a level the tool can reach.
  if (type == UPGRADE_TYPE::TOOL && next >= MAX_TOOL_LEVEL + 1) return MAX_ROW_LEVEL;
  return next;
}

float UpgradeItem::EffectAt(const ToolsDataClass& tool, int level) {
  return GameContentManager::PriceAt(tool._effectLevels, level);
}

// Copies the characters into a string before the local buffer they lie in goes away.
std::string UpgradeItem::FormatShort(float value) {
  char buffer[kShortLength];
  return std::string(FormatShort(value, buffer));
}

std::string_view UpgradeItem::FormatShort(float value, char (&out)[kShortLength]) {
  // The shortest plain decimal that reads back as the same float: 4, 2.5, 0.1.
  const auto result = std::to_chars(out, out + kShortLength, value, std::chars_format::fixed);
  // A number whose plain form needs more than 64 characters doesn't fit and shows as "0". That
  // view points to a literal, not into `out`.
  if (result.ec != std::errc()) return "0";
  return std::string_view(out, static_cast<std::size_t>(result.ptr - out));
}

// The row's labels are written within the strings they have: the rows refresh on every tab
// change, and a text built on the side would be a new string each time.
void UpgradeItem::SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
  if (engine::Text* t = text.Get()) t->text.assign(value);
}

// The digits are written straight after the four prefix characters. The longest int takes 11
// characters, so 15 of the 16 bytes are enough.
void UpgradeItem::SetLevelText(const engine::Ref<engine::Text>& text, int level) {
  char buffer[16] = "LVL.";
  const char* const end = std::to_chars(buffer + 4, buffer + sizeof buffer, level).ptr;
  SetText(text, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void UpgradeItem::SetAmountText(const engine::Ref<engine::Text>& text, float value) {
  char buffer[NumberFormat::kMaxN0Length + 1];
  SetText(text, std::string_view(buffer, NumberFormat::N0(value, buffer, sizeof buffer)));
}

// Appends the stored unit, so SetUp has to assign _symbols before calling this.
void UpgradeItem::SetEffectText(const engine::Ref<engine::Text>& text, float value) {
  engine::Text* t = text.Get();
  if (!t) return;
  char buffer[kShortLength];
  t->text.assign(FormatShort(value, buffer));
  t->text.append(_symbols);
}

void UpgradeItem::SetButtonEnabled(bool enabled) {
  engine::Button* button = _UpgradeButton.Get();
  if (!button) return;
  button->interactable = enabled;
  // A disabled button looks faded, as a tinted button would.
  if (auto* face = button->GetComponent<engine::Image>()) {
    face->color = enabled ? engine::Color::white() : kButtonOff;
  }
}

// The first set-up comes with the row's making; later ones write the unlock text and the
// picture (a row of another episode is first refreshed long after) and may switch the
// price's currency. They get their room here, once.
void UpgradeItem::KeepRoom() {
  // Reserves only when the room is too small, so although every set-up comes through here, later
  // calls find nothing to do.
  if (engine::Text* unlock = _tUnlockAt.Get(); unlock && unlock->text.capacity() < kUnlockRoom) {
    unlock->text.reserve(kUnlockRoom);
  }
  const ItemManager* catalog = ItemManager::Instance;
  if (!catalog) return;
  // After the loop the string can hold the longest name in the list, so assigning a picture from
  // it later needs no new memory.
  const auto roomFor = [](engine::Image* image, const auto& pictures) {
    if (!image) return;
    for (const std::string& picture : pictures) {
      if (image->sprite.capacity() < picture.size()) image->sprite.reserve(picture.size());
    }
  };
  roomFor(_itemCurrencies.Get(), catalog->_currenciesSprites);
  // A row of another episode has no picture until that episode is first shown.
  engine::Image* picture = _itemImage.Get();
  roomFor(picture, catalog->_toppingSprites);
  roomFor(picture, catalog->_drinkSprites);
  roomFor(picture, catalog->_toolsSprites);
}

// The texts may be this row's own (a refresh): assign copies within the strings it has.
void UpgradeItem::SetUp(int id, std::string_view name, std::string_view description, int level,
                        int levelNext, float price, float priceNext, float UpgradePrice,
                        UPGRADE_TYPE upgradeType, std::string_view symbols) {
  KeepRoom();
  _level = level;
  _id = id;
  _upgradeType = upgradeType;
  // On a refresh `symbols` may view _symbols itself; assign copes with that overlap.
  _symbols.assign(symbols);
  _upgradePrice = UpgradePrice;
  // UpdateContent passes the unit with a leading space, as in " Seconds", so it must be trimmed
  // before the comparison.
  const std::string_view unit = Trimmed(_symbols);
  if (unit == "Seconds" || unit == "Detik") SetText(_tPriceLabel, "Time");

  const bool tool = upgradeType == UPGRADE_TYPE::TOOL;
  // A tool going from 8 to 9 can still be bought; at 9, NextLevel returns 99, which meets the
  // limit of 10. Other rows stop when the next level reaches maxLevel or the level itself is 99.
  _atMaximum = tool ? levelNext >= MAX_TOOL_LEVEL + 1
                    : levelNext >= ItemManager::maxLevel || level >= MAX_ROW_LEVEL;

  if (!_atMaximum) {
    SetLevelText(_tLevelBefore, level);
    SetLevelText(_tLevelAfter, levelNext);
    SetAmountText(_tPriceBefore, price);
    SetAmountText(_tPriceAfter, priceNext);
    float shownPrice = UpgradePrice;
    // The level tested is the one being left: going from 5 to 6 still costs coins, going from 6 to
    // 7 costs diamonds.
    if (level >= FIRST_DIAMOND_LEVEL) {
      _currenciesType = CURRENCIES_TYPE::DIAMOND;
      _upgradePriceDiamond = kDiamondPerLevel * static_cast<float>(level) - kDiamondOffset;
      shownPrice = _upgradePriceDiamond;
    } else {
      _currenciesType = CURRENCIES_TYPE::COIN;
    }
    // Has to come after the choice above, because it replaces it: tools cost diamonds at every
    // level. At tool level 7 the first branch gives 100 and this one makes it 350. The two value
    // labels are also rewritten as effects with their unit.
    if (tool) {
      _currenciesType = CURRENCIES_TYPE::DIAMOND;
      _upgradePriceDiamond = kDiamondPerLevel * static_cast<float>(level);
      shownPrice = _upgradePriceDiamond;
      SetEffectText(_tPriceBefore, price);
      SetEffectText(_tPriceAfter, priceNext);
    }
    SetAmountText(_tUpgradePrice, shownPrice);
    if (engine::Image* icon = _itemCurrencies.Get())
      icon->sprite = CurrencyPicture(_currenciesType);
    const bool canPay = _currenciesType == CURRENCIES_TYPE::DIAMOND
                            ? GameDataManager::GetTotalDiamondCollected() >= _upgradePriceDiamond
                            : GameDataManager::GetTotalGoldCollected() >= _upgradePrice;
    SetButtonEnabled(canPay);
  } else {
    // The currency and diamond price keep their earlier values in this branch; the _atMaximum test
    // in OnUpgradeButtonPressed stops them from being charged.
    SetText(_tLevelBefore, "LVL.MAX");
    SetText(_tLevelAfter, "");
    if (tool) {
      SetEffectText(_tPriceBefore, price);
    } else {
      SetAmountText(_tPriceBefore, price);
    }
    SetText(_tPriceAfter, "");
    SetText(_tUpgradePrice, "MAX");
    SetButtonEnabled(false);
  }

  SetText(_tItemName, name);
  SetText(_tDescription, description);
  _itemName.assign(name);
  desc.assign(description);

  if (engine::Image* picture = _itemImage.Get()) {
    picture->sprite = Picture(upgradeType, id, GameController::EpisodeSelectId);
  }

  // The only writer of the price lists that play reads.
  GameContentManager* content = GameContentManager::Instance;
  std::vector<float>* list = content ? PriceListOf(*content, upgradeType) : nullptr;
  // Runs for locked and fully upgraded rows too. The current value goes in, not priceNext, and for
  // a tool that value is its effect.
  if (list && ItemIndexRules::InRange(*list, id)) {
    (*list)[static_cast<std::size_t>(id)] = price;
  } else {
    engine::Log::Warning("UpgradeItem: row " + std::to_string(id) + " has no price list entry");
  }
}

// Depends on _id and _upgradeType, which an earlier SetUp must have stored. When a table or row is
// missing it returns before touching any field, so the row keeps what it showed.
void UpgradeItem::UpdateContent() {
  GameContentManager* content = GameContentManager::Instance;
  if (!content) {
    engine::Log::Warning("UpgradeItem: no content tables; row not refreshed");
    return;
  }
  const bool english = UIShop::IsEnglish();
  const int saved = SavedLevel(_upgradeType, _id);

  switch (_upgradeType) {
    case UPGRADE_TYPE::INGREDIENT:
    case UPGRADE_TYPE::DRINK: {
      int cost = 0;
      int price = 0;
      if (_upgradeType == UPGRADE_TYPE::INGREDIENT) {
        const FoodDataClass* row = GameContentManager::RowAt(content->_foodDataItems, _id);
        if (!row) {
          engine::Log::Warning("UpgradeItem: no ingredient row " + std::to_string(_id));
          return;
        }
        cost = row->_baseUpgradeCost;
        price = row->_baseFoodPrice;
        _itemName = UIShop::RetrieveName(*row);
        desc = UIShop::RetrieveDesc(*row);
        ApplyLock(*row, _upgradeType, _tUnlockAt, _unlock, _canvasGroup);
      } else {
        const DrinkDataClass* row = GameContentManager::RowAt(content->_drinkDataItems, _id);
        if (!row) {
          engine::Log::Warning("UpgradeItem: no drink row " + std::to_string(_id));
          return;
        }
        cost = row->_baseUpgradeCost;
        price = row->_baseFoodPrice;
        _itemName = UIShop::RetrieveName(*row);
        desc = UIShop::RetrieveDesc(*row);
        ApplyLock(*row, _upgradeType, _tUnlockAt, _unlock, _canvasGroup);
      }
      baseUpgradePrice = static_cast<float>(cost);
      baseIngredientsPrice = static_cast<float>(price);
      // The level is limited first because the prices below are worked out from it. With cost 100,
      // price 200, level 3 and the header's factors, the upgrade costs 100 x 2.6 x 5 = 1300, and
      // the sale price goes from 900 to 1200.
      curLevel = ShownLevel(saved, _upgradeType);
      nextLevel = NextLevel(curLevel, _upgradeType);
      upgradePrice = CoinPrice(cost, curLevel);
      ingredientsPrice = SalePrice(price, curLevel);
      ingredientsPriceAfter = SalePrice(price, nextLevel);
      break;
    }
    case UPGRADE_TYPE::TOOL: {
      // Not const, because the time unit is rewritten in the table row itself further down.
      ToolsDataClass* row =
          _id >= 0 && static_cast<std::size_t>(_id) < content->_toolsDataItems.size()
              ? &content->_toolsDataItems[static_cast<std::size_t>(_id)]
              : nullptr;
      if (!row) {
        engine::Log::Warning("UpgradeItem: no tool row " + std::to_string(_id));
        return;
      }
      baseUpgradePrice = static_cast<float>(row->_baseUpgradeCost);
      curLevel = ShownLevel(saved, _upgradeType);
      // Plain level + 1 for now, since it serves to look up the following effect. At level 9
      // NextLevel would give 99, so its result is taken only after the lookup.
      nextLevel = curLevel + 1;
      const float effect = EffectAt(*row, curLevel);
      const float effectNext = EffectAt(*row, nextLevel);

      // The time unit follows the language; the row's own symbol is rewritten so the
      // description reads right too. The unit after the values is spelled out on every
      // set-up in that language, not only on the one that rewrote the symbol.
      if (english) {
        _itemName = row->_nameEN;
        desc = row->_descEng;
        // The change stays in the table, and the other branch turns it back when the language
        // changes. In English "Detik" becomes "s", which goes into the description, while a value
        // label reads "4 Seconds". Other symbols pass through unchanged.
        if (row->_symbol == "Detik") row->_symbol = "s";
        _symbols = row->_symbol == "s" ? " Seconds" : row->_symbol;
      } else {
        _itemName = row->_name;
        desc = row->_desc;
        if (row->_symbol == "s") row->_symbol = "Detik";
        _symbols = row->_symbol == "Detik" ? " Detik" : row->_symbol;
      }
      char effectText[kShortLength];
      // Works on a copy fetched from the table just above, so the placeholders are there again at
      // the next refresh. With an effect of 2.5 and the symbol "s", "[x][y]" becomes "2.5s".
      ReplaceAll(desc, "[x]", FormatShort(effectNext, effectText));
      ReplaceAll(desc, "[y]", row->_symbol);

      // Tools are never locked.
      if (engine::GameObject* o = _unlock.Get()) o->SetActive(false);
      if (engine::CanvasGroup* g = _canvasGroup.Get()) g->interactable = true;

      nextLevel = NextLevel(curLevel, _upgradeType);
      upgradePrice = CoinPrice(row->_baseUpgradeCost, curLevel);
      // For a tool the price fields carry effects, so the shared SetUp call below serves all three
      // row types.
      baseIngredientsPrice = effect;
      ingredientsPrice = effect;
      ingredientsPriceAfter = effectNext;
      break;
    }
  }

  SetUp(_id, _itemName, desc, curLevel, nextLevel, ingredientsPrice, ingredientsPriceAfter,
        upgradePrice, _upgradeType,
        _upgradeType == UPGRADE_TYPE::TOOL ? std::string_view(_symbols) : std::string_view());
}

void UpgradeItem::OnUpgradeButtonPressed() {
  // At the maximum the stored price and currency may be left over from an earlier set-up, so
  // nothing may be charged.
  if (_atMaximum) return;
  // A locked row answers nothing, even a press that did not come through its button.
  if (engine::CanvasGroup* g = _canvasGroup.Get(); g && !g->interactable) return;
  GameDataManager* data = GameDataManager::Instance.Get();
  std::vector<int>* levels = data ? LevelsOf(*data, _upgradeType) : nullptr;
  if (!levels || !ItemIndexRules::InRange(*levels, _id)) {
    // Never take the price for a level that can't be kept.
    engine::Log::Error("UpgradeItem: row " + std::to_string(_id) +
                       " has no saved level; nothing bought");
    return;
  }

  // The balance is tested again here because the button's state is only as recent as the last
  // set-up. Each currency has its own price field, and the amount is passed as a negative change.
  if (_currenciesType == CURRENCIES_TYPE::DIAMOND &&
      GameDataManager::GetTotalDiamondCollected() >= _upgradePriceDiamond) {
    GameDataManager::UpdateDiamond(-_upgradePriceDiamond, true);
  } else if (_currenciesType == CURRENCIES_TYPE::COIN &&
             GameDataManager::GetTotalGoldCollected() >= _upgradePrice) {
    GameDataManager::UpdateGold(-_upgradePrice);
  } else {
    // Too little money ends the purchase before the level is raised or saved.
    AudioManager::Play("sfxIngameWrongItem");
    return;
  }

  (*levels)[static_cast<std::size_t>(_id)] += 1;
  // The level has already been raised in memory; this stores the single entry through the method
  // for its type.
  switch (_upgradeType) {
    case UPGRADE_TYPE::INGREDIENT:
      data->SaveIngredientLevel(_id);
      break;
    case UPGRADE_TYPE::DRINK:
      data->SaveDrinkLevel(_id);
      break;
    case UPGRADE_TYPE::TOOL:
      data->SaveToolsLevel(_id);
      break;
  }

  // Comes after the level is raised, since a refresh earlier would read the old one. The row type
  // doubles as the tab id; without a shop the row refreshes only itself.
  if (UIShop* shop = UIShop::Instance) {
    shop->ChangeTabs(static_cast<int>(_upgradeType));
  } else {
    UpdateContent();
  }
  AudioManager::Play("sfxButtonConfirm");
  // Sent after the refresh because only SetUp changes _level; sent before it, the event would
  // carry the level from before the purchase.
  EventManager::ItemShopUpgradeMethod(_id, _level);
}
