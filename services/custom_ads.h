#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
}

// The house ad: the game's own full-screen promotion panel, shown on the house-ad trigger
// while this component is enabled. It sits on an object that stays active while its panel
// is hidden. Only the panel's close button hides it; its link button opens `url` and
// leaves it up.
class CustomAds : public engine::Component {
 public:
  engine::Ref<engine::GameObject> ads;  // the panel, hidden until shown
  std::string url;                      // the promoted page (http or https only)

  void ShowAds();
  void CloseAds();
  void GoToAdsPage();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
