#pragma once

#include <array>
#include <cstddef>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/single_instance.h"

// The screen router: the one component that switches the panels of the screens and
// popups. A screen change turns every screen panel off (the stage view stays on between the
// screens that show it) and the new screen's set on; a popup change turns every popup panel
// off and the requested one on, and decides whether the coin bar stays. Screens that need fresh content refresh themselves on the same events.
class UIMenu : public engine::Component {
 public:
  static inline engine::SingleInstance<UIMenu> Instance;

  // Every panel, as the scene sets them.
  engine::Ref<engine::GameObject> _UIDisclaimer;
  engine::Ref<engine::GameObject> _intro;
  engine::Ref<engine::GameObject> _intro_Episode_2;
  engine::Ref<engine::GameObject> _titleScreen;
  engine::Ref<engine::GameObject> _UIEpisodeSelect;
  engine::Ref<engine::GameObject> _stageSelect;
  engine::Ref<engine::GameObject> _achievement;
  engine::Ref<engine::GameObject> _achievement_ep2;
  engine::Ref<engine::GameObject> _shop;
  engine::Ref<engine::GameObject> _inGame;
  engine::Ref<engine::GameObject> _inGameUI;
  engine::Ref<engine::GameObject> _inMedalMenu;
  engine::Ref<engine::GameObject> _UIGold;
  engine::Ref<engine::GameObject> _UIDiamond;
  engine::Ref<engine::GameObject> _stageConfirm;
  engine::Ref<engine::GameObject> _gameResult;
  engine::Ref<engine::GameObject> _gamePause;
  engine::Ref<engine::GameObject> _exitScreen;
  engine::Ref<engine::GameObject> _review;
  engine::Ref<engine::GameObject> _UICredits;
  engine::Ref<engine::GameObject> _UIShopIAP;
  engine::Ref<engine::GameObject> _UIPopUpPromo;
  engine::Ref<engine::GameObject> _UIDoubleCoin;
  engine::Ref<engine::GameObject> _UIAddTime;
  engine::Ref<engine::GameObject> _UIExitIngameScreen;
  engine::Ref<engine::GameObject> _UIOutOfEnergy;
  engine::Ref<engine::GameObject> _UIDailyRewards;
  engine::Ref<engine::GameObject> _UIPopUpRewards;
  engine::Ref<engine::GameObject> _UILanguageSelection;
  engine::Ref<engine::GameObject> _UIUnlockEpisode;
  engine::Ref<engine::GameObject> _UIMenuSettings;
  engine::Ref<engine::GameObject> _UIFreeDiamonds;
  engine::Ref<engine::GameObject> _UIFreeDiamondsCampaign;

  // Cloud loads applied in this run; the cloud save reads and counts it, never saved.
  int loadOnce = 0;

  using Panel = engine::Ref<engine::GameObject> UIMenu::*;
  static constexpr std::size_t kPanelCount = 33;
  static constexpr std::size_t kPopupPanelCount = 13;
  static constexpr std::size_t kScreenPanelCount = 31;
  // The panel fields in declaration order, and the two groups in the order they go off.
  static const std::array<Panel, kPanelCount> kPanels;
  static const std::array<Panel, kPopupPanelCount> kPopupPanels;
  static const std::array<Panel, kScreenPanelCount> kScreenPanels;
  static const char* PanelName(Panel panel);

  // Turns every popup panel off and the requested one on; a reward asked for over the
  // extra-time popup opens on top of it and leaves it the current popup.
  void OpenPopUp(POPUP_DIALOG popupScene);
  // The title without a screen change (the start-up disclaimer's way in).
  void PlayIntro();
  // The second episode's intro, the first time that episode is chosen.
  void PlayIntroStory();
  void PlayIntro_Episode_2();
  void GotoMedalMenu();
  void GotoStoryMenu();
  void GotoTitle();
  // The debug unlock-all button.
  void Cit();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChangeGameScene(GAME_SCENE gameScene);
  void OnChangePopUpDialog(POPUP_DIALOG popupDialog);
  void Show(Panel panel, bool shown);
};
