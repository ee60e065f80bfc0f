#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/item_enums.h"
#include "core/item_index_rules.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/single_instance.h"
#include "engine/template.h"
#include "engine/transform.h"

// Token and dish components live with play; the catalog only holds their templates.
class ToppingItem;
class DrinkItem;
class FoodItem;
class ServeItem;

// A picture set that follows an upgrade level: one picture per 5 levels.
struct UpgradeAbleServeItem {
  bool _isAvailable = false;  // the set is used only when true
  std::vector<std::string> _upgradeSprites;
  float _upgradeMod = 5.0f;
};

// An item-set asset: the topping ids a set uses.
struct ItemSetAsset {
  std::vector<int> _toppingsUsed;
};

// The item catalog: per episode, the pictures and templates of every item of play. Filled
// by the scene; read directly by the stations, tokens, desks, order bubbles, hint and shop
// through the index rules of ItemIndexRules.
class ItemManager : public engine::Component {
 public:
  static inline engine::SingleInstance<ItemManager> Instance;
  static inline float upgradeMultiplier = 5.0f;
  // Upgrade level bound of ingredients and drinks (a tool is at its maximum at level 9).
  static inline int maxLevel = 100;

  std::vector<ItemSetAsset> _itemManagerSO;
  std::vector<UpgradeAbleServeItem> _serveItemsUpgrades;        // topping station k: k + 20e
  std::vector<UpgradeAbleServeItem> _serveDrinkItemsUpgrades;   // drink d: d + 10e
  std::vector<const engine::Template<ServeItem>*> _serveItems;  // desk p: p + 10e
  std::vector<std::string> _foodSprites;                        // food type t: t + 20e
  std::vector<std::string> _newFeatureSprites;
  std::vector<std::string> _toppingSprites;  // shop ingredient row i: i + 9e
  std::vector<std::string> _drinkSprites;    // drink token d: d + 10e; shop drink row i: i + 7e
  std::array<std::string, 4> _kalduAyam;     // broth overlays (GetKaldu)
  std::array<std::string, 4> _sayurLabu;     // event-episode stew overlays (GetSayurLabu)
  std::vector<std::string> _baseSpoons;      // dragged base-food token: e
  engine::Ref<engine::Transform> _dragContainer;  // parent of every token while dragged
  const engine::Template<ToppingItem>* _toppingItem = nullptr;  // pooled tokens
  const engine::Template<DrinkItem>* _drinkItem = nullptr;
  const engine::Template<FoodItem>* _foodItem = nullptr;
  std::vector<std::string> _stageButtonSprites;  // [1] current stage, [2e] any other stage
  std::vector<std::string> _starSprites;
  std::vector<std::string> _tabsSprites;        // shop tabs: [0] normal, [1] selected
  std::vector<std::string> _toolsSprites;       // shop tool row i
  std::vector<std::string> _currenciesSprites;  // [0] coin, [1] diamond
  std::vector<std::string> _titleSprites;       // per language index
  std::string _storySprites;
  // Dish container: [p] for the dish on desk p, [base id] for an order bubble (0 to 2).
  std::vector<std::string> _dishBaseSprites;
  const engine::Template<engine::GameObject>* _toppingAnimPrefab = nullptr;

  // Broth overlay of the dish on desk idBase, with or without base food.
  const std::string& GetKaldu(int idBase, bool baseExist) const;
  // The same rule over the event episode's stew overlays.
  const std::string& GetSayurLabu(int idBase, bool baseExist) const;

  // Picture `index` of a list, or the empty name when the list has no such entry.
  static const std::string& PictureAt(const std::vector<std::string>& pictures, int index);
  // The picture an upgradable item shows at `level`: the set's picture for the level when
  // set `setIndex` exists, is available and has pictures; otherwise `current` unchanged.
  static std::string UpgradePictureOf(const std::vector<UpgradeAbleServeItem>& sets, int setIndex,
                                      int level, std::string_view current);
  // The same without a copy: a view of the set's picture, or `current` itself.
  static std::string_view UpgradePictureView(const std::vector<UpgradeAbleServeItem>& sets,
                                             int setIndex, int level, std::string_view current);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void CreateTokenPools();
};
