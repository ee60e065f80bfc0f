/*
 * Builds the stage selection screen, the card that confirms a stage, and the two popups for free
 * diamonds and for running out of lives. Each builder creates its objects under the given parent,
 * ties the buttons to the screen components' methods, and stores handles twice: in the components
 * that work with the parts and in the scene. The path's buttons come from a template, placed on
 * six fixed spots. The stage manager, the stall's background and, for the popups, both screen
 * components are read from the scene while building, so they must be there first.
 */
#include "app/build_stage_select.h"

#include <array>
#include <memory>
#include <string>

#include "app/menu_parts.h"
#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "app/screen_looks.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "screens/stage_button.h"
#include "screens/stage_page.h"
#include "screens/ui_menu.h"
#include "screens/ui_stage_confirm.h"
#include "screens/ui_stage_select.h"
#include "stage/stage_manager.h"

namespace app {

namespace {

using engine::TextAlignment;
using engine::Vector2;
using engine::Vector3;
using C = MenuColors;

// The page looks are sized by this count, and the page marks are spaced for five. Another count
// needs new looks and a new first position for the marks.
constexpr int kPages = 5;
constexpr float kPathY = 0.45f;    // the middle of the stage path
constexpr float kMarksY = -1.35f;  // the page marks and arrows
constexpr float kMenuY = -2.75f;   // the row of menu buttons
constexpr float kButtonSize = 1.05f;

// The spots of the six buttons along the path, left to right.
constexpr std::array<Vector2, UIStageSelect::kWindow> kSpots = {
    Vector2{-5.0f, kPathY + 0.4f}, Vector2{-3.0f, kPathY - 0.35f}, Vector2{-1.0f, kPathY + 0.4f},
    Vector2{1.0f, kPathY - 0.35f}, Vector2{3.0f, kPathY + 0.4f},   Vector2{5.0f, kPathY - 0.35f}};

// The page backgrounds: five per story episode, for the map and the stall's sky alike.
const std::vector<std::string>& PageBackgrounds() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. The order matters: the first entry is also the map's starting background.
  static const std::vector<std::string> kBackgrounds = {
      "map/bg_1_dusk", "map/bg_1_morning", "map/bg_1_noon",  "map/bg_1_night", "map/bg_1_rain",
      "map/bg_2_rose", "map/bg_2_mint",    "map/bg_2_lilac", "map/bg_2_deep",  "map/bg_2_amber"};
  return kBackgrounds;
}

// What each map page shows: a quarter of town, drawn from a few pictures.
struct PageLook {
  // Sprite names: the landmark stands large in the middle of the page, the other two smaller at
  // its sides.
  const char* landmark;
  const char* left;
  const char* right;
};
// In page order, the first entry being the leftmost page.
constexpr PageLook kPageLooks[kPages] = {{"map/market", "map/lantern", "map/stall"},
                                         {"map/harbour", "map/boat", "map/gull"},
                                         {"map/park", "map/tree", "map/wheel"},
                                         {"map/mosque", "map/moon", "map/lantern"},
                                         {"map/station", "map/umbrella", "map/rain"}};

// A stage button: its face with the number, the bobbing arrow over it.
StageButton* BuildStageButton(engine::Scene& s) {
  // The face, the press handling, the stage logic and the look all sit on this one root object, so
  // the template can hand out the StageButton component and the rest comes with it.
  engine::GameObject* root = s.CreateObject("StageButton");
  root->SetRectSize(Vector2{kButtonSize, kButtonSize});
  auto* face = root->AddComponent<engine::Image>();
  face->sprite = "catalog/stage_episode_1";
  auto* press = root->AddComponent<engine::Button>();
  auto* button = root->AddComponent<StageButton>();
  press->onClick.AddListener([button] { button->OnStageButtonPressed(); });
  button->_buttonImage = face;
  Picture(s, "Rim", root, "map/button_rim", Vector3{},
          Vector2{kButtonSize * 0.84f, kButtonSize * 0.84f});
  button->_tStage =
      Label(s, "Number", root, Vector3{0.0f, 0.02f, 0.0f}, Vector2{0.9f, 0.6f}, 38.0f, C::kLight);
  // The arrow floats clear of the face: its lower edge is at 0.9 - 0.31 = 0.59, while the button
  // ends at 1.05 / 2 = 0.525.
  engine::GameObject* arrow =
      &Picture(s, "Arrow", root, "map/arrow", Vector3{0.0f, 0.9f, 0.0f}, Vector2{0.62f, 0.62f})
           ->gameObject();
  // The bobbing is put on the arrow's own object, not on the root, so the face and its number are
  // left out of it.
  arrow->AddComponent<BobbingLook>();
  button->ArrowCurrentStage = arrow;
  root->AddComponent<StageButtonLook>()->_button = press;
  return button;
}

// A round menu button with its picture, captioned below.
engine::GameObject* MenuButton(engine::Scene& s, engine::GameObject* parent, const char* name,
                               float x, const char* picture, const char* term,
                               engine::Action onClick) {
  // The caption is 1.1 wide and the row's buttons stand 1.1 apart, so neighbouring captions just
  // meet. Its lower edge is at -2.75 - 0.6 - 0.15 = -3.5, still above the screen's bottom at -3.6.
  // Closer buttons or a taller caption would break one or the other.
  engine::GameObject* button =
      Tappable(s, name, parent, "map/menu_button", Vector3{x, kMenuY, 0.0f}, Vector2{0.86f, 0.86f},
               std::move(onClick));
  Picture(s, "Picture", button, picture, Vector3{}, Vector2{0.52f, 0.52f});
  TermLabel(s, "Caption", button, Vector3{0.0f, -0.6f, 0.0f}, Vector2{1.1f, 0.3f}, 17.0f, C::kCream,
            term);
  return button;
}

// A wide button of the top row, between the title and the coin bar: a picture and a caption.
engine::GameObject* TopButton(engine::Scene& s, engine::GameObject* parent, const char* name,
                              float x, const char* picture, const char* term,
                              engine::Action onClick) {
  // The width is tight here: the buttons at -1.45 and 0.55 cover -2.4 to -0.5 and -0.4 to 1.5,
  // while the title plate ends at -2.6. A wider button would run into its neighbour.
  engine::GameObject* button = Tappable(s, name, parent, "map/top_button", Vector3{x, 3.15f, 0.0f},
                                        Vector2{1.9f, 0.62f}, std::move(onClick));
  Picture(s, "Picture", button, picture, Vector3{-0.62f, 0.0f, 0.0f}, Vector2{0.46f, 0.46f});
  TermLabel(s, "Caption", button, Vector3{0.25f, 0.0f, 0.0f}, Vector2{1.3f, 0.4f}, 20.0f, C::kCream,
            term);
  return button;
}

// Builds the card at the lower right, which holds two contents in the same place: a food fact and
// a picture with a caption. Each has its own node, so one can be switched off while the other
// shows. The handles go to the select screen, with the list of pictures it may show, and to the
// scene.
void BuildGallery(engine::Scene& s, engine::GameObject* panel, StallScene& scene,
                  UIStageSelect& select) {
  engine::GameObject* gallery = Node(s, "Gallery", panel, Vector3{3.45f, -2.55f, 0.0f});
  // The edge is 0.1 larger than the face both ways and lies under it, so a border of 0.05 shows
  // all round.
  Picture(s, "Edge", gallery, "menu/card_edge", Vector3{}, Vector2{5.6f, 1.8f});
  Picture(s, "Face", gallery, "menu/card", Vector3{}, Vector2{5.5f, 1.7f});

  engine::GameObject* facts = Node(s, "Facts", gallery);
  Picture(s, "Bulb", facts, "map/fact_bulb", Vector3{-2.3f, 0.2f, 0.0f}, Vector2{0.6f, 0.6f});
  // The calls to TermLabel pass no alignment, so it is set on the label that comes back.
  TermLabel(s, "Title", facts, Vector3{0.3f, 0.58f, 0.0f}, Vector2{4.6f, 0.34f}, 20.0f, C::kSoftInk,
            "Select_Fact_Title")
      ->alignment = TextAlignment::Left;
  // This sentence is the label's starting text; the select screen holds the label and can replace
  // it.
  select._tFakta =
      Label(s, "Fact", facts, Vector3{0.3f, -0.15f, 0.0f}, Vector2{4.6f, 1.1f}, 19.0f, C::kInk,
            TextAlignment::Left, "Bubur: warm rice porridge, the morning food of many streets.");
  select._faktaGallery = facts;

  engine::GameObject* pictures = Node(s, "Pictures", gallery);
  Picture(s, "Frame", pictures, "gallery/frame", Vector3{-1.6f, 0.0f, 0.0f}, Vector2{1.45f, 1.45f});
  select.galeryImageVarinde = Picture(s, "Picture", pictures, "gallery/bubur",
                                      Vector3{-1.6f, 0.0f, 0.0f}, Vector2{1.1f, 1.1f});
  TermLabel(s, "Caption", pictures, Vector3{0.85f, 0.0f, 0.0f}, Vector2{3.1f, 1.2f}, 22.0f, C::kInk,
            "Select_Gallery_Caption");
  // Facts and pictures overlap on the card, so only the facts start active.
  pictures->SetActive(false);
  select._imageGallery = pictures;
  // The first name is the picture the card is built with, so the starting picture is one of the
  // list too.
  select.randomImageVarinde = {"gallery/bubur",    "gallery/satay",      "gallery/noodles",
                               "gallery/dumpling", "gallery/rice_ball",  "gallery/fritter",
                               "gallery/tea",      "gallery/skewer_cart"};
  scene.galleryFacts = facts;
  scene.galleryPictures = pictures;
}

}  // namespace

// Builds the map screen from back to front: paper, background and ground, then the swiped pages,
// the page marks, the path with its buttons, the title, the gallery and the menu buttons. The
// order is also the draw order, so a part moved up or down here may cover its neighbours or be
// covered by them. The select screen gets the template, the button container and the gallery; the
// menu gets the finished panel.
void BuildStageSelection(engine::Scene& s, engine::GameObject* menus, StallScene& scene,
                         UIMenu& menu, UIStageSelect& select) {
  auto templates = std::make_shared<StageSelectTemplates>();
  templates->stageButton.SetBuilder([](engine::Scene& sc) { return BuildStageButton(sc); });

  engine::GameObject* panel = Node(s, "StageSelection", menus);
  Picture(s, "Paper", panel, "map/base", Vector3{}, Vector2{12.8f, 7.2f});
  engine::Image* background =
      Picture(s, "Background", panel, PageBackgrounds()[0], Vector3{}, Vector2{12.8f, 7.2f});
  Picture(s, "Ground", panel, "map/ground", Vector3{0.0f, -2.55f, 0.0f}, Vector2{12.8f, 2.1f});

  // The map's pages: a quarter of town each, swiped or turned with the arrows.
  engine::GameObject* viewport = Node(s, "Map", panel);
  // The wide area that takes the swipes, from y = -0.65 to 2.95. It is made before the stage
  // buttons, which lie inside that band, so they are above it and get their own taps.
  Picture(s, "Drag", viewport, "map/drag_area", Vector3{0.0f, 1.15f, 0.0f}, Vector2{12.8f, 3.6f},
          true);
  auto* pages = viewport->AddComponent<engine::PagedScrollView>();
  engine::GameObject* content = Node(s, "Pages", viewport);
  pages->content = &content->transform();
  // One page is as wide as the screen. The pages are set out at multiples of this same value, page
  // 3 at 38.4 for example, so a full turn brings exactly one page into view.
  pages->pageWidth = 12.8f;
  for (int i = 0; i < kPages; ++i) {
    engine::GameObject* page =
        Node(s, "Page", content, Vector3{pages->pageWidth * static_cast<float>(i), 0.0f, 0.0f});
    const PageLook& look = kPageLooks[i];
    Picture(s, "Landmark", page, look.landmark, Vector3{0.0f, 2.15f, 0.0f}, Vector2{1.5f, 1.5f});
    Picture(s, "Left", page, look.left, Vector3{-3.9f, 2.2f, 0.0f}, Vector2{0.9f, 0.9f});
    Picture(s, "Right", page, look.right, Vector3{3.9f, 2.2f, 0.0f}, Vector2{0.9f, 0.9f});
    // The outer bushes stand at 5.9 from the middle, so while two pages pass by, the bushes at the
    // seam are 12.8 - 11.8 = 1.0 apart.
    for (float x : {-5.9f, -2.0f, 2.0f, 5.9f}) {
      Picture(s, "Bush", page, "map/bush", Vector3{x, -0.75f, 0.0f}, Vector2{0.6f, 0.6f});
    }
  }
  // Sits on the same object as the scroll view it works with. It is given the map's background and
  // the stall's, so the stall's background must already be in the scene at this point.
  auto* stagePage = viewport->AddComponent<StagePage>();
  stagePage->_ScrollSnap = pages;
  stagePage->background = background;
  stagePage->ingameBackground = scene.stallBackground;
  // The new page's index is dropped, as ChangeStagePage takes no argument; the component holds the
  // scroll view itself.
  pages->onPageChanged = [stagePage](int) { stagePage->ChangeStagePage(); };
  // The marks stand 0.4 apart from -0.8 to 0.8, centred for five pages. Each page has a plain mark
  // and a slightly larger lit one over it, 0.24 against 0.2, so hiding the lit one uncovers the
  // plain one. The lit marks are stored in page order, so the position in the list is the page's
  // index.
  for (int i = 0; i < kPages; ++i) {
    const float x = -0.8f + 0.4f * static_cast<float>(i);
    Picture(s, "PageMark", panel, "map/page_mark", Vector3{x, kMarksY, 0.0f}, Vector2{0.2f, 0.2f});
    engine::Image* lit = Picture(s, "PageMarkLit", panel, "map/page_mark_lit",
                                 Vector3{x, kMarksY, 0.0f}, Vector2{0.24f, 0.24f});
    stagePage->pageActives.emplace_back(lit);
  }
  engine::PagedScrollView* view = pages;
  engine::GameObject* previous =
      Tappable(s, "PreviousPage", panel, "map/page_arrow", Vector3{-1.55f, kMarksY, 0.0f},
               Vector2{0.5f, 0.5f}, [view] { view->PreviousPage(); });
  Label(s, "Arrow", previous, Vector3{}, Vector2{0.5f, 0.5f}, 24.0f, C::kLight,
        TextAlignment::Center, "◀");
  engine::GameObject* next =
      Tappable(s, "NextPage", panel, "map/page_arrow", Vector3{1.55f, kMarksY, 0.0f},
               Vector2{0.5f, 0.5f}, [view] { view->NextPage(); });
  Label(s, "Arrow", next, Vector3{}, Vector2{0.5f, 0.5f}, 24.0f, C::kLight, TextAlignment::Center,
        "▶");
  // The stage manager gets the same list as the map, so both pick from the same names in the same
  // order. Without a manager in the scene the step is skipped, so the stage has to be built before
  // this screen.
  if (StageManager* stage = scene.stageManager.Get()) stage->_backgroundSprite = PageBackgrounds();

  // The path between the buttons, then the buttons on it.
  for (std::size_t i = 0; i + 1 < kSpots.size(); ++i) {
    // Three stones per stretch, at a quarter, a half and three quarters of the way; the ends are
    // left out because the buttons stand there. Between the spots (-5, 0.85) and (-3, 0.1) the
    // first stone lands at (-4.5, 0.6625).
    for (int k = 1; k < 4; ++k) {
      const float t = static_cast<float>(k) / 4.0f;
      const Vector2 a = kSpots[i];
      const Vector2 b = kSpots[i + 1];
      Picture(s, "PathStone", panel, "map/path_stone",
              Vector3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0.0f}, Vector2{0.18f, 0.18f});
    }
  }
  // Made after the stones, because the stones next to a button reach slightly under its edge and
  // have to be covered by it.
  engine::GameObject* path = Node(s, "StagePath", panel);
  auto* layout = path->AddComponent<StagePathLayout>();
  // The layout gets one spot per button of the select screen's window, left to right, so the order
  // of the container's children decides which button stands where.
  layout->_spots.assign(kSpots.begin(), kSpots.end());
  // The select screen keeps the template's address. The template lives behind the shared pointer
  // that the scene takes over at the end, and that handover does not move it.
  select._stageButton = &templates->stageButton;
  select._stageButtonContainer = &path->transform();

  Picture(s, "TitlePlate", panel, "map/title_plate", Vector3{-4.4f, 3.15f, 0.0f},
          Vector2{3.6f, 0.62f});
  TermLabel(s, "Title", panel, Vector3{-4.4f, 3.15f, 0.0f}, Vector2{3.4f, 0.5f}, 30.0f, C::kInk,
            "Select_Title");
  BuildGallery(s, panel, scene, select);

  // The menu row; the medal and episode buttons come with their screens.
  UIStageSelect* sel = &select;
  // The listeners run long after this function has returned and hold plain pointers, so the menu
  // and the select screen must outlive the buttons.
  UIMenu* router = &menu;
  scene.shopButton = MenuButton(s, panel, "ShopButton", -5.8f, "map/icon_shop", "Select_Shop",
                                [sel] { sel->ButtonUpgradeMenu(); });
  scene.storyButton = MenuButton(s, panel, "StoryButton", -4.7f, "map/icon_story", "Select_Story",
                                 [router] { router->GotoStoryMenu(); });
  scene.selectSettingsButton = MenuButton(s, panel, "SettingsButton", -3.6f, "menu/gear",
                                          "Menu_Settings", [sel] { sel->ButtonMenuSetting(); });
  scene.exchangeButton = MenuButton(s, panel, "ExchangeButton", -2.5f, "map/icon_exchange",
                                    "Select_Exchange", [sel] { sel->ButtonShopIap(); });
  scene.promotionButton = MenuButton(s, panel, "PromotionButton", -1.4f, "map/icon_promo",
                                     "Select_Promo", [sel] { sel->ShowSalePromoUI(); });
  scene.freeDiamondsButton =
      MenuButton(s, panel, "FreeDiamondsButton", -0.3f, "menu/diamond", "Select_FreeDiamonds",
                 [sel] { sel->ButtonFreeDiamonds(); });
  scene.savingsButton = TopButton(s, panel, "SavingsButton", -1.45f, "savings/jar_1",
                                  "Select_Savings", [sel] { sel->ButtonAchievement(); });
  // Unlike its neighbours this button calls no method of the menu or the select screen; it asks
  // for the episode selection by scene value, so it captures nothing.
  scene.episodesButton =
      TopButton(s, panel, "EpisodesButton", 0.55f, "episodes/book", "Select_Episodes",
                [] { RequestScene(GAME_SCENE::EPISODE_SELECTION); });

  // The menu and the scene hold the same panel, the menu as its stage selection screen.
  menu._stageSelect = panel;
  scene.stageSelectPanel = panel;
  scene.previousPageButton = previous;
  scene.nextPageButton = next;
  scene.stagePath = path;
  scene.stagePage = stagePage;
  scene.stageSelectTemplates = std::move(templates);
}

// Fills the confirm component with its card: the stage's name, the stars of the record, the
// target, the coins for each star and the reward. Only the layout and the captions are fixed here;
// labels such as the target and the reward are created without text and handed to the component.
// The card passes no title term, as the stage label takes that place, and it has a back button in
// the row with start.
void BuildStageConfirm(engine::Scene& s, engine::GameObject* menus, StallScene& scene, UIMenu& menu,
                       UIStageConfirm& confirm) {
  constexpr Vector2 kCard{6.8f, 4.8f};
  PopupParts parts = PopupCard(s, "StageConfirm", menus, kCard, nullptr);
  // Centred on the card's upper edge, y = 4.8 / 2 = 2.4, so half of the label stands above the
  // card.
  confirm._tStage = Label(s, "Stage", parts.card, Vector3{0.0f, kCard.y * 0.5f, 0.0f},
                          Vector2{4.0f, 0.6f}, 32.0f, C::kLight);

  // The record's stars.
  for (std::size_t i = 0; i < confirm._stars.size(); ++i) {
    // The stars stand at -1, 0 and 1, with the middle one 0.15 higher. A dim star lies under each
    // bright one at the same place and size, so the component only has to hide the bright one to
    // show a star as not earned.
    const float x = -1.0f + 1.0f * static_cast<float>(i);
    const float y = i == 1 ? 1.55f : 1.4f;
    Picture(s, "StarOff", parts.card, "catalog/star_off", Vector3{x, y, 0.0f}, Vector2{0.8f, 0.8f});
    confirm._stars[i] =
        &Picture(s, "Star", parts.card, "catalog/star_on", Vector3{x, y, 0.0f}, Vector2{0.8f, 0.8f})
             ->gameObject();
  }
  TermLabel(s, "TargetCaption", parts.card, Vector3{-1.3f, 0.6f, 0.0f}, Vector2{2.0f, 0.4f}, 24.0f,
            C::kSoftInk, "Confirm_Target")
      ->alignment = TextAlignment::Right;
  confirm._tTarget = Label(s, "Target", parts.card, Vector3{0.95f, 0.6f, 0.0f},
                           Vector2{2.4f, 0.45f}, 30.0f, C::kInk, TextAlignment::Left);

  // One column per star target: its stars over the coins it takes.
  std::array<engine::Ref<engine::Text>*, 3> targets = {&confirm._tTarget1, &confirm._tTarget2,
                                                       &confirm._tTarget3};
  // Column k stands at -2, 0 or 2 and shows k + 1 small stars. The list above holds pointers to
  // the component's three separate fields, so the loop can fill them in the same order.
  for (int k = 0; k < 3; ++k) {
    const float x = -2.0f + 2.0f * static_cast<float>(k);
    for (int star = 0; star <= k; ++star) {
      // Centres the stars on their column, 0.3 apart. In the last column, k = 2 and x = 2, they
      // stand at 1.7, 2.0 and 2.3; in the middle one at -0.15 and 0.15.
      const float sx = x + 0.3f * (static_cast<float>(star) - static_cast<float>(k) * 0.5f);
      Picture(s, "TargetStar", parts.card, "catalog/star_on", Vector3{sx, 0.0f, 0.0f},
              Vector2{0.3f, 0.3f});
    }
    *targets[static_cast<std::size_t>(k)] = Label(
        s, "StarTarget", parts.card, Vector3{x, -0.38f, 0.0f}, Vector2{1.9f, 0.4f}, 24.0f, C::kInk);
  }
  Picture(s, "RewardCoin", parts.card, "menu/coin", Vector3{-1.5f, -1.0f, 0.0f},
          Vector2{0.42f, 0.42f});
  TermLabel(s, "RewardCaption", parts.card, Vector3{-0.5f, -1.0f, 0.0f}, Vector2{1.6f, 0.4f}, 24.0f,
            C::kSoftInk, "Confirm_Reward");
  confirm._tReward = Label(s, "Reward", parts.card, Vector3{1.1f, -1.0f, 0.0f},
                           Vector2{1.8f, 0.45f}, 28.0f, C::kInk, TextAlignment::Left);

  // This is the confirm component, whose methods the two buttons call, not the card's panel object
  // in parts.
  UIStageConfirm* panel = &confirm;
  engine::GameObject* back =
      CaptionButton(s, "BackButton", parts.card, "menu/button_off", Vector3{-1.6f, -1.85f, 0.0f},
                    Vector2{2.4f, 0.75f}, "Confirm_Back", 26.0f, [panel] { panel->BackButton(); });
  engine::GameObject* start =
      CaptionButton(s, "StartButton", parts.card, "menu/button_green", Vector3{1.6f, -1.85f, 0.0f},
                    Vector2{2.6f, 0.8f}, "Confirm_Start", 30.0f, [panel] { panel->ButtonStart(); });
  // The trigger starts Play, which runs once for 0.3 seconds and then leaves for Idle by itself,
  // so the bounce can be played again at the next press. Without the exit transition the button
  // would stay in Play.
  auto* anim = start->AddComponent<engine::Animator>();
  anim->AddState("Idle", 1.0f, true);
  anim->AddState("Play", 0.3f, false);
  anim->AddTransition("", "Play", "triggerPlay");
  anim->AddExitTransition("Play", "Idle");
  // The component and the bounce look share this one animator, so the look follows the states that
  // the component's trigger sets off.
  confirm._animButtonPlay = anim;
  start->AddComponent<PressBounceLook>()->_anim = anim;

  menu._stageConfirm = parts.panel;
  scene.stageConfirmPanel = parts.panel;
  scene.confirmStartButton = start;
  scene.confirmBackButton = back;
}

// Builds the two popups under the popups' parent. Each registers its panel with the menu and adds
// an entry to popupCloses that ties the dialog's value to its panel and close button; a new popup
// here needs both.
void BuildStageSelectPopups(engine::Scene& s, engine::GameObject* popups, StallScene& scene,
                            UIMenu& menu) {
  // Both pointers are read once and copied into the listeners. The null checks at a tap test these
  // copies, so a component that enters the scene later would leave the buttons without effect.
  UIStageSelect* select = scene.stageSelect.Get();
  UIStageConfirm* confirm = scene.stageConfirm.Get();

  // Free diamonds: two rewarded ads, each worth a few diamonds.
  {
    constexpr Vector2 kCard{6.6f, 4.0f};
    PopupParts parts = PopupCard(s, "FreeDiamonds", popups, kCard, "Select_FreeDiamonds_Title");
    Picture(s, "Diamonds", parts.card, "menu/diamond", Vector3{-2.4f, 0.6f, 0.0f},
            Vector2{0.9f, 0.9f});
    TermLabel(s, "Note", parts.card, Vector3{0.6f, 0.6f, 0.0f}, Vector2{4.6f, 1.0f}, 24.0f, C::kInk,
              "Select_FreeDiamonds_Note");
    engine::GameObject* watch = CaptionButton(s, "WatchButton", parts.card, "menu/button_blue",
                                              Vector3{-1.55f, -0.9f, 0.0f}, Vector2{2.8f, 0.8f},
                                              "Select_FreeDiamonds_Watch", 22.0f, [select] {
                                                if (select != nullptr)
                                                  select->ButtonRequestVideoAds();
                                              });
    engine::GameObject* bonus =
        CaptionButton(s, "BonusButton", parts.card, "menu/button_gold", Vector3{1.55f, -0.9f, 0.0f},
                      Vector2{2.8f, 0.8f}, "Select_FreeDiamonds_Bonus", 22.0f, [select] {
                        if (select != nullptr) select->ButtonFreeCoin();
                      });
    // Both buttons lead to a rewarded ad, so both get the same look, each working on the image of
    // its own button.
    for (engine::GameObject* button : {watch, bonus}) {
      button->AddComponent<RewardedAdReadyLook>()->_face = button->GetComponent<engine::Image>();
    }
    // Closing goes through the select screen, while the lives popup below closes through the
    // confirm component.
    engine::GameObject* close = CloseButton(s, parts.card, kCard, [select] {
      if (select != nullptr) select->ButtonHidePopupDialog();
    });
    menu._UIFreeDiamonds = parts.panel;
    scene.popupCloses.push_back(
        StallScene::PopupClose{POPUP_DIALOG::FREE_DIAMONDS, parts.panel, close});
    scene.freeDiamondsWatch = watch;
    scene.freeDiamondsBonus = bonus;
  }

  // Out of lives: one life for five diamonds, or close.
  {
    constexpr Vector2 kCard{6.2f, 3.8f};
    PopupParts parts = PopupCard(s, "OutOfEnergy", popups, kCard, "Confirm_Lives_Title");
    Picture(s, "Heart", parts.card, "stage/reward_heart", Vector3{-2.2f, 0.45f, 0.0f},
            Vector2{0.9f, 0.9f});
    TermLabel(s, "Note", parts.card, Vector3{0.6f, 0.45f, 0.0f}, Vector2{4.2f, 1.0f}, 24.0f,
              C::kInk, "Confirm_Lives_Note");
    engine::GameObject* buy = Tappable(s, "BuyButton", parts.card, "menu/button_green",
                                       Vector3{0.0f, -1.0f, 0.0f}, Vector2{2.8f, 0.8f}, [confirm] {
                                         if (confirm != nullptr) confirm->PurchaseAddEnergy();
                                       });
    Picture(s, "Diamond", buy, "menu/diamond", Vector3{-0.95f, 0.0f, 0.0f}, Vector2{0.42f, 0.42f});
    // The price is fixed text, the same in every language. A change of kLifePrice does not reach
    // it and has to be made here too.
    Label(s, "Price", buy, Vector3{0.25f, 0.0f, 0.0f}, Vector2{1.9f, 0.5f}, 26.0f, C::kLight,
          TextAlignment::Center, "5 = +1 ❤️");
    auto* afford = buy->AddComponent<DiamondPriceLook>();
    afford->_face = buy->GetComponent<engine::Image>();
    // Taken from the confirm component's own constant, so the look judges by the same price that
    // the component declares.
    afford->_price = UIStageConfirm::kLifePrice;
    engine::GameObject* close = CloseButton(s, parts.card, kCard, [confirm] {
      if (confirm != nullptr) confirm->HideOutOfEnergy();
    });
    menu._UIOutOfEnergy = parts.panel;
    scene.popupCloses.push_back(
        StallScene::PopupClose{POPUP_DIALOG::OUT_OFF_ENERGY, parts.panel, close});
    scene.buyLifeButton = buy;
  }
}

}  // namespace app
