#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/text.h"

// The coin bar at the top of the menu screens: the selected episode's coin wallet and the
// diamond total (on two labels: the bar's and the diamond counter shown with extra time).
class UICoin : public engine::Component {
 public:
  engine::Ref<engine::Text> _tCoin;
  engine::Ref<engine::Text> _tDiamond;
  engine::Ref<engine::Text> _tDiamond2;

 protected:
  // Also fills both amounts: what changed while the bar was hidden shows at once.
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void OnUpdateTotalUICoin();
  void OnUpdateTotalUIDiamond();
};
