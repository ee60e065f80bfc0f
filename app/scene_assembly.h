#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/link_settings.h"
#include "core/game_enums.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/transform.h"

class AdMobController;
class AdsTesting;
class Button_GPG;
class Button_GPGAchievements;
class GooglePlayServiceController;
class SupportManager;
class Text_GameVersion;
class CustomAds;
class AudioManager;
class CustomerManager;
class CustomerRequestManager;
class CustomerSlot;
class DrinkSlot;
class FoodSlot;
class HelperGuide;
class RecycleBinSlot;
class ServeDesk;
class ServeHelper;
class ToppingSlot;
class FoodItemRequest;
class GameContentManager;
class GameController;
class GameDataManager;
class ItemManager;
class PlayCloudDataManager;
class StageManager;
class UIExtraTime;
class UIInGame;
class UIPopUpReward;
class UIShop;
class View_LocalizationSettings;
class DisclaimerClass;
class PromotionPage;
class UIBonusDiamond;
class UICoin;
class UIDebug;
class UIExitScreen;
class UIMenu;
class UIAchievement;
class UIEpisodeSelection;
class UIStageEvent;
class UISettings;
class UIShopIap;
class UITitleScreen;
class UIUpgradeNotif;
class StagePage;
class UIGameResult;
class UIStageConfirm;
class UIStageSelect;
class MonthlyEventController;
class MonthlyEventMenu;
class MonthlyQuest;
class MonthlyQuestInGameUI;
class UIDialogManager;
class UITutorial;
class TutorialHand;

namespace engine {
class Button;
class Engine;
class Image;
class PagedScrollView;
}  // namespace engine

namespace app {

struct CustomerTemplates;
struct MonthlyEventTemplates;
struct KitchenTemplates;
struct ShopTemplates;
struct StageSelectTemplates;
struct StageTemplates;
class AutoplayPlayer;
class EventPrinter;

// Everything the scene assembly built, by area. Each area's builder fills its own block.
struct StallScene {
  // The links settings file, read once before anything is built.
  LinkSettings links;

  // Managers (BuildCore).
  engine::Ref<engine::GameObject> managers;
  engine::Ref<GameContentManager> gameContentManager;
  engine::Ref<GameDataManager> gameDataManager;
  engine::Ref<GameController> gameController;
  engine::Ref<AudioManager> audioManager;
  engine::Ref<View_LocalizationSettings> languageSettings;
  engine::Ref<ItemManager> itemManager;
  engine::Ref<PlayCloudDataManager> cloudData;
  engine::Ref<engine::GameObject> dragContainer;

  // The stage view (BuildStallBackground makes it; every area of play puts its objects
  // under it). Draw order is tree order: the stage view, the HUD, the menu screens (the
  // shop too), the coin bar, the popups, then whatever is dragged.
  engine::Ref<engine::GameObject> inGame;

  // Stall background (BuildStallBackground), in the stage view: the backdrop, then the
  // street layer (customers and pedestrians belong under it, so the counter hides their
  // feet), then the stall (awning, posts, counter, worktop; the kitchen's objects go under
  // it after those).
  engine::Ref<engine::GameObject> backdrop;
  engine::Ref<engine::GameObject> streetLayer;
  engine::Ref<engine::GameObject> stall;
  engine::Ref<engine::GameObject> counter;
  engine::Ref<engine::GameObject> worktop;
  // The awning's colours per episode (index = episode) and the sky's wash, whose picture is
  // the stage path's page background.
  std::array<engine::Ref<engine::GameObject>, 3> stallSets;
  engine::Ref<engine::Image> stallBackground;

  // Running stage (BuildStage): the stage manager (outside the view: it hears the play
  // request while the view is hidden), its displays in the view, and the HUD (BuildHud)
  // with the icon targets, the intro card and the pause panel.
  std::shared_ptr<StageTemplates> stageTemplates;
  engine::Ref<StageManager> stageManager;
  engine::Ref<engine::GameObject> successDisplay;
  engine::Ref<engine::GameObject> failureDisplay;
  engine::Ref<UIInGame> inGameHud;
  engine::Ref<engine::GameObject> inGameUI;  // the HUD's panel
  engine::Ref<engine::GameObject> introCard;
  engine::Ref<engine::GameObject> addTimeButton;
  engine::Ref<engine::GameObject> pauseButton;
  engine::Ref<engine::GameObject> gamePause;  // the pause panel, its dim and buttons
  engine::Ref<engine::GameObject> pauseDim;
  engine::Ref<engine::GameObject> pauseResumeButton;
  engine::Ref<engine::GameObject> homeButton;
  engine::Ref<engine::GameObject> leaveButton;
  engine::Ref<engine::GameObject> creditsButton;
  engine::Ref<engine::GameObject> leaveConfirmButton;  // the leave-the-stage popup's two
  engine::Ref<engine::GameObject> leaveCancelButton;

  // Customers, orders and coins (BuildCustomers). Slot i stands at standSpots[i]; its
  // counter slot object holds the order bubble (the kitchen adds the drop area and coin).
  // The coins fly to the HUD's collector.
  std::shared_ptr<CustomerTemplates> customerTemplates;
  engine::Ref<CustomerManager> customerManager;
  engine::Ref<CustomerRequestManager> customerRequestManager;
  std::array<engine::Ref<engine::Transform>, 3> standSpots;
  std::array<engine::Ref<CustomerSlot>, 3> counterSlots;
  std::array<engine::Ref<FoodItemRequest>, 3> orderBubbles;
  engine::Ref<engine::Transform> coinCollector;

  // Kitchen (BuildKitchen): the pot, the stations (index = topping slot or drink index),
  // the desks with the idle hint, the bin, and per counter slot its drop area and pay coin.
  std::shared_ptr<KitchenTemplates> kitchenTemplates;
  engine::Ref<FoodSlot> pot;
  std::array<engine::Ref<ToppingSlot>, 7> toppingStations;
  std::array<engine::Ref<DrinkSlot>, 7> drinkStations;
  engine::Ref<ServeDesk> serveDesk;
  engine::Ref<ServeHelper> serveHelper;
  engine::Ref<RecycleBinSlot> recycleBin;
  std::array<engine::Ref<engine::GameObject>, 3> dropAreas;
  std::array<engine::Ref<engine::GameObject>, 3> payCoins;
  engine::Ref<HelperGuide> hintGuide;

  // Shop (BuildShop). The shop's object is active from the first frame, so its rows fill
  // the price lists before the first stage; shopPanel is what the router shows on SHOP.
  engine::Ref<UIShop> shop;
  engine::Ref<engine::GameObject> shopPanel;
  engine::Ref<engine::GameObject> shopBackButton;
  std::shared_ptr<ShopTemplates> shopTemplates;

  // Services (BuildServices), above every screen and popup: the ad facade, the house ad
  // with its panel and buttons, and in a development build the ads test panel (F2).
  engine::Ref<engine::GameObject> services;
  engine::Ref<AdMobController> adMobController;
  engine::Ref<CustomAds> houseAd;
  engine::Ref<engine::GameObject> houseAdPanel;
  engine::Ref<engine::Button> houseAdLinkButton;
  engine::Ref<engine::Button> houseAdCloseButton;
  engine::Ref<AdsTesting> adsTesting;
  engine::Ref<engine::GameObject> adsTestingPanel;
  // The games service: its controller, the cloud save's eight panels (toasts at the top, in
  // the cloud save's order: save dialog, saving, saved, save error, load dialog, loading,
  // loaded, load error), the service's achievements list, and on the title (BuildServices-
  // OverScreens) the sign-in and achievements buttons and the version label.
  engine::Ref<GooglePlayServiceController> gamesController;
  std::array<engine::Ref<engine::GameObject>, 8> cloudPanels;
  engine::Ref<engine::GameObject> achievementsPanel;
  engine::Ref<engine::GameObject> signInButton;
  engine::Ref<engine::GameObject> achievementsButton;
  engine::Ref<Text_GameVersion> versionLabel;
  engine::Ref<SupportManager> supportManager;

  engine::Ref<EventPrinter> eventPrinter;  // game events as JSON lines (BuildEventPrinter)

  // Screens (BuildScreens): the router and the small screen components on the always-active
  // "Screens" object, the menu screens, the coin bar, the popups and the disclaimer.
  engine::Ref<UIMenu> menu;
  engine::Ref<UISettings> settings;
  engine::Ref<UIUpgradeNotif> upgradeNotif;
  engine::Ref<UIDebug> debugText;
  engine::Ref<DisclaimerClass> disclaimer;
  engine::Ref<engine::GameObject> titlePanel;
  engine::Ref<UITitleScreen> titleScreen;
  engine::Ref<engine::GameObject> playButton;
  engine::Ref<engine::GameObject> titleSettingsButton;
  engine::Ref<engine::GameObject> languagePanel;
  engine::Ref<engine::GameObject> languageOkButton;
  engine::Ref<engine::GameObject> introPanel;
  engine::Ref<engine::GameObject> intro2Panel;
  // The stage path (build_stage_select.cpp): its component beside the router, the map, the
  // path the stage buttons are spawned on, the gallery and the menu buttons.
  engine::Ref<UIStageSelect> stageSelect;
  engine::Ref<engine::GameObject> stageSelectPanel;
  std::shared_ptr<StageSelectTemplates> stageSelectTemplates;
  engine::Ref<engine::GameObject> stagePath;
  engine::Ref<StagePage> stagePage;
  engine::Ref<engine::GameObject> previousPageButton;
  engine::Ref<engine::GameObject> nextPageButton;
  engine::Ref<engine::GameObject> galleryFacts;
  engine::Ref<engine::GameObject> galleryPictures;
  engine::Ref<engine::GameObject> shopButton;
  engine::Ref<engine::GameObject> storyButton;
  engine::Ref<engine::GameObject> selectSettingsButton;
  engine::Ref<engine::GameObject> exchangeButton;
  engine::Ref<engine::GameObject> promotionButton;
  engine::Ref<engine::GameObject> freeDiamondsButton;
  engine::Ref<engine::GameObject> freeDiamondsWatch;
  engine::Ref<engine::GameObject> freeDiamondsBonus;
  // The stage confirm, beside the router too, and the out-of-lives popup it serves.
  engine::Ref<UIStageConfirm> stageConfirm;
  engine::Ref<engine::GameObject> stageConfirmPanel;
  engine::Ref<engine::GameObject> confirmStartButton;
  engine::Ref<engine::GameObject> confirmBackButton;
  engine::Ref<engine::GameObject> buyLifeButton;
  // The result (build_result.cpp), on its panel, with its buttons and double-coin offer, and
  // the review prompt over the confirm.
  engine::Ref<UIGameResult> gameResult;
  engine::Ref<engine::GameObject> resultPanel;
  engine::Ref<engine::GameObject> resultNextButton;
  engine::Ref<engine::GameObject> resultBackButton;
  engine::Ref<engine::GameObject> doubleCoinPanel;
  engine::Ref<engine::GameObject> doubleCoinWatchButton;
  engine::Ref<engine::GameObject> doubleCoinCloseButton;
  engine::Ref<engine::GameObject> reviewPanel;
  engine::Ref<engine::GameObject> reviewRateButton;
  engine::Ref<engine::GameObject> reviewLaterButton;
  engine::Ref<engine::GameObject> reviewFeedbackButton;
  engine::Ref<engine::GameObject> reviewMailButton;
  engine::Ref<UIExitScreen> exitScreen;
  engine::Ref<engine::GameObject> quitButton;
  engine::Ref<engine::GameObject> resumeButton;
  // The savings board (build_savings.cpp): its component beside the router, the board with
  // its buttons, the deposit confirmation and the two episodes' ending panels.
  engine::Ref<UIAchievement> savings;
  engine::Ref<engine::GameObject> savingsPanel;
  engine::Ref<engine::GameObject> savingsButton;  // on the stage selection
  engine::Ref<engine::GameObject> savingsOpenButton;
  engine::Ref<engine::GameObject> savingsBackButton;
  engine::Ref<engine::GameObject> savingsLadder;
  engine::Ref<engine::GameObject> savingsConfirm;
  engine::Ref<engine::GameObject> savingsMultiplierButton;
  engine::Ref<engine::GameObject> savingsDepositButton;
  engine::Ref<engine::GameObject> savingsBonusButton;
  engine::Ref<engine::GameObject> savingsCloseButton;
  std::array<engine::Ref<engine::GameObject>, 2> endingPanels;
  // The episode list (build_episodes.cpp): its component beside the router, the cards
  // (index = episode, the event episode's last) and the unlock offer among the popups.
  engine::Ref<UIEpisodeSelection> episodeSelection;
  engine::Ref<engine::GameObject> episodePanel;
  engine::Ref<engine::GameObject> episodesButton;  // on the stage selection
  engine::Ref<engine::GameObject> episodeBackButton;
  std::array<engine::Ref<engine::GameObject>, 3> episodeCards;
  engine::Ref<engine::GameObject> unlockEpisodePanel;
  engine::Ref<engine::GameObject> unlockEpisodeBuyButton;
  // The event stages' list over the stage selection (build_event_stages.cpp): its component
  // beside the router, the 40 buttons' pages and its buttons.
  engine::Ref<UIStageEvent> stageEvent;
  engine::Ref<engine::GameObject> eventStagesPanel;
  engine::Ref<engine::GameObject> eventStagePages;
  engine::Ref<engine::GameObject> eventEpisodesButton;
  engine::Ref<engine::GameObject> eventPreviousPage;
  engine::Ref<engine::GameObject> eventNextPage;
  engine::Ref<engine::GameObject> eventClaimButton;
  engine::Ref<engine::GameObject> eventPromotionButton;
  engine::Ref<UICoin> coinBar;
  engine::Ref<engine::GameObject> coinBarPanel;
  engine::Ref<engine::GameObject> diamondCounter;  // shown with the extra-time popup
  // The two settings sets: [0] the settings popup, [1] the language screen.
  struct SettingsSet {
    engine::Ref<engine::GameObject> music;
    engine::Ref<engine::GameObject> effects;
    std::array<engine::Ref<engine::GameObject>, 2> languages;  // index = EnumLanguage
  };
  std::array<SettingsSet, 2> settingsSets;
  engine::Ref<UIExtraTime> extraTimePopup;
  engine::Ref<engine::GameObject> buyTimeButton;
  engine::Ref<engine::GameObject> adTimeButton;
  engine::Ref<UIPopUpReward> rewardPopup;
  engine::Ref<engine::GameObject> rewardOkButton;
  engine::Ref<engine::GameObject> rewardDim;
  engine::Ref<UIShopIap> exchange;
  std::array<engine::Ref<engine::GameObject>, 3> packButtons;
  engine::Ref<PromotionPage> promotion;
  engine::Ref<engine::GameObject> storeButton;
  engine::Ref<UIBonusDiamond> campaign;
  engine::Ref<engine::GameObject> claimButton;
  // Every popup panel the scene fills, with what closes it (what a player taps to go on).
  struct PopupClose {
    POPUP_DIALOG popup = POPUP_DIALOG::NONE;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> close;
  };
  std::vector<PopupClose> popupCloses;

  // Monthly events (BuildMonthlyEvents, from BuildScreens): the controller's always-active
  // object, the quest widget on the stage selection, the medal menu, the quest bar in play.
  engine::Ref<MonthlyEventController> monthlyEvents;
  engine::Ref<MonthlyQuest> monthlyQuest;
  engine::Ref<MonthlyEventMenu> medalMenu;
  std::shared_ptr<MonthlyEventTemplates> monthlyTemplates;
  engine::Ref<engine::GameObject> questWidget;
  engine::Ref<engine::GameObject> medalPanel;
  engine::Ref<engine::GameObject> medalBackButton;
  engine::Ref<engine::GameObject> medalNextButton;
  engine::Ref<engine::PagedScrollView> medalPages;
  engine::Ref<MonthlyQuestInGameUI> inGameQuestBar;

  // Story dialogs (BuildDialogs, from BuildScreens), above the screens and the coin bar: the
  // manager, the dialog screen, the dim a player taps, the story panels' skip button.
  engine::Ref<UIDialogManager> dialogs;
  engine::Ref<engine::GameObject> dialogPanel;
  engine::Ref<engine::GameObject> dialogDim;
  engine::Ref<engine::GameObject> storySkipButton;

  // Tutorial overlay (BuildTutorial), over the stage view.
  engine::Ref<UITutorial> tutorial;
  engine::Ref<TutorialHand> tutorialHand;

  engine::Ref<AutoplayPlayer> autoplay;  // --autoplay (BuildAutoplayPlayer, after the scene)
};

// Builds the whole scene: every area builder in order, inside one build scope, so all
// references are wired before the first Awake runs.
void BuildScene(engine::Engine& engine, StallScene& scene);

}  // namespace app
