// The autoplay player in the shop: now and then it goes shopping from the stage selection,
// buys the cheapest upgrade its coins pay for, and leaves by the shop's back button (which
// also saves to the cloud). Sent to the shop by anything else, it only leaves.
#include <random>

#include "app/autoplay_player.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "screens/ui_shop.h"
#include "screens/upgrade_item.h"

namespace app {

namespace {

bool Shown(const engine::GameObject* go) { return go != nullptr && go->activeInHierarchy(); }

// A row a person can buy now with coins: shown, open, its button live, the price covered.
bool Affordable(const UpgradeItem& row) {
  const engine::Button* buy = row._UpgradeButton.Get();
  return Shown(&row.gameObject()) && !Shown(row._unlock.Get()) && buy != nullptr &&
         Shown(&buy->gameObject()) && buy->IsInteractable() && !row.atMaximum() &&
         row.currenciesType() == CURRENCIES_TYPE::COIN &&
         row._upgradePrice <= GameDataManager::GetTotalGoldCollected();
}

}  // namespace

bool AutoplayPlayer::PlanShop(Gesture& out) {
  if (GameController::CurScene == GAME_SCENE::STAGE_SELECTION) {
    _shopping = false;
    _shopBought = false;
    engine::GameObject* open = _shop.openButton.Get();
    if (_shopLooked || !Shown(open) || PopupShown()) {
      return false;
    }
    _shopLooked = true;
    if (_shopChance <= 0.0f) return false;
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    if (chance(_rng) >= _shopChance) return false;
    _shopping = true;
    Tap(open, out);
    return true;
  }
  if (GameController::CurScene != GAME_SCENE::SHOP) {
    _shopLooked = false;  // the next stay on the stage selection is thought over again
    return false;
  }
  if (PopupShown()) return false;
  const UIShop* shop = _shop.shop.Get();
  if (shop != nullptr && _shopping && !_shopBought) {
    _shopBought = true;
    const UpgradeItem* cheapest = nullptr;
    for (const auto* rows :
         {&shop->_upgradeFoodItem, &shop->_upgradeDrinkItem, &shop->_upgradeToolItem}) {
      for (const engine::Ref<UpgradeItem>& ref : *rows) {
        const UpgradeItem* row = ref.Get();
        if (row != nullptr && Affordable(*row) &&
            (cheapest == nullptr || row->_upgradePrice < cheapest->_upgradePrice)) {
          cheapest = row;
        }
      }
    }
    if (cheapest != nullptr) {
      Tap(&cheapest->_UpgradeButton->gameObject(), out);
      return true;
    }
  }
  engine::GameObject* back = _shop.backButton.Get();
  if (!Shown(back)) return false;
  Tap(back, out);
  return true;
}

}  // namespace app
