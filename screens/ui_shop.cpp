/*
 * Builds the upgrade rows from the content tables and decides which of them show. The start-up
 * build fills three lists with pooled rows and then passes through each tab. Later tab changes,
 * entry to the shop screen and the cloud merge go through ChangeTabs, which switches the button
 * faces and the panel, narrows ingredients and drinks to the selected episode and refreshes the
 * rows concerned. Leaving by the back button also asks for a cloud save, and upgrade events are
 * passed on to analytics.
 */
#include "screens/ui_shop.h"

#include <cstddef>
#include <string>
#include <vector>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_content_manager.h"
#include "core/game_controller.h"
#include "core/item_index_rules.h"
#include "core/item_manager.h"
#include "core/object_pool.h"
#include "core/view_localization_settings.h"
#include "engine/log.h"
#include "engine/time.h"
#include "platform/analytics.h"
#include "screens/ui_stage_select.h"
#include "screens/upgrade_item.h"
#include "services/play_cloud_data_manager.h"

namespace {

constexpr int kIngredientTab = 0;
constexpr int kDrinkTab = 1;
constexpr int kToolTab = 2;
constexpr int kIngredientRowsPerEpisode = ItemIndexRules::INGREDIENT_STRIDE;
constexpr int kDrinkRowsPerEpisode = ItemIndexRules::DRINK_STRIDE;
// The second episode's broth row is not sold; it still publishes its price.
constexpr int kHiddenRowEpisode = 1;
// Counted over the whole ingredient list, not from the episode's first row, because ChangeTabs
// compares it with the list index.
constexpr int kHiddenIngredientRow = 12;

void Refresh(const engine::Ref<UpgradeItem>& row) {
  if (UpgradeItem* item = row.Get()) item->UpdateContent();
}

// The saved level is turned into the level to show, and the next level follows from that one. The
// sale price is worked out at both, so the row receives the price now and after the upgrade; the
// coin price is taken at the current level.
template <class Row>
void SetUpIngredientOrDrink(UpgradeItem& item, int id, const Row& row, UPGRADE_TYPE type) {
  const int level = UpgradeItem::ShownLevel(UpgradeItem::SavedLevel(type, id), type);
  const int next = UpgradeItem::NextLevel(level, type);
  item.SetUp(id, UIShop::RetrieveName(row), UIShop::RetrieveDesc(row), level, next,
             UpgradeItem::SalePrice(row._baseFoodPrice, level),
             UpgradeItem::SalePrice(row._baseFoodPrice, next),
             UpgradeItem::CoinPrice(row._baseUpgradeCost, level), type, std::string());
}

}  // namespace

void UIShop::Awake() { Instance.Register(this); }

// The same two events are added here and removed in OnDisable. The pairs must stay matched, or a
// disabled shop would still be called.
void UIShop::OnEnable() {
  EventManager::onChangeGameSceneEvent.Add<&UIShop::OnChangeGameScene>(this);
  EventManager::onItemShopUpgradeEvent.Add<&UIShop::OnItemShopUpgrade>(this);
}

void UIShop::OnDisable() {
  EventManager::onChangeGameSceneEvent.Remove<&UIShop::OnChangeGameScene>(this);
  EventManager::onItemShopUpgradeEvent.Remove<&UIShop::OnItemShopUpgrade>(this);
}

void UIShop::Start() { BuildRows(); }

// Without localization settings this is false, so the Retrieve functions fall back to the plain
// _name and _desc columns.
bool UIShop::IsEnglish() {
  const View_LocalizationSettings* settings = View_LocalizationSettings::Instance;
  return settings && settings->_LanguageType == EnumLanguage::English;
}

// This and the overloads below return a reference into the record, so the result must not outlive
// the table row it came from.
const std::string& UIShop::RetrieveName(const FoodDataClass& record) {
  return IsEnglish() ? record._nameEN : record._name;
}
const std::string& UIShop::RetrieveName(const DrinkDataClass& record) {
  return IsEnglish() ? record._nameEN : record._name;
}
const std::string& UIShop::RetrieveName(const ToolsDataClass& record) {
  return IsEnglish() ? record._nameEN : record._name;
}
const std::string& UIShop::RetrieveDesc(const FoodDataClass& record) {
  return IsEnglish() ? record._descEng : record._desc;
}
const std::string& UIShop::RetrieveDesc(const DrinkDataClass& record) {
  return IsEnglish() ? record._descEng : record._desc;
}
const std::string& UIShop::RetrieveDesc(const ToolsDataClass& record) {
  return IsEnglish() ? record._descEng : record._desc;
}

// Null means no template or nothing from the pool, and BuildRows then stops the list it is
// filling. The local scale is set to one so that a reused row does not keep an earlier scale.
UpgradeItem* UIShop::SpawnRow(engine::Transform* container) {
  if (!_upgradeItemPrefab) return nullptr;
  UpgradeItem* item = ObjectPool::Spawn(*_upgradeItemPrefab);
  if (!item) return nullptr;
  engine::Transform& t = item->transform();
  t.SetParent(container, false);
  t.SetLocalScale(engine::Vector3::one());
  return item;
}

// Old rows are recycled and the lists cleared before the tables and the template are checked, so
// an early return leaves three empty lists and no pointers to recycled rows.
void UIShop::BuildRows() {
  for (const engine::Ref<engine::Transform>& ref :
       {_ingredientsContainer, _drinksContainer, _toolsContainer}) {
    engine::Transform* container = ref.Get();
    if (!container) continue;
    // The children are collected before the first is recycled, because taking one out of the
    // container during the walk would shift the indexes and skip rows.
    std::vector<engine::GameObject*> children;
    children.reserve(static_cast<std::size_t>(container->childCount()));
    for (int i = 0; i < container->childCount(); ++i) {
      children.push_back(&container->GetChild(i)->gameObject());
    }
    for (engine::GameObject* child : children) ObjectPool::Recycle(child);
  }
  _upgradeFoodItem.clear();
  _upgradeDrinkItem.clear();
  _upgradeToolItem.clear();

  GameContentManager* content = GameContentManager::Instance;
  if (!content) {
    engine::Log::Error("UIShop: no content tables; no upgrade rows, and play pays 0");
    return;
  }
  if (!_upgradeItemPrefab || !_upgradeItemPrefab->valid()) {
    engine::Log::Error("UIShop: no row template; no upgrade rows, and play pays 0");
    return;
  }

  // A failed spawn ends the loop instead of skipping the entry. A skipped entry would put each
  // later row one position below its id, and ChangeTabs picks rows by position.
  for (std::size_t i = 0; i < content->_foodDataItems.size(); ++i) {
    UpgradeItem* item = SpawnRow(_ingredientsContainer.Get());
    if (!item) break;
    SetUpIngredientOrDrink(*item, static_cast<int>(i), content->_foodDataItems[i],
                           UPGRADE_TYPE::INGREDIENT);
    _upgradeFoodItem.emplace_back(item);
  }
  for (std::size_t i = 0; i < content->_drinkDataItems.size(); ++i) {
    UpgradeItem* item = SpawnRow(_drinksContainer.Get());
    if (!item) break;
    SetUpIngredientOrDrink(*item, static_cast<int>(i), content->_drinkDataItems[i],
                           UPGRADE_TYPE::DRINK);
    _upgradeDrinkItem.emplace_back(item);
  }
  for (std::size_t i = 0; i < content->_toolsDataItems.size(); ++i) {
    UpgradeItem* item = SpawnRow(_toolsContainer.Get());
    if (!item) break;
    // A tool row carries its effect in the two places where ingredient and drink rows carry sale
    // prices, and it also passes the symbol from its record.
    const ToolsDataClass& row = content->_toolsDataItems[i];
    const int id = static_cast<int>(i);
    const int level = UpgradeItem::ShownLevel(UpgradeItem::SavedLevel(UPGRADE_TYPE::TOOL, id),
                                              UPGRADE_TYPE::TOOL);
    item->SetUp(id, RetrieveName(row), RetrieveDesc(row), level,
                UpgradeItem::NextLevel(level, UPGRADE_TYPE::TOOL),
                UpgradeItem::EffectAt(row, level), UpgradeItem::EffectAt(row, level + 1),
                UpgradeItem::CoinPrice(row._baseUpgradeCost, level), UPGRADE_TYPE::TOOL,
                row._symbol);
    _upgradeToolItem.emplace_back(item);
  }

  // Each call refreshes the rows of its tab: every tool, then the selected episode's drinks and
  // ingredients. Ingredients come last because the last call decides which tab stays open.
  ShowIngredientsPanelOnly();
  ChangeTabs(kToolTab);
  ChangeTabs(kDrinkTab);
  ChangeTabs(kIngredientTab);
}

// A tab or row is switched only when it changes: turned off and on again it would walk
// its whole subtree twice for nothing (the rows answer no enable or disable of their own).
void UIShop::ShowTabOnly(int id) {
  engine::SetShown(_ingredientsTab, id == kIngredientTab);
  engine::SetShown(_drinksTab, id == kDrinkTab);
  engine::SetShown(_toolsTab, id == kToolTab);
}

void UIShop::ShowIngredientsPanelOnly() { ShowTabOnly(kIngredientTab); }

// An id outside 0 to 2 changes nothing, which also keeps the index into _tabs in range.
void UIShop::ChangeTabs(int id) {
  if (id < 0 || id >= TAB_COUNT) {
    engine::Log::Warning("UIShop: no tab " + std::to_string(id));
    return;
  }
  // All faces go to picture 0 before the chosen one gets picture 1, so the previous tab need not
  // be remembered. Without an item manager the faces stay as they are, but the panel and rows
  // still switch.
  if (const ItemManager* catalog = ItemManager::Instance) {
    for (const engine::Ref<engine::Image>& tab : _tabs) {
      if (engine::Image* face = tab.Get())
        face->sprite = ItemManager::PictureAt(catalog->_tabsSprites, 0);
    }
    if (engine::Image* face = _tabs[static_cast<std::size_t>(id)].Get()) {
      face->sprite = ItemManager::PictureAt(catalog->_tabsSprites, 1);
    }
  }
  ShowTabOnly(id);

  // An ingredient or drink tab shows the selected episode's rows only (the second
  // episode's broth row stays hidden) and sets up those again.
  const int e = GameController::EpisodeSelectId;
  // Each episode owns one run of perEpisode rows, starting at perEpisode * e. If a run held 10
  // rows, episode 1 would show positions 10 to 19. A negative episode gives a negative start and
  // hides every row.
  const auto showEpisode = [e](const std::vector<engine::Ref<UpgradeItem>>& rows, int perEpisode,
                               bool hideBroth) {
    const int first = perEpisode * e;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int at = static_cast<int>(i);
      const bool hidden = hideBroth && e == kHiddenRowEpisode && at == kHiddenIngredientRow;
      engine::SetShown(rows[i], first >= 0 && at >= first && at < first + perEpisode && !hidden);
    }
    // The refresh does not look at visibility, so the hidden row is set up along with its
    // neighbours. It stops at the first position outside the list, which covers a list that ends
    // partway through the episode.
    for (int i = first; i < first + perEpisode; ++i) {
      if (!ItemIndexRules::InRange(rows, i)) break;
      Refresh(rows[static_cast<std::size_t>(i)]);
    }
  };
  switch (id) {
    // Tool rows are not divided by episode, so all are refreshed and none is hidden here.
    case kToolTab:
      for (const engine::Ref<UpgradeItem>& row : _upgradeToolItem) Refresh(row);
      break;
    case kDrinkTab:
      showEpisode(_upgradeDrinkItem, kDrinkRowsPerEpisode, false);
      break;
    case kIngredientTab:
      showEpisode(_upgradeFoodItem, kIngredientRowsPerEpisode, true);
      break;
    default:
      break;
  }
}

void UIShop::UpdateTabAfterUpgrade(int id) { ChangeTabs(id); }

// The two managers are checked separately, so a missing game controller does not hold back the
// cloud save.
void UIShop::BackButton() {
  AudioManager::Play("sfxButtonBack");
  if (GameController* controller = GameController::Instance) {
    controller->BackButtonPressed();
  } else {
    engine::Log::Warning("UIShop: no screen state to step back with");
  }
  if (PlayCloudDataManager* cloud = PlayCloudDataManager::Instance) {
    cloud->SaveDataSaveDataFormat(true);
  }
}

void UIShop::ReportUpgradeBuys(int upgradeId, int level) {
  platform::Analytics::Instance().CustomEvent(
      "UpgradeBuysCount", {{"UpgradeId", upgradeId},
                           {"UpgradeLevels", level},
                           {"TotalStageUnlock", UIStageSelect::totalStageUnlocked},
                           {"time_elapsed", engine::Time::time()}});
}

// Each entry to the shop opens on ingredients, and ChangeTabs reads the selected episode again, so
// a change of episode since the last visit shows up here.
void UIShop::OnChangeGameScene(GAME_SCENE gameScene) {
  if (gameScene != GAME_SCENE::SHOP) return;
  ShowIngredientsPanelOnly();
  ChangeTabs(kIngredientTab);
}

void UIShop::OnItemShopUpgrade(int id, int level) { ReportUpgradeBuys(id, level); }
