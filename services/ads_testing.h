#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "services/ads_controller.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The ads test panel of the development build: one button per wrapper operation, on a
// wrapper of its own, and a test coin counter that a watched rewarded ad adds to.
// Everything it changes on screen is changed on the main thread.
class AdsTesting : public engine::Component {
 public:
  com::tavrilo::ads::AdsController _adsController;

  engine::Ref<engine::Text> _coinText;
  int coinValue = 0;
  engine::Ref<engine::Button> _interstitialButton;
  engine::Ref<engine::Button> _rewardedButton;
  engine::Ref<engine::GameObject> _confirmationWindow;

  // The buttons.
  void ShowBanner();
  void HideBanner();
  void ShowRewardedVideo();
  void ShowInterstitial();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnInterstitialLoaded();
  void OnRewardedVideoLoaded();
  void AddCoin(int amount);
  void ShowCoins();
};
