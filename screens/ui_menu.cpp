/*
 * Routes screen and popup changes to the scene's panels: a change normally clears a list of
 * panels, then shows the ones it needs. The lists hold pointers to members, so one loop can drive
 * many separate references. Awake registers the router and sets the start state; while enabled, it
 * is driven by one event for screens and one for popups. A screen change also clears the popup
 * panels, whereas a popup change leaves the screen beneath in place. The Goto methods only ask
 * GameController for a screen, while the PlayIntro methods turn a panel on directly.
 */
#include "screens/ui_menu.h"

#include <string>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_controller.h"
#include "core/game_data_manager.h"
#include "engine/log.h"
#include "engine/time.h"
#include "screens/ui_achievement.h"
#include "screens/ui_debug.h"
#include "screens/ui_extra_time.h"
#include "screens/ui_upgrade_notif.h"

// The full list, which Awake checks for missing references. Its order is tied to kPanelNames by
// index, so a panel added here needs its name at the same position there. If kPanelCount grows
// without a new entry, the array ends in a null member pointer, which must not be dereferenced.
const std::array<UIMenu::Panel, UIMenu::kPanelCount> UIMenu::kPanels = {
    &UIMenu::_UIDisclaimer,
    &UIMenu::_intro,
    &UIMenu::_intro_Episode_2,
    &UIMenu::_titleScreen,
    &UIMenu::_UIEpisodeSelect,
    &UIMenu::_stageSelect,
    &UIMenu::_achievement,
    &UIMenu::_achievement_ep2,
    &UIMenu::_shop,
    &UIMenu::_inGame,
    &UIMenu::_inGameUI,
    &UIMenu::_inMedalMenu,
    &UIMenu::_UIGold,
    &UIMenu::_UIDiamond,
    &UIMenu::_stageConfirm,
    &UIMenu::_gameResult,
    &UIMenu::_gamePause,
    &UIMenu::_exitScreen,
    &UIMenu::_review,
    &UIMenu::_UICredits,
    &UIMenu::_UIShopIAP,
    &UIMenu::_UIPopUpPromo,
    &UIMenu::_UIDoubleCoin,
    &UIMenu::_UIAddTime,
    &UIMenu::_UIExitIngameScreen,
    &UIMenu::_UIOutOfEnergy,
    &UIMenu::_UIDailyRewards,
    &UIMenu::_UIPopUpRewards,
    &UIMenu::_UILanguageSelection,
    &UIMenu::_UIUnlockEpisode,
    &UIMenu::_UIMenuSettings,
    &UIMenu::_UIFreeDiamonds,
    &UIMenu::_UIFreeDiamondsCampaign,
};

// What OpenPopUp clears before it opens a popup. _UIGold and _UIDiamond are not listed although
// some popups turn them on, so clearing the popups does not touch them; the full-screen panels are
// absent because a popup lies over its screen.
const std::array<UIMenu::Panel, UIMenu::kPopupPanelCount> UIMenu::kPopupPanels = {
    &UIMenu::_UICredits,
    &UIMenu::_UIShopIAP,
    &UIMenu::_UIPopUpPromo,
    &UIMenu::_UIDoubleCoin,
    &UIMenu::_UIAddTime,
    &UIMenu::_UIExitIngameScreen,
    &UIMenu::_UIOutOfEnergy,
    &UIMenu::_UIDailyRewards,
    &UIMenu::_UIPopUpRewards,
    &UIMenu::_UIMenuSettings,
    &UIMenu::_UIFreeDiamonds,
    &UIMenu::_UIUnlockEpisode,
    &UIMenu::_UIFreeDiamondsCampaign,
};

// Every panel but the disclaimer and the second episode's intro.
const std::array<UIMenu::Panel, UIMenu::kScreenPanelCount> UIMenu::kScreenPanels = {
    &UIMenu::_intro,
    &UIMenu::_titleScreen,
    &UIMenu::_UIEpisodeSelect,
    &UIMenu::_stageSelect,
    &UIMenu::_achievement,
    &UIMenu::_achievement_ep2,
    &UIMenu::_shop,
    &UIMenu::_inGame,
    &UIMenu::_inGameUI,
    &UIMenu::_UIGold,
    &UIMenu::_inMedalMenu,
    &UIMenu::_UIDiamond,
    &UIMenu::_stageConfirm,
    &UIMenu::_gameResult,
    &UIMenu::_gamePause,
    &UIMenu::_exitScreen,
    &UIMenu::_UIExitIngameScreen,
    &UIMenu::_review,
    &UIMenu::_UICredits,
    &UIMenu::_UIShopIAP,
    &UIMenu::_UIPopUpPromo,
    &UIMenu::_UIDoubleCoin,
    &UIMenu::_UIAddTime,
    &UIMenu::_UIOutOfEnergy,
    &UIMenu::_UIDailyRewards,
    &UIMenu::_UILanguageSelection,
    &UIMenu::_UIPopUpRewards,
    &UIMenu::_UIMenuSettings,
    &UIMenu::_UIFreeDiamonds,
    &UIMenu::_UIUnlockEpisode,
    &UIMenu::_UIFreeDiamondsCampaign,
};

namespace {

// Same order as kPanels: PanelName finds a panel's index there and reads the name here, so a
// swapped pair would make the warnings name the wrong panel.
constexpr const char* kPanelNames[UIMenu::kPanelCount] = {
    "_UIDisclaimer",
    "_intro",
    "_intro_Episode_2",
    "_titleScreen",
    "_UIEpisodeSelect",
    "_stageSelect",
    "_achievement",
    "_achievement_ep2",
    "_shop",
    "_inGame",
    "_inGameUI",
    "_inMedalMenu",
    "_UIGold",
    "_UIDiamond",
    "_stageConfirm",
    "_gameResult",
    "_gamePause",
    "_exitScreen",
    "_review",
    "_UICredits",
    "_UIShopIAP",
    "_UIPopUpPromo",
    "_UIDoubleCoin",
    "_UIAddTime",
    "_UIExitIngameScreen",
    "_UIOutOfEnergy",
    "_UIDailyRewards",
    "_UIPopUpRewards",
    "_UILanguageSelection",
    "_UIUnlockEpisode",
    "_UIMenuSettings",
    "_UIFreeDiamonds",
    "_UIFreeDiamondsCampaign",
};

}  // namespace

// Searches linearly, since member pointers can be compared for equality but not ordered or used as
// an index. A panel outside kPanels gives "?". The result points to a literal, so the caller frees
// nothing.
const char* UIMenu::PanelName(Panel panel) {
  for (std::size_t i = 0; i < kPanels.size(); ++i) {
    if (kPanels[i] == panel) return kPanelNames[i];
  }
  return "?";
}

// Sets the start state whatever the scene had switched on: the disclaimer and the coin bar are on,
// and the other panels are off except _UIUnlockEpisode. A panel newly added to kPanels is only
// checked here; it needs its own place in the calls below to get a start state.
void UIMenu::Awake() {
  Instance.Register(this);
  // A missing panel is told once; switching it is skipped from then on.
  for (Panel panel : kPanels) {
    if (!(this->*panel)) engine::Log::Warning(std::string("UIMenu: no panel ") + PanelName(panel));
  }
  Show(&UIMenu::_UIDisclaimer, true);
  for (Panel panel :
       {&UIMenu::_intro, &UIMenu::_intro_Episode_2, &UIMenu::_titleScreen,
        &UIMenu::_UIEpisodeSelect, &UIMenu::_stageSelect, &UIMenu::_achievement,
        &UIMenu::_achievement_ep2, &UIMenu::_shop, &UIMenu::_inGame, &UIMenu::_inGameUI,
        &UIMenu::_inMedalMenu, &UIMenu::_stageConfirm, &UIMenu::_gameResult, &UIMenu::_gamePause}) {
    Show(panel, false);
  }
  Show(&UIMenu::_UIGold, true);
  for (Panel panel :
       {&UIMenu::_UIDiamond, &UIMenu::_UIExitIngameScreen, &UIMenu::_exitScreen, &UIMenu::_review,
        &UIMenu::_UICredits, &UIMenu::_UIShopIAP, &UIMenu::_UIPopUpPromo, &UIMenu::_UIDoubleCoin,
        &UIMenu::_UIAddTime, &UIMenu::_UIOutOfEnergy, &UIMenu::_UIDailyRewards,
        &UIMenu::_UIPopUpRewards, &UIMenu::_UILanguageSelection, &UIMenu::_UIMenuSettings,
        &UIMenu::_UIFreeDiamonds, &UIMenu::_UIFreeDiamondsCampaign}) {
    Show(panel, false);
  }
  // _UIUnlockEpisode keeps the state the scene gave it.
}

// The handlers are attached only while the router is enabled; when it is disabled, screen and
// popup changes leave the panels as they are. Both must be removed again in OnDisable, or the
// events would keep a pointer to this object.
void UIMenu::OnEnable() {
  EventManager::onChangeGameSceneEvent.Add<&UIMenu::OnChangeGameScene>(this);
  EventManager::onChangePopUpDialogEvent.Add<&UIMenu::OnChangePopUpDialog>(this);
}

void UIMenu::OnDisable() {
  EventManager::onChangeGameSceneEvent.Remove<&UIMenu::OnChangeGameScene>(this);
  EventManager::onChangePopUpDialogEvent.Remove<&UIMenu::OnChangePopUpDialog>(this);
}

// The one place that switches a panel. An empty reference is skipped silently because Awake has
// already warned about it, so callers need no check of their own.
void UIMenu::Show(Panel panel, bool shown) {
  if (engine::GameObject* go = (this->*panel).Get()) go->SetActive(shown);
}

// Clears first and shows second; the other way round, the loop would turn off what the switch had
// just shown. Since kScreenPanels contains the popup panels too, a screen change also takes down
// an open popup.
void UIMenu::OnChangeGameScene(GAME_SCENE gameScene) {
  // The stage view stays on between the screens that show it: switching it off and on
  // would stop every routine of the running stage (a counter slot freeing itself, a
  // customer walking in), and a slot that never frees stalls the stage for good.
  const bool keepStageView = gameScene == GAME_SCENE::INGAME || gameScene == GAME_SCENE::PAUSE ||
                             gameScene == GAME_SCENE::RESULT ||
                             gameScene == GAME_SCENE::EXIT_INGAMESCENE;
  // The stage path stays on between the screens over it (shop, confirm, review, story):
  // it is the largest panel, and turning it off and on again walked all of it twice.
  const bool keepStagePath = gameScene == GAME_SCENE::SHOP ||
                             gameScene == GAME_SCENE::STAGE_SELECTION ||
                             gameScene == GAME_SCENE::STAGE_CONFIRM ||
                             gameScene == GAME_SCENE::REVIEW || gameScene == GAME_SCENE::STORY_MENU;
  // Going from STAGE_CONFIRM to INGAME, keepStagePath is false, so the stage path goes off with
  // the confirm, and the switch then shows _inGame and _inGameUI. Going from SHOP to
  // STAGE_SELECTION, _stageSelect is skipped here and only the shop goes off for good.
  for (Panel panel : kScreenPanels) {
    // Only the stage view is spared, not the HUD: between INGAME and RESULT, _inGameUI is switched
    // off here and on again in the switch.
    if (keepStageView && panel == &UIMenu::_inGame) continue;
    if (keepStagePath && panel == &UIMenu::_stageSelect) continue;
    Show(panel, false);
  }
  switch (gameScene) {
    case GAME_SCENE::TITLE_SCREEN:
      Show(&UIMenu::_titleScreen, true);
      break;
    case GAME_SCENE::SHOP:
      AudioManager::Stop("sfxCoinLoop");
      Show(&UIMenu::_UIGold, true);
      Show(&UIMenu::_stageSelect, true);
      Show(&UIMenu::_shop, true);
      break;
    case GAME_SCENE::INGAME:
      AudioManager::Stop("sfxCoinLoop");
      Show(&UIMenu::_inGame, true);
      Show(&UIMenu::_inGameUI, true);
      break;
    case GAME_SCENE::STAGE_SELECTION:
      AudioManager::Stop("sfxCoinLoop");
      Show(&UIMenu::_UIGold, true);
      Show(&UIMenu::_stageSelect, true);
      break;
    case GAME_SCENE::ACHIEVEMENT:
      Show(&UIMenu::_UIGold, true);
      // The episode picks the savings panel: 0 shows the first, 1 the second. Any other id leaves
      // the coin bar alone.
      if (GameController::EpisodeSelectId == 0) Show(&UIMenu::_achievement, true);
      if (GameController::EpisodeSelectId == 1) Show(&UIMenu::_achievement_ep2, true);
      if (UIUpgradeNotif* notif = UIUpgradeNotif::Instance) {
        notif->DisableSavingNotif();
      } else {
        engine::Log::Warning("UIMenu: no upgrade badges to clear");
      }
      // Looked up on the router's own object, not on the panel just shown, so the component has to
      // sit beside UIMenu.
      if (UIAchievement* savings = GetComponent<UIAchievement>()) {
        savings->UpdateProgressBar(true);
      } else {
        engine::Log::Warning("UIMenu: no savings screen beside the router");
      }
      break;
    case GAME_SCENE::PAUSE:
      Show(&UIMenu::_inGame, true);
      Show(&UIMenu::_inGameUI, true);
      Show(&UIMenu::_gamePause, true);
      break;
    case GAME_SCENE::RESULT:
      Show(&UIMenu::_inGame, true);
      Show(&UIMenu::_inGameUI, true);
      Show(&UIMenu::_gameResult, true);
      break;
    case GAME_SCENE::STAGE_CONFIRM:
      Show(&UIMenu::_UIGold, true);
      Show(&UIMenu::_stageSelect, true);
      Show(&UIMenu::_stageConfirm, true);
      break;
    case GAME_SCENE::EXIT_GAMESCENE:
      // Time stands still behind the exit question. No case in this switch sets the scale back to
      // 1, so changing to another screen does not by itself restart time.
      engine::Time::SetTimeScale(0.0f);
      Show(&UIMenu::_titleScreen, true);
      Show(&UIMenu::_exitScreen, true);
      break;
    case GAME_SCENE::REVIEW:
      Show(&UIMenu::_UIGold, true);
      Show(&UIMenu::_stageSelect, true);
      Show(&UIMenu::_stageConfirm, true);
      Show(&UIMenu::_review, true);
      break;
    // The same panel can also open as a popup through OpenPopUp, which is how the HUD's exit
    // button asks for it; that way the current screen stays and this case does not run.
    case GAME_SCENE::EXIT_INGAMESCENE:
      Show(&UIMenu::_inGame, true);
      Show(&UIMenu::_inGameUI, true);
      Show(&UIMenu::_UIExitIngameScreen, true);
      break;
    case GAME_SCENE::LANGUAGE_SELECTION:
      Show(&UIMenu::_UILanguageSelection, true);
      Show(&UIMenu::_titleScreen, true);
      break;
    case GAME_SCENE::EPISODE_SELECTION:
      Show(&UIMenu::_UIEpisodeSelect, true);
      break;
    // A known screen without panels here: the loop has cleared the others, and unlike the default
    // case it gives no warning.
    case GAME_SCENE::EVENT_STAGE_SELECT:
      break;
    case GAME_SCENE::MEDAL_MENU:
      Show(&UIMenu::_inMedalMenu, true);
      break;
    case GAME_SCENE::STORY_MENU:
      Show(&UIMenu::_intro, true);
      Show(&UIMenu::_UIGold, true);
      Show(&UIMenu::_stageSelect, true);
      break;
    // By now the loop has run with both keep flags false, so an unknown value leaves all of
    // kScreenPanels off.
    default:
      engine::Log::Warning("UIMenu: no screen " + std::to_string(static_cast<int>(gameScene)) +
                           "; nothing shown");
      break;
  }
}

void UIMenu::OnChangePopUpDialog(POPUP_DIALOG popupDialog) { OpenPopUp(popupDialog); }

// Opens one popup at a time. A popup requested while already open is switched off and on again,
// which restarts whatever its panel does on being enabled. It reads the controller's popup fields
// and CurScene, so those must be up to date before the event is raised.
void UIMenu::OpenPopUp(POPUP_DIALOG popupScene) {
  GameController* controller = GameController::Instance;
  if (popupScene == POPUP_DIALOG::POPUP_REWARDS && controller != nullptr &&
      controller->_prevPopupDialog == POPUP_DIALOG::ADDTIME) {
    // The reward shows over the extra-time popup, which stays the open one.
    controller->_curPopupDialog = POPUP_DIALOG::ADDTIME;
    // The two fields are swapped round by hand: the current popup is ADDTIME again and the reward
    // counts as the previous one. Returning before the clearing loop is what keeps _UIAddTime on
    // beneath the reward.
    controller->_prevPopupDialog = POPUP_DIALOG::POPUP_REWARDS;
    Show(&UIMenu::_UIPopUpRewards, true);
    return;
  }
  // For NONE this loop is the whole of closing a popup, as the switch then shows nothing.
  for (Panel panel : kPopupPanels) Show(panel, false);
  switch (popupScene) {
    case POPUP_DIALOG::NONE:
    case POPUP_DIALOG::HIDE:  // announced as NONE; never arrives
      break;
    case POPUP_DIALOG::CREDITS:
      Show(&UIMenu::_UICredits, true);
      break;
    case POPUP_DIALOG::SHOP_IAP:
      Show(&UIMenu::_UIShopIAP, true);
      break;
    case POPUP_DIALOG::PROMO_LIMITED_EDITION:
      Show(&UIMenu::_UIPopUpPromo, true);
      break;
    case POPUP_DIALOG::DOUBLE_COIN:
      Show(&UIMenu::_UIDoubleCoin, true);
      break;
    case POPUP_DIALOG::ADDTIME:
      Show(&UIMenu::_UIDiamond, true);
      // The price is refreshed before _UIAddTime is shown, so the popup does not open with an old
      // one. Without the instance the popup still opens, after a warning.
      if (UIExtraTime* extraTime = UIExtraTime::Instance) {
        extraTime->UpdateDiamondCost();
      } else {
        engine::Log::Warning("UIMenu: no extra-time price to show");
      }
      Show(&UIMenu::_UIAddTime, true);
      break;
    case POPUP_DIALOG::EXIT_INGAMESCENE:
      Show(&UIMenu::_UIExitIngameScreen, true);
      break;
    case POPUP_DIALOG::OUT_OFF_ENERGY:
      Show(&UIMenu::_UIOutOfEnergy, true);
      break;
    case POPUP_DIALOG::DAILY_REWARDS:
      if (UIDebug* debug = UIDebug::Instance) debug->AddText("POPUP_DIALOG DAILY_REWARDS");
      Show(&UIMenu::_UIDailyRewards, true);
      break;
    case POPUP_DIALOG::POPUP_REWARDS:
      Show(&UIMenu::_UIPopUpRewards, true);  // just turned off: its reveal plays again
      break;
    case POPUP_DIALOG::MENU_SETTINGS:
      Show(&UIMenu::_UIMenuSettings, true);
      break;
    case POPUP_DIALOG::FREE_DIAMONDS:
      Show(&UIMenu::_UIFreeDiamonds, true);
      break;
    case POPUP_DIALOG::UNLOCK_EPISODE_NOW:
      // The episode list itself does not show the coin bar, so the unlock popup turns it on.
      // Closing with NONE on that screen turns it off again at the end of this method.
      Show(&UIMenu::_UIGold, true);
      Show(&UIMenu::_UIUnlockEpisode, true);
      break;
    case POPUP_DIALOG::FREE_DIAMOND_CAMPAIGN:
      Show(&UIMenu::_UIFreeDiamondsCampaign, true);
      break;
    default:
      engine::Log::Warning("UIMenu: no popup " + std::to_string(static_cast<int>(popupScene)) +
                           "; nothing shown");
      break;
  }
  // The coin bar never shows in play, nor on the episode list without a popup.
  if (GameController::CurScene == GAME_SCENE::INGAME) {
    // Has to come after the switch, so that it overrides a popup that has just turned the bar on.
    Show(&UIMenu::_UIGold, false);
  } else if (GameController::CurScene == GAME_SCENE::EPISODE_SELECTION &&
             popupScene == POPUP_DIALOG::NONE) {
    Show(&UIMenu::_UIGold, false);
  }
}

void UIMenu::PlayIntro() {
  AudioManager::StopMusic();
  Show(&UIMenu::_titleScreen, true);
}

void UIMenu::PlayIntroStory() {
  AudioManager::StopMusic();
  Show(&UIMenu::_intro_Episode_2, true);
}

// No screen change is involved, so the panels already on stay on. kScreenPanels omits this panel
// as well, so a later screen change will not hide it; UIIntro's end handler switches its own
// object off.
void UIMenu::PlayIntro_Episode_2() {
  AudioManager::StopMusic();
  Show(&UIMenu::_intro_Episode_2, true);
}

namespace {

// Goes through the controller instead of calling OnChangeGameScene, so that the recorded screen
// and the shown panels change together. Without a controller the current screen stays as it is.
void Change(GAME_SCENE scene) {
  if (GameController* controller = GameController::Instance) {
    controller->ChangeScene(scene);
  } else {
    engine::Log::Warning("UIMenu: no screen state to change");
  }
}

}  // namespace

void UIMenu::GotoMedalMenu() { Change(GAME_SCENE::MEDAL_MENU); }

void UIMenu::GotoStoryMenu() { Change(GAME_SCENE::STORY_MENU); }

void UIMenu::GotoTitle() { Change(GAME_SCENE::TITLE_SCREEN); }

// Leaves the work to the data manager and changes no panel itself; without a manager it only
// warns.
void UIMenu::Cit() {
  if (GameDataManager* data = GameDataManager::Instance) {
    data->CitActive();
  } else {
    engine::Log::Warning("UIMenu: no saved progress to unlock");
  }
}
