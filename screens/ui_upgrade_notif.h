#pragma once

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/single_instance.h"

// The savings and promotion badges and the flags they show. At every screen change the
// savings flag is checked again and each badge shows its flag.
class UIUpgradeNotif : public engine::Component {
 public:
  static constexpr float kSavingCoins = 1000.0f;

  static inline engine::SingleInstance<UIUpgradeNotif> Instance;

  engine::Ref<engine::GameObject> _savingNotification;
  engine::Ref<engine::GameObject> _promoNotification;
  engine::Ref<engine::GameObject> _buttonPromo;
  bool _savingNotifOn = false;
  bool _promoNotifOn = true;

  // Sets the savings flag once the selected episode's wallet holds 1000 coins.
  void CheckSavingNotif();
  void DisableSavingNotif();
  void CheckUpgrade();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChangeGameScene(GAME_SCENE gameScene);
  void ShowBadges();
};
