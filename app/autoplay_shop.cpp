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

// At its full size: a panel still popping in is waited for, as its button still moves.
bool Settled(const engine::GameObject* go) {
  if (!Shown(go)) return false;
  const engine::Vector3 scale = go->transform().lossyScale();
  return scale.x > 0.95f && scale.y > 0.95f;
}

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
  const GAME_SCENE scene = GameController::CurScene;
  if (scene != GAME_SCENE::STAGE_SELECTION && scene != GAME_SCENE::STAGE_CONFIRM &&
      scene != GAME_SCENE::SHOP) {
    _shopLooked = false;  // the next stay between stages is thought over again
    _shopWanted = false;
    return false;
  }
  if (PopupShown()) return false;
  if (!_shopLooked && scene != GAME_SCENE::SHOP) {
    // Once per stay between stages: shopping this time?
    _shopLooked = true;
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    _shopWanted = _shopChance > 0.0f && chance(_rng) < _shopChance;
  }
  if (scene == GAME_SCENE::STAGE_CONFIRM) {
    // Next after a win opens the confirm: back to the stage selection for its shop button.
    engine::GameObject* back = _shop.confirmBackButton.Get();
    if (!_shopWanted || !Settled(back)) return false;
    Tap(back, out);
    return true;
  }
  if (scene == GAME_SCENE::STAGE_SELECTION) {
    _shopping = false;
    _shopBought = false;
    engine::GameObject* open = _shop.openButton.Get();
    if (!_shopWanted || !Shown(open)) return false;
    _shopWanted = false;
    _shopping = true;
    Tap(open, out);
    return true;
  }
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
