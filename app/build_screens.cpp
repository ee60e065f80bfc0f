/*
 * Assembles the game's menu layer: one node carries the router and the screen components, and a
 * series of builders adds the panels those components drive. BuildScreens sets the order, which
 * matters twice, because later siblings lie over earlier ones and later builders use references
 * that earlier ones stored in StallScene. StallScene is read for the stage, shop and settings
 * parts that exist beforehand and is filled with the new panels and buttons. Taps go either to a
 * captured component or to RequestScene. The local builders make the title, language screen, quit
 * dialog, story panels, disclaimer and coin bar, while BuildSettingsSet fills one of two sets of
 * switches.
 */
#include "app/build_screens.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/build_dialogs.h"
#include "app/build_episodes.h"
#include "app/build_event_stages.h"
#include "app/build_monthly_events.h"
#include "app/build_result.h"
#include "app/build_savings.h"
#include "app/build_stage_select.h"
#include "app/menu_parts.h"
#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "app/screen_looks.h"
#include "app/story_dialog_panel.h"
#include "core/audio_manager.h"
#include "core/game_controller.h"
#include "core/view_localization_settings.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "screens/disclaimer_class.h"
#include "screens/title_image.h"
#include "screens/ui_achievement.h"
#include "screens/ui_coin.h"
#include "screens/ui_debug.h"
#include "screens/ui_episode_selection.h"
#include "screens/ui_exit_screen.h"
#include "screens/ui_intro.h"
#include "screens/ui_menu.h"
#include "screens/ui_settings.h"
#include "screens/ui_shop.h"
#include "screens/ui_stage_confirm.h"
#include "screens/ui_stage_event.h"
#include "screens/ui_stage_select.h"
#include "screens/ui_title_screen.h"
#include "screens/ui_upgrade_notif.h"

namespace app {

namespace {

using engine::TextAlignment;
using engine::Vector2;
using engine::Vector3;
using C = MenuColors;

// The title's dusk sky over the town, the sun setting behind the houses, and the stall's
// steaming bowl in front.
void BuildTitleBackdrop(engine::Scene& s, engine::GameObject* title) {
  // One strip of sky: y is its centre and h its height.
  struct Band {
    const char* sprite;
    float y;
    float h;
  };
  // The strips meet without gaps from the top of the view, 3.6, down to the horizon: the first
  // covers 3.6 to 1.8, the next 1.8 to 0.6, and the last -1.3 to -1.9. Changing one height means
  // moving the strips below it.
  constexpr Band kBands[] = {{"menu/sky_high", 2.7f, 1.8f},
                             {"menu/sky_upper", 1.2f, 1.2f},
                             {"menu/sky_mid", 0.1f, 1.0f},
                             {"menu/sky_low", -0.85f, 0.9f},
                             {"menu/sky_horizon", -1.6f, 0.6f}};
  for (const Band& b : kBands) {
    Picture(s, "Sky", title, b.sprite, Vector3{0.0f, b.y, 0.0f}, Vector2{12.8f, b.h});
  }
  // Matches the lower end of the last sky strip and the top of the ground, -2.75 + 0.85 = -1.9.
  // Those two are written as plain numbers, so they have to be changed along with this one.
  constexpr float kHorizon = -1.9f;
  Picture(s, "SunGlow", title, "menu/sun_glow", Vector3{3.6f, kHorizon + 0.2f, 0.0f},
          Vector2{3.4f, 3.4f});
  // The sun reaches from -0.85 down to -2.55. The ground is made later and covers what lies below
  // -1.9, so the sun appears to be setting.
  Picture(s, "Sun", title, "menu/sun", Vector3{3.6f, kHorizon + 0.2f, 0.0f}, Vector2{1.7f, 1.7f});
  // The town's roofs against the sky, a few windows lit.
  struct House {
    float x;
    float w;
    float h;
    const char* sprite;
  };
  // The houses leave a gap between 2.7 and 4.2 for the sun at 3.6, and a wider one in the middle
  // behind the Play button.
  constexpr House kHouses[] = {
      {-5.9f, 1.2f, 1.1f, "stall/building_b"}, {-4.7f, 1.3f, 1.6f, "stall/building_a"},
      {-3.4f, 1.2f, 0.9f, "stall/building_c"}, {-2.2f, 1.1f, 1.3f, "stall/building_b"},
      {2.1f, 1.2f, 1.2f, "stall/building_c"},  {4.9f, 1.4f, 1.5f, "stall/building_a"},
      {6.1f, 1.0f, 1.0f, "stall/building_b"}};
  int n = 0;
  for (const House& h : kHouses) {
    // Raising the centre by half the height puts each base on the horizon: a house 1.6 high is
    // centred at -1.1 and stands at -1.9.
    engine::GameObject* house =
        &Picture(s, "House", title, h.sprite, Vector3{h.x, kHorizon + h.h * 0.5f, 0.0f},
                 Vector2{h.w, h.h})
             ->gameObject();
    for (int k = 0; k < 2; ++k) {
      // A window is dark when house number plus window number is divisible by 3. House 0 has its
      // left one dark, house 1 has both lit, house 2 has its right one dark, and then the pattern
      // repeats. It is the same on each start, as nothing here is random.
      const bool lit = (n + k) % 3 != 0;
      // Windows are children of the house, so their offsets are local and scale with it: a width
      // of 1.2 puts them 0.3 to either side.
      Picture(s, "Window", house, lit ? "stall/window_lit" : "stall/window_dark",
              Vector3{(k == 0 ? -0.25f : 0.25f) * h.w, h.h * 0.18f, 0.0f}, Vector2{0.18f, 0.24f});
    }
    ++n;
  }
  // Made after the sun and the houses so that it covers whatever reaches below the horizon.
  Picture(s, "Ground", title, "menu/ground", Vector3{0.0f, -2.75f, 0.0f}, Vector2{12.8f, 1.7f});
  Picture(s, "GroundEdge", title, "menu/ground_edge", Vector3{0.0f, kHorizon, 0.0f},
          Vector2{12.8f, 0.08f});
  // Hung below the settings button and the coin bar.
  for (float x : {-5.3f, -4.15f, 4.15f, 5.3f}) {
    // The cord runs from the top of the view, 3.6, down to 2.6. The lantern's top is at 2.65, so
    // the two overlap slightly and no gap shows.
    Picture(s, "Cord", title, "stall/lantern_cord", Vector3{x, 3.1f, 0.0f}, Vector2{0.02f, 1.0f});
    Picture(s, "Lantern", title, "menu/lantern", Vector3{x, 2.3f, 0.0f}, Vector2{0.7f, 0.7f});
  }
  Picture(s, "Bowl", title, "menu/bowl", Vector3{-4.2f, -2.45f, 0.0f}, Vector2{1.6f, 1.6f});
  Picture(s, "Steam", title, "menu/steam", Vector3{-4.2f, -1.4f, 0.0f}, Vector2{0.7f, 0.7f});
  Picture(s, "Chopsticks", title, "menu/chopsticks", Vector3{4.4f, -2.6f, 0.0f},
          Vector2{0.9f, 0.9f});
}

// The title: picture, Play (with its animator "triggerPlay") and the settings button.
void BuildTitle(engine::Scene& s, engine::GameObject* menus, StallScene& scene, UIMenu& menu) {
  engine::GameObject* title = Node(s, "TitleScreen", menus);
  // Created before the Play button, whose callback captures it.
  auto* screen = title->AddComponent<UITitleScreen>();
  BuildTitleBackdrop(s, title);

  engine::Image* picture = Picture(s, "TitlePicture", title, "catalog/title_english",
                                   Vector3{0.0f, 1.45f, 0.0f}, Vector2{6.6f, 1.75f});
  // TitleImage holds the picture it sits on, so the English sprite given above is just the one it
  // starts with.
  picture->gameObject().AddComponent<TitleImage>()->_title = picture;

  engine::GameObject* play =
      Tappable(s, "PlayButton", title, "menu/play_button", Vector3{0.0f, -0.75f, 0.0f},
               Vector2{3.2f, 1.05f}, [screen] { screen->PlayGame(); });
  TermLabel(s, "Caption", play, Vector3{}, Vector2{3.0f, 0.9f}, 46.0f, C::kLight, "Menu_Play");
  // Play runs once for 0.45 s and falls back to Idle, so the button is ready for another press
  // when the title is shown again. The screen and the button's look share this animator.
  auto* anim = play->AddComponent<engine::Animator>();
  anim->AddState("Idle", 1.0f, true);
  anim->AddState("Play", 0.45f, false);
  anim->AddTransition("", "Play", "triggerPlay");
  anim->AddExitTransition("Play", "Idle");
  screen->_anim = anim;
  auto* look = play->AddComponent<PlayButtonLook>();
  look->_title = screen;
  look->_anim = anim;
  // The group sits on the button's own node, above the caption, so the look has one place to act
  // on both.
  look->_group = play->AddComponent<engine::CanvasGroup>();

  engine::GameObject* settings =
      Tappable(s, "SettingsButton", title, "menu/round_button", Vector3{-5.75f, 3.05f, 0.0f},
               Vector2{0.8f, 0.8f}, [] { RequestScene(GAME_SCENE::LANGUAGE_SELECTION); });
  Picture(s, "Gear", settings, "menu/gear", Vector3{}, Vector2{0.5f, 0.5f});

#if PULZEN_DEV_BUILD
  // The button and its callback exist in development builds alone. No reference to the button is
  // stored in the scene, so nothing else may count on finding it.
  UIMenu* router = &menu;
  Tappable(s, "CitButton", title, "menu/button_off", Vector3{-5.6f, -3.2f, 0.0f},
           Vector2{1.0f, 0.45f}, [router] { router->Cit(); });
#endif
  (void)menu;

  menu._titleScreen = title;
  scene.titlePanel = title;
  scene.titleScreen = screen;
  scene.playButton = play;
  scene.titleSettingsButton = settings;
}

// The language screen over the title: the second settings set, and OK back to the title
// (which shows the title picture of the language chosen).
void BuildLanguageSelection(engine::Scene& s, engine::GameObject* menus, StallScene& scene,
                            UIMenu& menu, UISettings& settings) {
  constexpr Vector2 kCard{6.6f, 4.6f};
  PopupParts parts = PopupCard(s, "LanguageSelection", menus, kCard, "Menu_Settings");
  // Index 1 selects the fields without the _menuSetting suffix and the second entry of
  // scene.settingsSets; the set with index 0 is a separate group of widgets on the same
  // UISettings.
  BuildSettingsSet(s, parts.card, scene, settings, 1);
  // OK just changes the screen. The switches and language buttons act when pressed, so there is
  // nothing left to apply here.
  engine::GameObject* ok = CaptionButton(
      s, "OkButton", parts.card, "menu/button_green", Vector3{0.0f, -1.75f, 0.0f},
      Vector2{2.2f, 0.7f}, "Menu_OK", 26.0f, [] { RequestScene(GAME_SCENE::TITLE_SCREEN); });
  menu._UILanguageSelection = parts.panel;
  scene.languagePanel = parts.panel;
  scene.languageOkButton = ok;
}

// The quit dialog over the title.
void BuildExitScreen(engine::Scene& s, engine::GameObject* menus, StallScene& scene, UIMenu& menu) {
  constexpr Vector2 kCard{6.2f, 3.4f};
  PopupParts parts = PopupCard(s, "ExitScreen", menus, kCard, "Menu_Quit_Question");
  // Both buttons call this component, so quitting and staying are decided in one place and the
  // callbacks hold no logic.
  auto* exit = parts.panel->AddComponent<UIExitScreen>();
  TermLabel(s, "Note", parts.card, Vector3{0.0f, 0.35f, 0.0f}, Vector2{5.6f, 0.6f}, 26.0f, C::kInk,
            "Menu_Quit_Note");
  engine::GameObject* quit =
      CaptionButton(s, "QuitButton", parts.card, "menu/button_red", Vector3{-1.45f, -0.85f, 0.0f},
                    Vector2{2.4f, 0.8f}, "Menu_Quit_Yes", 28.0f, [exit] { exit->ExitGame(); });
  engine::GameObject* back =
      CaptionButton(s, "BackButton", parts.card, "menu/button_green", Vector3{1.45f, -0.85f, 0.0f},
                    Vector2{2.4f, 0.8f}, "Menu_Quit_No", 28.0f, [exit] { exit->ResumeGame(); });
  menu._exitScreen = parts.panel;
  scene.exitScreen = exit;
  scene.quitButton = quit;
  scene.resumeButton = back;
}

// A story panel, told as a dialog over its backdrop: the panel's dialogue starts when it
// shows, and its end handler runs once the dialog has faded out or on the dialog's skip.
StoryDialogPanel* BuildStory(engine::Scene& s, engine::GameObject* menus, const char* name,
                             const char* picture, void (UIIntro::*end)(),
                             std::vector<std::string> dialogues) {
  // The panel is not complete when this returns: its dialogs and skip button don't exist yet, and
  // BuildScreens fills them in after BuildDialogs has run.
  engine::GameObject* panel = Node(s, name, menus);
  Picture(s, "Backdrop", panel, "menu/story_bg", Vector3{}, Vector2{12.8f, 7.2f}, true);
  Picture(s, "Picture", panel, picture, Vector3{0.0f, 1.9f, 0.0f}, Vector2{2.2f, 2.2f});
  auto* intro = panel->AddComponent<UIIntro>();
  auto* story = panel->AddComponent<StoryDialogPanel>();
  story->_intro = intro;
  // A pointer to a UIIntro method, so one builder serves both stories, each with its own ending.
  story->_end = end;
  story->_dialogueByEpisode = std::move(dialogues);
  panel->SetActive(false);  // nothing plays its music at load
  return story;
}

// The start-up disclaimer, a root of its own that wakes after the router; its panel never
// reaches the screen, as the component's start step opens the title in the first frame.
void BuildDisclaimer(engine::Scene& s, StallScene& scene, UIMenu& menu, const LinkSettings& links) {
  // Created with no parent, so its place among the roots depends on when this function is called;
  // BuildScreens calls it last.
  engine::GameObject* root = Node(s, "Disclaimer", nullptr);
  auto* disclaimer = root->AddComponent<DisclaimerClass>();
  // Copied from the link settings before the privacy button can be pressed.
  disclaimer->_privacyPolicyUrl = links.privacyPolicy;
  constexpr Vector2 kCard{6.6f, 3.6f};
  PopupParts parts = PopupCard(s, "Panel", root, kCard, "Menu_Settings");
  TermLabel(s, "Text", parts.card, Vector3{0.0f, 0.4f, 0.0f}, Vector2{6.0f, 1.0f}, 26.0f, C::kInk,
            "Menu_Disclaimer_Text");
  CaptionButton(s, "OkButton", parts.card, "menu/button_green", Vector3{1.5f, -1.0f, 0.0f},
                Vector2{2.2f, 0.7f}, "Menu_OK", 26.0f,
                [disclaimer] { disclaimer->ButtonPressed(); });
  CaptionButton(s, "PrivacyButton", parts.card, "menu/button_blue", Vector3{-1.5f, -1.0f, 0.0f},
                Vector2{2.6f, 0.7f}, "Menu_Disclaimer_Privacy", 22.0f,
                [disclaimer] { disclaimer->ButtonPrivatcyPolicy(); });
  // Two different nodes are handed out: the component gets the popup panel, while the router gets
  // the root that holds both the component and the panel.
  disclaimer->_disclaimer = parts.panel;
  menu._UIDisclaimer = root;
  scene.disclaimer = disclaimer;
}

// The coin bar: the selected episode's coins and the diamonds, top right. Returns the
// diamond pill, whose height the diamond counter of the extra-time popup follows.
engine::GameObject* BuildCoinBar(engine::Scene& s, StallScene& scene, UIMenu& menu) {
  // The bar is a root of its own and not a child of the menu screens, so switching a menu panel
  // leaves it alone.
  engine::GameObject* bar = Node(s, "CoinBar", nullptr);
  auto* coins = bar->AddComponent<UICoin>();
  // Builds one pill and returns its node with its amount text. It captures by reference, which is
  // fine because it is called only inside this function.
  auto pill = [&](const char* name, float x, float w, const char* icon) {
    engine::GameObject* go = Node(s, name, bar, Vector3{x, MenuLayout::kBarY, 0.0f});
    Picture(s, "Pill", go, "menu/pill", Vector3{}, Vector2{w, MenuLayout::kPillH});
    // Placed from the pill's left end, so it keeps its distance at any width: a pill 2 wide puts
    // it at -0.7.
    Picture(s, "Icon", go, icon, Vector3{-w * 0.5f + 0.3f, 0.0f, 0.0f}, Vector2{0.42f, 0.42f});
    // The width follows the pill too. The text's right edge is always 0.175 inside the pill and
    // its left edge just clears the icon: with a width of 2 the text starts at -0.425 and the icon
    // ends at -0.49.
    engine::Text* amount = Label(s, "Amount", go, Vector3{0.2f, 0.0f, 0.0f},
                                 Vector2{w - 0.75f, 0.42f}, 24.0f, C::kCream, TextAlignment::Right);
    // Amounts up to 24 characters can be written without the buffer growing.
    amount->text.reserve(24);
    return std::pair{go, amount};
  };
  auto [coinPill, coinText] =
      pill("Coins", MenuLayout::kCoinPillX, MenuLayout::kCoinPillW, "menu/coin");
  auto [diamondPill, diamondText] =
      pill("Diamonds", MenuLayout::kDiamondPillX, MenuLayout::kDiamondPillW, "menu/diamond");
  (void)coinPill;
  coins->_tCoin = coinText;
  coins->_tDiamond = diamondText;
  menu._UIGold = bar;
  scene.coinBar = coins;
  scene.coinBarPanel = bar;
  return diamondPill;
}

}  // namespace

// The music and effects switches with their off-marks and the two language buttons.
void BuildSettingsSet(engine::Scene& s, engine::GameObject* card, StallScene& scene,
                      UISettings& settings, int index) {
  // The callbacks copy this pointer, so the settings component has to outlive the card. The index
  // must be 0 or 1: it picks the group of fields to fill and is also used as a position in
  // scene.settingsSets.
  UISettings* set = &settings;
  // Builds one switch and returns its plate and its off-mark. The method to call comes in as a
  // member pointer, so music and effects share the layout and differ in name, icon, term and
  // handler.
  auto sw = [&](const char* name, float x, const char* icon, const char* term,
                void (UISettings::*press)()) {
    engine::GameObject* plate =
        Tappable(s, name, card, "menu/switch_plate", Vector3{x, 0.75f, 0.0f}, Vector2{0.9f, 0.9f},
                 [set, press] { (set->*press)(); });
    Picture(s, "Icon", plate, icon, Vector3{}, Vector2{0.55f, 0.55f});
    // The off-mark is a child of the plate made after the icon, so it crosses the icon out when
    // shown. It starts hidden, and the settings component gets it to switch later.
    engine::GameObject* off =
        &Picture(s, "Off", plate, "menu/off_mark", Vector3{}, Vector2{0.8f, 0.8f})->gameObject();
    off->SetActive(false);
    // The caption hangs on the card and not on the plate. Its left edge is at x + 1.55 - 0.95 = x
    // + 0.6, which is 0.15 past the plate's right edge.
    TermLabel(s, "Caption", card, Vector3{x + 1.55f, 0.75f, 0.0f}, Vector2{1.9f, 0.5f}, 22.0f,
              C::kInk, term)
        ->alignment = TextAlignment::Left;
    return std::pair{plate, off};
  };
  auto [music, musicOff] =
      sw("MusicSwitch", -2.3f, "menu/music", "Menu_Music", &UISettings::MusicButton);
  auto [effects, sfxOff] =
      sw("EffectsSwitch", 0.5f, "menu/effects", "Menu_Effects", &UISettings::SFXButton);
  TermLabel(s, "LanguageCaption", card, Vector3{0.0f, -0.25f, 0.0f}, Vector2{4.0f, 0.45f}, 22.0f,
            C::kSoftInk, "Menu_Language");

  View_LocalizationSettings* language = scene.languageSettings.Get();
  // Without a language component the English button is shown as the chosen one.
  const bool english = language == nullptr || language->_LanguageType == EnumLanguage::English;
  // The label is what the player reads, while language is the key passed to SetLanguage. The id is
  // the position in the image and button arrays, so it has to stay 0 or 1.
  struct Choice {
    const char* name;
    const char* label;
    const char* language;
    int id;
    float x;
  };
  constexpr Choice kChoices[] = {{"Indonesian", "Bahasa Indonesia", "Indonesia", 0, -1.35f},
                                 {"English", "English", "English", 1, 1.35f}};
  for (const Choice& c : kChoices) {
    // Copied out of the loop entry because the callback outlives the table. The pointer stays
    // valid, as it refers to a string literal.
    const char* id = c.language;
    const int which = c.id;
    // The comparison lights exactly one button. In English, id 1 gives true == true and id 0 gives
    // false == true; in the other language, id 0 gives false == false and is the one lit.
    engine::GameObject* button =
        Tappable(s, c.name, card, (c.id == 1) == english ? "menu/lang_on" : "menu/lang_off",
                 Vector3{c.x, -0.9f, 0.0f}, Vector2{2.4f, 0.66f}, [language, set, id, which] {
                   // The language is changed before the settings component is told of the press,
                   // so whatever it does then already sees the new language. With no language
                   // component the press is still reported.
                   if (language != nullptr) language->SetLanguage(id);
                   set->ButtonLanguagePressed(which);
                 });
    Label(s, "Caption", button, Vector3{}, Vector2{2.3f, 0.5f}, 22.0f, C::kInk,
          TextAlignment::Center, c.label);
    // A reference and not a copy, so the assignment below lands in the component's own array.
    auto& images = index == 0 ? settings.buttonImage_menuSetting : settings.buttonImage;
    images[static_cast<std::size_t>(c.id)] = button->GetComponent<engine::Image>();
    scene.settingsSets[static_cast<std::size_t>(index)].languages[static_cast<std::size_t>(c.id)] =
        button;
  }
  // Follows the same choice as the image arrays above; the two must agree, or one set's buttons
  // would be paired with the other set's off-marks.
  if (index == 0) {
    settings._musicOff_menuSetting = musicOff;
    settings._sfxOff_menuSetting = sfxOff;
  } else {
    settings._musicOff = musicOff;
    settings._sfxOff = sfxOff;
  }
  scene.settingsSets[static_cast<std::size_t>(index)].music = music;
  scene.settingsSets[static_cast<std::size_t>(index)].effects = effects;
}

// Run this after the stall, its shop and the managers have been built: it copies references from
// the scene, and the builders it calls look up the language, support, stage and printer components
// while they run.
void BuildScreens(engine::Engine& engine, StallScene& scene) {
  engine::Scene& s = engine.scene();
  const LinkSettings& links = scene.links;

  // Made first so the builders can wire the router; moved behind every panel at the end.
  engine::GameObject* screens = Node(s, "Screens", nullptr);
  // The router and the screen components share this one node, apart from the panels they control,
  // so hiding a panel doesn't switch off the component behind it.
  auto* menu = screens->AddComponent<UIMenu>();
  auto* savings = screens->AddComponent<UIAchievement>();
  scene.savings = savings;
  // The episode list hears the change that shows its panel.
  auto* episodes = screens->AddComponent<UIEpisodeSelection>();
  scene.episodeSelection = episodes;
  auto* stageEvent = screens->AddComponent<UIStageEvent>();
  scene.stageEvent = stageEvent;
  auto* settings = screens->AddComponent<UISettings>();
  // Position 0 is the unlit sprite and position 1 the lit one.
  settings->buttonImageSprites = {"menu/lang_off", "menu/lang_on"};
  auto* notif = screens->AddComponent<UIUpgradeNotif>();
  auto* debug = screens->AddComponent<UIDebug>();
  // The stage path and the confirm hear the change that shows their panels.
  auto* select = screens->AddComponent<UIStageSelect>();
  auto* confirm = screens->AddComponent<UIStageConfirm>();
  scene.stageSelect = select;
  scene.stageConfirm = confirm;
  scene.menu = menu;
  scene.settings = settings;
  scene.upgradeNotif = notif;
  scene.debugText = debug;

  // These four panels were made earlier with the stall. The router gets them here, and the
  // builders below fill its other slots.
  menu->_inGame = scene.inGame;
  menu->_inGameUI = scene.inGameUI;
  menu->_gamePause = scene.gamePause;
  menu->_shop = scene.shopPanel;

  // The menu screens, back to front: the stage selection (under the shop, the story menu
  // and the second episode's intro), the shop, the screens still to come, the title with
  // the language screen and the quit dialog over it, and the story panels.
  engine::GameObject* menus = Node(s, "MenuScreens", nullptr);
  // The first child lies at the back, so this call and those below also set which panel covers
  // which. Moving a call changes the picture as well as the order of the code.
  BuildStageSelection(s, menus, scene, *menu, *select);
  BuildEventStages(s, scene, *stageEvent);
  // Reads scene.stagePath, so it has to stay below BuildStageSelection.
  stageEvent->_storyParts = {scene.stagePath};
  // The shop already exists under another parent. Attaching it at this point makes it the newest
  // child, so it lies over the stage selection and under the panels built next. If there is no
  // shop, the step is skipped.
  if (UIShop* shop = scene.shop.Get()) shop->transform().SetParent(&menus->transform(), false);
  BuildEpisodeSelection(s, menus, scene, *menu, *episodes);
  BuildSavings(s, menus, scene, *menu, *savings);
  BuildMonthlyEvents(s, menus, scene, *menu);
  BuildStageConfirm(s, menus, scene, *menu, *confirm);
  // Has to come before BuildReview, which copies the result component stored here into its Later
  // button.
  BuildResult(s, menus, scene, *menu);
  BuildReview(s, menus, scene, *menu);
  BuildTitle(s, menus, scene, *menu);
  BuildLanguageSelection(s, menus, scene, *menu, *settings);
  BuildExitScreen(s, menus, scene, *menu);
  // The story menu tells the selected episode's story; the second episode's intro, its own.
  StoryDialogPanel* intro =
      BuildStory(s, menus, "Intro", "menu/story_city", &UIIntro::EndIntroAnimation,
                 {"StoryDialog_0001", "StoryDialog_0002", "StoryDialog_0001"});
  // Uses the same builder as the first story but ends through its own handler.
  StoryDialogPanel* intro2 = BuildStory(s, menus, "IntroEpisode2", "menu/story_road",
                                        &UIIntro::EndIntroEpisode2Animation, {"StoryDialog_0002"});
  // The router's slots hold nodes, so the panel is taken from the story component that sits on it.
  // The scene's two fields are copied from these slots further down.
  menu->_intro = &intro->gameObject();
  menu->_intro_Episode_2 = &intro2->gameObject();
  BuildEndings(s, menus, scene, *savings);
  scene.introPanel = menu->_intro;
  scene.intro2Panel = menu->_intro_Episode_2;

  // Made after the menu screens, so the coins stay visible above them. The returned pill is kept
  // for BuildPopups.
  engine::GameObject* diamondPill = BuildCoinBar(s, scene, *menu);
  // Has to come before the loop below, which hands the dialogs and the skip button to both
  // stories; they would otherwise be given empty references.
  BuildDialogs(s, scene);
  for (StoryDialogPanel* story : {intro, intro2}) {
    story->_dialogs = scene.dialogs;
    story->_skipButton = scene.storySkipButton;
    // UIIntro gets the same skip button as the story panel, so both components on a panel can
    // reach it.
    if (UIIntro* panelIntro = story->_intro.Get()) panelIntro->_skipButton = scene.storySkipButton;
  }
  if (engine::GameObject* skip = scene.storySkipButton.Get()) {
    // The listener keeps references and not raw pointers, and resolves them on each press, so a
    // story panel that no longer exists is passed over.
    const engine::Ref<StoryDialogPanel> first(intro);
    const engine::Ref<StoryDialogPanel> second(intro2);
    // One skip button serves both stories. The press is passed to both panels and not just to the
    // one showing, so Skip has to cope with being called on a hidden panel.
    skip->GetComponent<engine::Button>()->onClick.AddListener([first, second] {
      for (const auto* story : {&first, &second}) {
        if (StoryDialogPanel* panel = story->Get()) panel->Skip();
      }
    });
  }
  engine::GameObject* popups = Node(s, "Popups", nullptr);
  // Comes after the coin bar because it needs the diamond pill, and after the menu screens and
  // dialogs so that popups lie over them.
  BuildPopups(engine, scene, popups, *menu, *diamondPill, links.promotionStore);

  // The debug text, drawn by a development build only.
  engine::GameObject* overlay = Node(s, "DebugOverlay", nullptr);
  debug->_textDebug = Label(s, "DebugText", overlay, Vector3{-3.3f, -3.4f, 0.0f},
                            Vector2{6.0f, 0.36f}, 16.0f, C::kCream, TextAlignment::Left);
#if !PULZEN_DEV_BUILD
  // Other builds still create the label and just hide it, so UIDebug has a text to write to in
  // either case.
  debug->_textDebug->gameObject().SetActive(false);
#endif

  // Moves the router's node behind the roots made so far, so it wakes after the panels it
  // controls. The disclaimer is created afterwards and so still follows it. A new root that the
  // router depends on belongs above this line.
  screens->transform().SetAsLastSibling();
  BuildDisclaimer(s, scene, *menu, links);
}

}  // namespace app
