#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/drink_data_class.h"
#include "core/food_data_class.h"
#include "core/game_enums.h"
#include "core/tools_data_class.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/single_instance.h"
#include "engine/template.h"
#include "engine/transform.h"

class UpgradeItem;

// The shop: three tabs of upgrade rows (ingredients, drinks, tools), built once when the
// component starts. Every row set-up publishes its sale price or tool effect, so the shop is
// what fills the price lists that play reads. Its object stays active from the start; the
// screen router shows and hides the shop's panel.
class UIShop : public engine::Component {
 public:
  static inline engine::SingleInstance<UIShop> Instance;

  static constexpr int TAB_COUNT = 3;
  static constexpr float _upgradeMuliplier = 2.0f;
  static constexpr float _upgradeIncrement = 0.2f;
  static constexpr float _ingredientPriceMuliplier = 1.5f;

  engine::Ref<engine::GameObject> _ingredientsTab;
  engine::Ref<engine::GameObject> _drinksTab;
  engine::Ref<engine::GameObject> _toolsTab;
  std::array<engine::Ref<engine::Image>, TAB_COUNT> _tabs;  // tab-button faces, by tab id
  engine::Ref<engine::Transform> _ingredientsContainer;
  engine::Ref<engine::Transform> _drinksContainer;
  engine::Ref<engine::Transform> _toolsContainer;
  const engine::Template<UpgradeItem>* _upgradeItemPrefab = nullptr;
  // Rows in table order: position i holds row id i.
  std::vector<engine::Ref<UpgradeItem>> _upgradeFoodItem;
  std::vector<engine::Ref<UpgradeItem>> _upgradeDrinkItem;
  std::vector<engine::Ref<UpgradeItem>> _upgradeToolItem;

  // Shows tab `id` (0 ingredients, 1 drinks, 2 tools) and sets up its rows again.
  void ChangeTabs(int id);
  // The same, for the cloud merge after it raised levels.
  void UpdateTabAfterUpgrade(int id);
  void BackButton();
  void ReportUpgradeBuys(int upgradeId, int level);

  // Name and description in the current language (English columns when it is English).
  static const std::string& RetrieveName(const FoodDataClass& record);
  static const std::string& RetrieveName(const DrinkDataClass& record);
  static const std::string& RetrieveName(const ToolsDataClass& record);
  static const std::string& RetrieveDesc(const FoodDataClass& record);
  static const std::string& RetrieveDesc(const DrinkDataClass& record);
  static const std::string& RetrieveDesc(const ToolsDataClass& record);
  static bool IsEnglish();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void OnChangeGameScene(GAME_SCENE gameScene);
  void OnItemShopUpgrade(int id, int level);
  void BuildRows();
  void ShowIngredientsPanelOnly();
  void ShowTabOnly(int id);
  UpgradeItem* SpawnRow(engine::Transform* container);
};
