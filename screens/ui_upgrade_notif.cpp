/*
 * Keeps two flags and lets the badges mirror them: a scene change may raise the savings flag from
 * the gold total, and ShowBadges then copies both flags to the badge objects.
 */
#include "screens/ui_upgrade_notif.h"

#include "core/event_manager.h"
#include "core/game_data_manager.h"

void UIUpgradeNotif::Awake() { Instance.Register(this); }

void UIUpgradeNotif::OnEnable() {
  EventManager::onChangeGameSceneEvent.Add<&UIUpgradeNotif::OnChangeGameScene>(this);
}

void UIUpgradeNotif::OnDisable() {
  EventManager::onChangeGameSceneEvent.Remove<&UIUpgradeNotif::OnChangeGameScene>(this);
}

void UIUpgradeNotif::CheckSavingNotif() {
  if (GameDataManager::GetTotalGoldCollected() >= kSavingCoins) _savingNotifOn = true;
}

void UIUpgradeNotif::DisableSavingNotif() { _savingNotifOn = false; }

void UIUpgradeNotif::CheckUpgrade() {}

void UIUpgradeNotif::OnChangeGameScene(GAME_SCENE gameScene) {
  // The savings screen itself has just cleared the flag; it is due again on the next screen.
  if (gameScene != GAME_SCENE::ACHIEVEMENT) CheckSavingNotif();
  // Must follow the check, so that a flag raised just now shows at once. CheckSavingNotif never
  // clears the flag; DisableSavingNotif does.
  ShowBadges();
}

void UIUpgradeNotif::ShowBadges() {
  if (engine::GameObject* badge = _savingNotification.Get()) badge->SetActive(_savingNotifOn);
  if (engine::GameObject* badge = _promoNotification.Get()) badge->SetActive(_promoNotifOn);
}
