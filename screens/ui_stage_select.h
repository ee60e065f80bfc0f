#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/single_instance.h"
#include "engine/template.h"
#include "engine/transform.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class StageButton;

// The stage path of an episode: six stage buttons around the current stage (only its
// button can be pressed), a gallery that shows a fact or a picture by the stage's parity,
// two rewarded-ad buttons for a few diamonds, and the menu buttons. It sits on an
// always-active object, so it hears the change that shows its panel.
class UIStageSelect : public engine::Component {
 public:
  static constexpr int kWindow = 6;  // buttons on the path at a time
  static constexpr int kStagesPerEpisode = 100;

  static inline engine::SingleInstance<UIStageSelect> Instance;
  // How many times a button was set up as the current stage's in this run (not saved).
  static inline int totalStageUnlocked = 0;

  // The fact table "faktadatabase": a header line, then "number|fact" lines.
  std::optional<std::string> csvFile;

  const engine::Template<StageButton>* _stageButton = nullptr;
  engine::Ref<engine::Transform> _stageButtonContainer;
  engine::Ref<engine::GameObject> _faktaGallery;
  engine::Ref<engine::Text> _tFakta;
  engine::Ref<engine::GameObject> _imageGallery;
  engine::Ref<engine::Image> galeryImageVarinde;
  std::vector<std::string> randomImageVarinde;
  engine::Ref<engine::GameObject> _blocker;

  void UpdateStage();
  void ShowGallery();
  void ButtonRequestVideoAds();
  void ButtonFreeCoin();
  // May be called on any thread: the reward is given on the main thread.
  void HandleShowRewardedVideoAdsResult(bool result);
  void GetRewards();
  void HideBlocker();

  void ButtonUpgradeMenu();
  void ButtonAchievement();
  void ButtonMenuSetting();
  void HideMenuSetting();
  void ButtonFreeDiamonds();
  void ButtonShopIap();
  void ButtonHidePopupDialog();
  void ShowSalePromoUI();
  void HideSalePromoUI();

  // The first button index of the window around the 1-based stage number `curStage` in the
  // episode whose stages start at index `episodeFirst`: the current stage first while it is
  // among the first three, else third, never past the episode's last six.
  static int WindowStart(int curStage, int episodeFirst);
  // The diamonds of a bonus draw from 0 to 10000.
  static int BonusFor(float draw);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void OnChangeGameScene(GAME_SCENE gameScene);
  void OnPlayStage(int stageId);
  void OnUpdateStageButton(int buttonId);
  void OnRewardedVideoLoaded();
  void ShowRewardedAd(bool bonusTag);
  void RunRewardTask();
  engine::Routine PlayBonusSound();
  engine::Routine GiveBonus(int diamonds);
  engine::Routine PlayCoinSounds();

  bool _factsWarned = false;
  bool _picturesWarned = false;
  bool _listeningToAds = false;
};
