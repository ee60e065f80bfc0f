/*
 * Builds the scene objects that stand between the game and its outside services: ads, the games
 * service, cloud saves, support links and, in development builds, an ads test panel. BuildServices
 * first hands the loaded settings to the shared platform singletons, then hangs one subtree per
 * service under a single top-level root and wires buttons and panels straight into the component
 * that drives them. The finished pieces are written back into the StallScene, which also supplies
 * the links and the cloud data manager, so both must be set before the call.
 * BuildServicesOverScreens is a separate step because its buttons hang on the title panel, which
 * has to exist by then.
 */
#include "app/build_services.h"

#include <array>
#include <iterator>
#include <string>

#include "app/achievements_overlay.h"
#include "app/cloud_load_trigger.h"
#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "platform/ads_sdk.h"
#include "platform/ads_settings.h"
#include "platform/analytics.h"
#include "platform/data_folder.h"
#include "platform/games_service_settings.h"
#include "platform/link_opener.h"
#include "platform/local_games_service.h"
#include "services/ad_mob_controller.h"
#include "services/ads_setting.h"
#include "services/ads_testing.h"
#include "services/button_gpg.h"
#include "services/button_gpg_achievements.h"
#include "services/custom_ads.h"
#include "services/google_play_service_controller.h"
#include "services/play_cloud_data_manager.h"
#include "services/support_manager.h"
#include "services/text_game_version.h"

namespace app {

namespace {

using engine::Color;
using engine::TextAlignment;
using engine::Vector2;
using engine::Vector3;

// The two browns are for text on the cards, the strong one for titles and names and the soft one
// for secondary lines. White is for text on buttons and toasts and for the labels that lie
// directly on the screen.
constexpr Color kInk{0.29f, 0.18f, 0.1f, 1.0f};
constexpr Color kSoftInk{0.47f, 0.38f, 0.3f, 1.0f};
constexpr Color kLight{1.0f, 1.0f, 1.0f, 1.0f};

// The house ad's card, in world units (the screen is 12.8 x 7.2).
struct HouseAdLayout {
  // Positions are measured from the card's centre, so they must stay within 3.3 across and 2.3 up
  // or down. The close button, 1.3 by 0.56 at (2.55, 1.9), reaches x 3.2 and y 2.18, just inside
  // the corner.
  static constexpr Vector2 kCard{6.6f, 4.6f};
  static constexpr float kPictureY = 1.05f;
  static constexpr float kTitleY = -0.15f;
  static constexpr float kTextY = -0.8f;
  static constexpr float kLinkY = -1.7f;
  static constexpr Vector3 kClose{2.55f, 1.9f, 0.0f};
};

// The cloud save's toasts: one strip at the top, between the settings gear and the coin bar.
struct ToastLayout {
  // Centred on this point, the strip covers x from -3.9 to 0.7 and y from 2.74 to 3.36, under the
  // screen's top edge at 3.6. A wider strip grows to both sides, towards the gear and the coin bar
  // alike.
  static constexpr Vector3 kAt{-1.6f, 3.05f, 0.0f};
  static constexpr Vector2 kSize{4.6f, 0.62f};
};

// The service's achievements list.
struct AchievementsLayout {
  // Seven rows have to fit between title and hint: the last lies at 1.5 - 6 * 0.55 = -1.8 and its
  // 0.5 high text ends at -2.05, while the hint's box begins at -2.2. An eighth row at -2.35 would
  // run into the hint, so a new row needs a smaller step or a taller card.
  static constexpr Vector2 kCard{7.4f, 5.6f};
  static constexpr float kTitleY = 2.3f;
  static constexpr float kFirstRowY = 1.5f;
  static constexpr float kRowStep = 0.55f;
  static constexpr float kHintY = -2.45f;
};

// The title's games-service buttons, on the ground under Play, and the version label.
struct TitleServicesLayout {
  // At 3.1 wide and 1.65 off the middle, the two buttons leave a gap of 0.2 between them. The
  // version label's 1.6 wide box ends at x 6.2, a little inside the screen's edge at 6.4.
  static constexpr Vector3 kSignIn{-1.65f, -2.6f, 0.0f};
  static constexpr Vector3 kAchievements{1.65f, -2.6f, 0.0f};
  static constexpr Vector2 kButton{3.1f, 0.72f};
  static constexpr Vector3 kVersion{5.4f, -3.36f, 0.0f};
};

// The services draw above every screen and popup: the shop moves itself to the end of the
// draw order when it starts, so this moves after it (it starts later, being later in the tree).
class DrawAboveScreens : public engine::Component {
 protected:
  void Start() override { transform().SetAsLastSibling(); }
};

// The ids go over by position, in the order app, banner, interstitial, rewarded, which has to
// match AdsSetting's constructor.
AdsSetting IdsOf(const platform::AdUnitIds& ids) {
  return AdsSetting(ids.appId, ids.bannerId, ids.interstitialId, ids.rewardedId);
}

engine::Button* ButtonWithLabel(engine::Scene& s, const char* name, engine::GameObject* parent,
                                const char* sprite, Vector3 at, Vector2 size, float fontSize,
                                const char* term) {
  engine::Image* face = Picture(s, name, parent, sprite, at, size, true);
  auto* button = face->gameObject().AddComponent<engine::Button>();
  TermLabel(s, "Label", &face->gameObject(), {}, Vector2{size.x - 0.1f, size.y - 0.1f}, fontSize,
            kLight, term);
  return button;
}

// CustomAds sits on the outer object and only the child panel is switched off, so the component
// stays active while the ad is hidden. The url is passed in and kept on the component for the link
// button's use.
void BuildHouseAd(engine::Scene& s, engine::GameObject* root, const std::string& url,
                  StallScene& scene) {
  auto* houseAd = Node(s, "HouseAd", root)->AddComponent<CustomAds>();
  houseAd->url = url;
  engine::GameObject* panel = Node(s, "ads", &houseAd->gameObject());
  houseAd->ads = panel;
  // The dim catches every tap that misses the card: nothing under the panel answers.
  Picture(s, "Dim", panel, "services/house_ad_dim", {}, Vector2{12.8f, 7.2f}, true);
  // The card catches taps as well, and the dim behind it has no button, so a tap beside the
  // buttons does nothing. The close button is the one control here that dismisses the ad.
  engine::GameObject* card =
      &Picture(s, "Card", panel, "services/house_ad_card", {}, HouseAdLayout::kCard, true)
           ->gameObject();
  Picture(s, "Picture", card, "services/house_ad_picture",
          Vector3{0.0f, HouseAdLayout::kPictureY, 0.0f}, Vector2{1.7f, 1.7f});
  TermLabel(s, "Title", card, Vector3{0.0f, HouseAdLayout::kTitleY, 0.0f}, Vector2{6.0f, 0.6f},
            38.0f, kInk, "HouseAd_Title");
  TermLabel(s, "Text", card, Vector3{0.0f, HouseAdLayout::kTextY, 0.0f}, Vector2{6.0f, 0.6f}, 22.0f,
            kSoftInk, "HouseAd_Text");
  engine::Button* link = ButtonWithLabel(s, "LinkButton", card, "services/house_ad_link_button",
                                         Vector3{0.0f, HouseAdLayout::kLinkY, 0.0f},
                                         Vector2{3.2f, 0.72f}, 26.0f, "HouseAd_Link");
  // The captured pointer is raw; the button lies in the subtree under the HouseAd object, so the
  // two are torn down together.
  link->onClick.AddListener([houseAd] { houseAd->GoToAdsPage(); });
  engine::Button* close =
      ButtonWithLabel(s, "CloseButton", card, "services/house_ad_close_button",
                      HouseAdLayout::kClose, Vector2{1.3f, 0.56f}, 22.0f, "HouseAd_Close");
  close->onClick.AddListener([houseAd] { houseAd->CloseAds(); });
  panel->SetActive(false);

  scene.houseAd = houseAd;
  scene.houseAdPanel = panel;
  scene.houseAdLinkButton = link;
  scene.houseAdCloseButton = close;
}

// The controller with the service's ids from its settings, and what starts the run's load.
void BuildGamesService(engine::Scene& s, engine::GameObject* root,
                       const platform::GamesServiceSettings& games, StallScene& scene) {
  auto* controller =
      Node(s, "GooglePlayServiceController", root)->AddComponent<GooglePlayServiceController>();
  // In the order of the thresholds, largest first.
  static constexpr const char* kServed[] = {"served_dish_2000", "served_dish_1000",
                                            "served_dish_500",  "served_dish_100",
                                            "served_dish_50",   "served_dish_10"};
  // The loop is bounded by the controller's slots, not by the names, so kServed must hold at least
  // as many entries as _servedDishIds. Slot 0 takes the id of served_dish_2000; reordering the
  // names would tie thresholds to the wrong achievements.
  for (std::size_t i = 0; i < controller->_servedDishIds.size(); ++i) {
    controller->_servedDishIds[i] = games.Id(kServed[i]);
  }
  controller->_endingId = games.Id("ending");
  controller->_leaderboardId = games.Id(platform::GamesServiceSettings::kLeaderboardName);
  Node(s, "CloudLoadTrigger", root)->AddComponent<CloudLoadTrigger>();
  scene.gamesController = controller;
}

// The eight panels of the cloud save as toasts: the save and load dialogs are the strips,
// the states the lines on them. None catches a tap.
void BuildCloudToasts(engine::Scene& s, engine::GameObject* root, StallScene& scene) {
  // A line shows only when both it and its strip are active, and everything starts inactive. Both
  // strips share one place, so if save and load were shown together they would cover each other.
  engine::GameObject* toasts = Node(s, "CloudToasts", root);
  auto dialog = [&](const char* name) {
    engine::GameObject* strip =
        &Picture(s, name, toasts, "services/cloud_toast", ToastLayout::kAt, ToastLayout::kSize)
             ->gameObject();
    strip->SetActive(false);
    return strip;
  };
  // Offsets are from the strip's centre. The icon's x is -4.6 * 0.5 + 0.35 = -1.95, so it ends at
  // -1.75, and the 3.7 wide text centred on 0.25 begins at -1.6, clear of it.
  auto line = [&](engine::GameObject* strip, const char* name, const char* icon, const char* term) {
    engine::GameObject* go = Node(s, name, strip);
    Picture(s, "Icon", go, icon, Vector3{-ToastLayout::kSize.x * 0.5f + 0.35f, 0.0f, 0.0f},
            Vector2{0.4f, 0.4f});
    TermLabel(s, "Text", go, Vector3{0.25f, 0.0f, 0.0f},
              Vector2{ToastLayout::kSize.x - 0.9f, ToastLayout::kSize.y - 0.1f}, 24.0f, kLight,
              term);
    go->SetActive(false);
    return go;
  };
  engine::GameObject* save = dialog("SaveDialog");
  engine::GameObject* load = dialog("LoadDialog");
  // The index is the contract: 0 is the save strip with its lines at 1 to 3, and 4 the load strip
  // with its lines at 5 to 7. The assignments below and scene.cloudPanels rely on this order, so a
  // change here must be made there too.
  std::array<engine::GameObject*, 8> panels = {
      save,
      line(save, "Saving", "services/cloud_busy", "Cloud_Saving"),
      line(save, "Saved", "services/cloud_done", "Cloud_Saved"),
      line(save, "SaveError", "services/cloud_error", "Cloud_SaveError"),
      load,
      line(load, "Loading", "services/cloud_busy", "Cloud_Loading"),
      line(load, "Loaded", "services/cloud_done", "Cloud_Loaded"),
      line(load, "LoadError", "services/cloud_error", "Cloud_LoadError")};
  for (std::size_t i = 0; i < panels.size(); ++i) scene.cloudPanels[i] = panels[i];
  // The manager is connected only if it is already in the scene struct. Without it the panels are
  // still built and recorded, but no manager field points to them.
  if (PlayCloudDataManager* cloud = scene.cloudData.Get()) {
    cloud->_UISaveGames = panels[0];
    cloud->_SavingGames = panels[1];
    cloud->_SaveGamesComplete = panels[2];
    cloud->_SaveGamesError = panels[3];
    cloud->_UILoadGames = panels[4];
    cloud->_loadingSaveData = panels[5];
    cloud->_LoadGamesComplete = panels[6];
    cloud->_LoadGamesError = panels[7];
  }
}

// The service's achievements screen: the list over a dim that closes it at a tap.
void BuildAchievementsList(engine::Scene& s, engine::GameObject* root, StallScene& scene) {
  // The overlay component goes on the outer object, which stays active, and only its child panel
  // is hidden; that way it can be asked to show the list again.
  auto* list = Node(s, "GamesServiceScreens", root)->AddComponent<AchievementsOverlay>();
  engine::GameObject* panel = Node(s, "AchievementsList", &list->gameObject());
  engine::GameObject* dim =
      &Picture(s, "Dim", panel, "services/achievements_dim", {}, Vector2{12.8f, 7.2f}, true)
           ->gameObject();
  dim->AddComponent<engine::Button>()->onClick.AddListener([list] { list->Close(); });
  // Unlike the dim, the card is not made to catch taps, so a tap on it falls through to the dim's
  // button and closes the list too, as the hint line at the bottom says.
  engine::GameObject* card =
      &Picture(s, "Card", panel, "services/achievements_card", {}, AchievementsLayout::kCard)
           ->gameObject();
  TermLabel(s, "Title", card, Vector3{0.0f, AchievementsLayout::kTitleY, 0.0f}, Vector2{6.8f, 0.6f},
            36.0f, kInk, "GPG_Achievements");
  // Smallest threshold first, the reverse of the order in BuildGamesService: row 0 is
  // served_dish_10, while slot 0 of the controller is served_dish_2000. An index from one must not
  // be used in the other.
  static constexpr const char* kTerms[] = {
      "GPG_served_dish_10",   "GPG_served_dish_50",   "GPG_served_dish_100", "GPG_served_dish_500",
      "GPG_served_dish_1000", "GPG_served_dish_2000", "GPG_ending"};
  static_assert(std::size(kTerms) == AchievementsOverlay::kRows);
  for (std::size_t i = 0; i < AchievementsOverlay::kRows; ++i) {
    const float y =
        AchievementsLayout::kFirstRowY - AchievementsLayout::kRowStep * static_cast<float>(i);
    engine::GameObject* row = Node(s, "Row", card, Vector3{0.0f, y, 0.0f});
    // Every row starts with the locked picture and no state text. The icon and state label are
    // kept under the row's index, so they stay matched to kTerms.
    list->_icons[i] = Picture(s, "Icon", row, "services/achievement_locked",
                              Vector3{-3.2f, 0.0f, 0.0f}, Vector2{0.42f, 0.42f});
    engine::Text* name = TermLabel(s, "Name", row, Vector3{-0.45f, 0.0f, 0.0f}, Vector2{4.9f, 0.5f},
                                   24.0f, kInk, kTerms[i]);
    name->alignment = TextAlignment::Left;
    list->_states[i] = Label(s, "State", row, Vector3{2.75f, 0.0f, 0.0f}, Vector2{1.5f, 0.5f},
                             22.0f, kSoftInk, TextAlignment::Right);
  }
  TermLabel(s, "Hint", card, Vector3{0.0f, AchievementsLayout::kHintY, 0.0f}, Vector2{6.8f, 0.5f},
            22.0f, kSoftInk, "GPG_TapToClose");
  panel->SetActive(false);
  list->_panel = panel;
  // The service shows its screens on the caller's thread, the main thread here.
  const engine::Ref<AchievementsOverlay> ref(list);
  // The games service is shared and can outlive this scene, so the handler holds a Ref instead of
  // the raw pointer. Once the overlay is gone Get gives null and the call does nothing; names
  // other than "achievements" are ignored as well.
  platform::LocalGamesService::Shared().SetScreenHandler([ref](const std::string& screen) {
    AchievementsOverlay* shown = ref.Get();
    if (shown != nullptr && screen == "achievements") shown->Show();
  });
  scene.achievementsPanel = panel;
}

#if PULZEN_DEV_BUILD

// Shows and hides the ads test panel on F2; on an object that is always active.
class AdsTestingToggle : public engine::Component {
 public:
  // Empty until BuildAdsTesting sets it right after adding the component, which is why Update
  // tests it before reading the key.
  engine::Ref<engine::GameObject> panel;

 protected:
  void Update() override {
    if (panel && engine::Input::GetKeyDown(engine::KeyCode::F2)) {
      panel->SetActive(!panel->activeSelf());
    }
  }
};

// The counterpart of ButtonWithLabel for the test panel: one fixed size and sprite, and a literal
// caption in place of a term.
engine::Button* TestButton(engine::Scene& s, const char* name, engine::GameObject* parent,
                           Vector3 at, const char* caption) {
  engine::Image* face =
      Picture(s, name, parent, "services/ads_test_button", at, Vector2{3.0f, 0.6f}, true);
  auto* button = face->gameObject().AddComponent<engine::Button>();
  Label(s, "Label", &face->gameObject(), {}, Vector2{2.9f, 0.5f}, 22.0f, kLight,
        TextAlignment::Center, caption);
  return button;
}

void BuildAdsTesting(engine::Scene& s, engine::GameObject* root, const AdsSetting& android,
                     const AdsSetting& ios, StallScene& scene) {
  engine::GameObject* panel = Node(s, "AdsTestingPanel", root);
  panel->SetActive(false);  // its wrapper starts when it is first opened
  // Added once the panel is inactive, so the ids, texts and buttons assigned below are all in
  // place before the component starts. Switching the panel off later would let it start half
  // wired.
  auto* testing = panel->AddComponent<AdsTesting>();
  testing->_adsController._androidAdsId = android;
  testing->_adsController._iosAdsId = ios;
  Picture(s, "Dim", panel, "services/ads_test_dim", {}, Vector2{12.8f, 7.2f}, true);
  engine::GameObject* card =
      &Picture(s, "Card", panel, "services/ads_test_card", {}, Vector2{7.0f, 5.6f}, true)
           ->gameObject();
  Label(s, "Title", card, Vector3{0.0f, 2.35f, 0.0f}, Vector2{6.6f, 0.6f}, 30.0f, kInk,
        TextAlignment::Center, "Ads test panel (F2 hides it)");
  Label(s, "CoinCaption", card, Vector3{-1.0f, 1.6f, 0.0f}, Vector2{2.4f, 0.5f}, 24.0f, kSoftInk,
        TextAlignment::Right, "Test coins:");
  testing->_coinText = Label(s, "Coins", card, Vector3{1.15f, 1.6f, 0.0f}, Vector2{1.6f, 0.5f},
                             28.0f, kInk, TextAlignment::Left);
  engine::GameObject* confirmation = Node(s, "Confirmation", card, Vector3{0.0f, 1.0f, 0.0f});
  Label(s, "Text", confirmation, {}, Vector2{6.6f, 0.5f}, 20.0f, kSoftInk, TextAlignment::Center,
        "A watched rewarded ad adds 100 test coins");
  testing->_confirmationWindow = confirmation;

  engine::Button* showBanner =
      TestButton(s, "ShowBannerButton", card, Vector3{-1.6f, 0.2f, 0.0f}, "Show banner");
  showBanner->onClick.AddListener([testing] { testing->ShowBanner(); });
  engine::Button* hideBanner =
      TestButton(s, "HideBannerButton", card, Vector3{1.6f, 0.2f, 0.0f}, "Hide banner");
  hideBanner->onClick.AddListener([testing] { testing->HideBanner(); });
  engine::Button* rewarded =
      TestButton(s, "RewardedButton", card, Vector3{-1.6f, -0.7f, 0.0f}, "Show rewarded ad");
  rewarded->onClick.AddListener([testing] { testing->ShowRewardedVideo(); });
  rewarded->interactable = false;  // until a rewarded load has finished
  testing->_rewardedButton = rewarded;
  engine::Button* interstitial =
      TestButton(s, "InterstitialButton", card, Vector3{1.6f, -0.7f, 0.0f}, "Show interstitial");
  interstitial->onClick.AddListener([testing] { testing->ShowInterstitial(); });
  interstitial->interactable = false;
  testing->_interstitialButton = interstitial;
  engine::Button* close =
      TestButton(s, "CloseButton", card, Vector3{0.0f, -1.9f, 0.0f}, "Close panel");
  // Closing here and hiding with F2 cannot get out of step, because the toggle reads the panel's
  // own active state and keeps no flag.
  close->onClick.AddListener([panel] { panel->SetActive(false); });

  // The toggle goes on the services root, since on the panel itself it would stop updating as soon
  // as the panel was hidden and F2 could not bring it back.
  root->AddComponent<AdsTestingToggle>()->panel = panel;
  scene.adsTesting = testing;
  scene.adsTestingPanel = panel;
}

#endif

}  // namespace

// Expects scene.links, and scene.cloudData if cloud toasts are to work, to be filled already. The
// platform singletons get their settings before any component that may use them is created.
void BuildServices(engine::Engine& engine, StallScene& scene) {
  engine::Scene& s = engine.scene();
  // A new run of the game service: its settings read once (a settings folder may replace
  // them), nobody signed in yet.
  const platform::GamesServiceSettings games = platform::GamesServiceSettings::FromFile(
      platform::DataFolder::SettingsFile("games_service.json"));
  platform::LocalGamesService::Shared().StartRun(games);
  platform::Analytics::Instance().Prepare();
  platform::LinkOpener::Instance();  // its room for the links made now, not at the first one
  // One reading of the ads settings for the whole scene: the SDK's outcomes and the ids.
  const platform::AdsSettings ads = platform::AdsSettings::Load();
  platform::AdsSdk::Instance().SetSettings(ads);
  const AdsSetting android = IdsOf(ads.android);
  const AdsSetting ios = IdsOf(ads.ios);

  engine::GameObject* root = Node(s, "Services", nullptr);
  root->AddComponent<DrawAboveScreens>();

  // The ids of both platforms are handed over and the choice between them is not made here. The
  // test panel receives the same two sets, so it asks for the same ad units as the game.
  auto* facade = Node(s, "AdMobController", root)->AddComponent<AdMobController>();
  facade->_adsController._androidAdsId = android;
  facade->_adsController._iosAdsId = ios;
  facade->SetUnusedNetworkToken(ads.unusedNetworkToken);
  facade->_tDebug = Label(s, "DebugText", &facade->gameObject(), Vector3{-4.4f, -3.35f, 0.0f},
                          Vector2{4.0f, 0.4f}, 16.0f, kLight, TextAlignment::Left);

  // A reference into the scene struct, not a copy. The urls are passed on to the components during
  // this call, so links filled in afterwards would not reach them through here.
  const LinkSettings& links = scene.links;
  // The order of these calls is also the order of the siblings and so of drawing: toasts lie over
  // the house ad, the achievements list over the toasts, and the test panel over them all.
  BuildHouseAd(s, root, links.houseAd, scene);
  BuildGamesService(s, root, games, scene);
  BuildCloudToasts(s, root, scene);
  BuildAchievementsList(s, root, scene);
  auto* support = Node(s, "SupportManager", root)->AddComponent<SupportManager>();
  support->_storePageUrl = links.storePage;
  support->_feedbackFormUrl = links.feedbackForm;
  support->_supportEmail = links.supportEmail;
  scene.supportManager = support;
#if PULZEN_DEV_BUILD
  // Only development builds set scene.adsTesting and scene.adsTestingPanel; in other builds this
  // function leaves them untouched.
  BuildAdsTesting(s, root, android, ios, scene);
#endif

  scene.services = root;
  scene.adMobController = facade;
}

// Must run after the title panel has been built. With no title panel it returns early, and the
// version label and both button fields of the scene stay as they were. What it makes are children
// of the title, so they show and hide with that screen and are not part of the Services root.
void BuildServicesOverScreens(engine::Engine& engine, StallScene& scene) {
  engine::Scene& s = engine.scene();
  engine::GameObject* title = scene.titlePanel.Get();
  if (title == nullptr) return;
  engine::Button* signIn =
      ButtonWithLabel(s, "SignInButton", title, "services/gpg_button", TitleServicesLayout::kSignIn,
                      TitleServicesLayout::kButton, 24.0f, "GPG_SignIn");
  // The handler lives on the button's own object, so the pointer captured by the click listener
  // lasts as long as the button that calls it. The achievements button below is wired the same
  // way.
  auto* signInHandler = signIn->gameObject().AddComponent<Button_GPG>();
  signIn->onClick.AddListener([signInHandler] { signInHandler->TryLogin(); });
  engine::Button* achievements = ButtonWithLabel(
      s, "AchievementsButton", title, "services/gpg_button", TitleServicesLayout::kAchievements,
      TitleServicesLayout::kButton, 24.0f, "GPG_Achievements");
  auto* achievementsHandler = achievements->gameObject().AddComponent<Button_GPGAchievements>();
  achievements->onClick.AddListener(
      [achievementsHandler] { achievementsHandler->ShowAchievement(); });
  engine::Text* version = Label(s, "Version", title, TitleServicesLayout::kVersion,
                                Vector2{1.6f, 0.34f}, 18.0f, kLight, TextAlignment::Right);
  scene.versionLabel = version->gameObject().AddComponent<Text_GameVersion>();
  scene.signInButton = &signIn->gameObject();
  scene.achievementsButton = &achievements->gameObject();
}

}  // namespace app
