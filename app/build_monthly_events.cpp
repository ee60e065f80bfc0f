/*
 * Builds the monthly quest's objects once, at scene assembly: a widget on the stage selection, a
 * paged menu of medal rows, and a small bar on the HUD. BuildMonthlyEvents creates the object with
 * the controller and the two panel components, then passes them to three builders, which create
 * the pictures and labels and store pointers to them in the components' fields. Medal and QuestBar
 * are shared, so the widget and the HUD bar have the same structure at different sizes. Handles
 * that other code needs go into StallScene, whose stage selection panel, HUD and stage manager are
 * read here and so have to be set beforehand.
 */
#include "app/build_monthly_events.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/menu_parts.h"
#include "app/quest_looks.h"
#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "core/audio_manager.h"
#include "core/view_localized_text.h"
#include "engine/game_object.h"
#include "engine/paged_scroll_view.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "screens/monthly_event_controller.h"
#include "screens/monthly_event_item.h"
#include "screens/monthly_event_list.h"
#include "screens/monthly_event_menu.h"
#include "screens/monthly_quest.h"
#include "screens/monthly_quest_in_game_ui.h"
#include "screens/row_grid_layout.h"
#include "screens/ui_menu.h"
#include "stage/stage_manager.h"

namespace app {

namespace {

using engine::TextAlignment;
using engine::Vector2;
using engine::Vector3;
using C = MenuColors;
using L = MedalMenuLayout;

constexpr engine::Color kGold{0.96f, 0.77f, 0.35f, 1.0f};

// The medal on its golden disc.
engine::Image* Medal(engine::Scene& s, engine::GameObject* parent, Vector3 at, float size) {
  // All three pictures share one centre and are created back to front. Only the innermost is
  // returned, so a caller that swaps the month's picture leaves the rim and the disc as they are.
  // A size of 0.64 gives a rim of 0.704, a disc of 0.64 and a medal of about 0.46.
  Picture(s, "Rim", parent, "event/medal_rim", at, Vector2{size * 1.1f, size * 1.1f});
  Picture(s, "Disc", parent, "event/medal_disc", at, Vector2{size, size});
  return Picture(s, "Medal", parent, "event/medal_january", at,
                 Vector2{size * 0.72f, size * 0.72f});
}

// A bar from `left` to `right` at height y under `parent`: its back, its fill, the two ends
// and the marker with the gliding arrow above it.
struct Bar {
  // The struct only carries pointers from QuestBar to its caller, which copies them into its
  // component; it owns none of the objects.
  engine::Image* fill = nullptr;
  engine::Transform* minPos = nullptr;
  engine::Transform* maxPos = nullptr;
  engine::Transform* marker = nullptr;
  // This is the Glide node between the marker and the arrow picture, not the picture itself.
  engine::GameObject* arrow = nullptr;
};
Bar QuestBar(engine::Scene& s, engine::GameObject* parent, float left, float right, float y,
             float height, float arrowSize) {
  Bar bar;
  // The ends are given rather than a centre and a width, so both are derived: the widget's -1.05
  // to 0.8 becomes a width of 1.85 around x = -0.125.
  const float w = right - left;
  const Vector3 mid{(left + right) * 0.5f, y, 0.0f};
  // The back is 0.06 larger in both directions, which leaves an edge of 0.03 around the fill.
  Picture(s, "BarBack", parent, "event/bar_back", mid, Vector2{w + 0.06f, height + 0.06f});
  bar.fill = Picture(s, "BarFill", parent, "event/bar_fill", mid, Vector2{w, height});
  bar.fill->fillMethod = engine::FillMethod::Horizontal;
  // The bar starts empty, which agrees with the marker standing at the left end and with the
  // "0/300" the labels start with.
  bar.fill->fillAmount = 0.0f;
  // The two end nodes stand exactly on the edges of the fill. If the bar's geometry changes, they
  // must move with it, or the marker's range and the filled part drift apart.
  bar.minPos = &Node(s, "MinPos", parent, Vector3{left, y, 0.0f})->transform();
  bar.maxPos = &Node(s, "MaxPos", parent, Vector3{right, y, 0.0f})->transform();
  engine::GameObject* marker = Node(s, "CursorArrow", parent, Vector3{left, y, 0.0f});
  bar.marker = &marker->transform();
  // The gliding component has a node of its own below the marker, so the marker's transform, which
  // the callers hand out, stays free for the progress position. BuildInGameBar relies on this
  // nesting: Glide is the marker's first child and the arrow is Glide's first child.
  engine::GameObject* glide = Node(s, "Glide", marker);
  glide->AddComponent<ArrowGlide>();
  bar.arrow = glide;
  // The factor 0.45 instead of 0.5 sinks the arrow slightly into the bar. With height 0.2 and
  // arrow size 0.28 its centre is 0.226 above the bar's middle and its lower edge 0.086, just
  // under the bar's top at 0.1.
  Picture(s, "Arrow", glide, "event/arrow", Vector3{0.0f, height * 0.5f + arrowSize * 0.45f, 0.0f},
          Vector2{arrowSize, arrowSize});
  return bar;
}

// The quest widget on the stage selection, under its title: the month's medal, its bar and
// count, the countdown; a tap opens the medal menu.
void BuildQuestWidget(engine::Scene& s, StallScene& scene, UIMenu& menu, MonthlyQuest& quest) {
  engine::GameObject* selection = scene.stageSelectPanel.Get();
  // The tap handler outlives this call and keeps the menu's address, so the menu must live as long
  // as the widget can be tapped.
  UIMenu* router = &menu;
  constexpr Vector2 kSize{3.9f, 0.84f};
  engine::GameObject* widget = Tappable(s, "MonthlyQuest", selection, "event/quest_edge",
                                        Vector3{-4.35f, 2.38f, 0.0f}, kSize, [router] {
                                          AudioManager::Play("sfxButtonOK");
                                          router->GotoMedalMenu();
                                        });
  // The tappable edge is the parent, and the face is 0.08 smaller both ways, so 0.04 of the edge
  // shows all round.
  Picture(s, "Face", widget, "event/quest_card", Vector3{},
          Vector2{kSize.x - 0.08f, kSize.y - 0.08f});
  // The contents are split into two sibling nodes, Event and NoEvent, that take up the same area.
  // The quest component gets both, so it can switch between them without touching single pictures;
  // the tap area belongs to the parent and works in both cases.
  engine::GameObject* shown = Node(s, "Event", widget);
  quest.eventIcon = Medal(s, shown, Vector3{-1.55f, 0.0f, 0.0f}, 0.64f);
  const Bar bar = QuestBar(s, shown, -1.05f, 0.8f, 0.13f, 0.2f, 0.28f);
  quest.fillGoalProgress = bar.fill;
  quest.minPos = bar.minPos;
  quest.maxPos = bar.maxPos;
  quest.CursorArrow = bar.marker;
  quest.tProgress = Label(s, "Progress", shown, Vector3{1.37f, 0.13f, 0.0f}, Vector2{0.95f, 0.3f},
                          18.0f, C::kLight, TextAlignment::Center, "0/300");
  // Room for 16 characters up front lets a count such as "120/300" be rewritten without a new
  // allocation.
  quest.tProgress->text.reserve(16);
  quest._tEventCountdown = Label(s, "Countdown", shown, Vector3{0.42f, -0.22f, 0.0f},
                                 Vector2{2.95f, 0.26f}, 12.5f, C::kCream, TextAlignment::Left);
  quest._eventShown = shown;
  engine::GameObject* none = Node(s, "NoEvent", widget);
  Picture(s, "Medal", none, "event/open", Vector3{-1.55f, 0.0f, 0.0f}, Vector2{0.5f, 0.5f});
  TermLabel(s, "Text", none, Vector3{0.3f, 0.0f, 0.0f}, Vector2{3.1f, 0.6f}, 18.0f, C::kCream,
            "Event_None");
  // Off from the start, since the Event node is on and the two would overlap.
  none->SetActive(false);
  quest._noEventShown = none;
  scene.questWidget = widget;
}

// One medal row: the frame with the month and the event's name, the medal, the tick.
MonthlyEventItem* BuildMedalRow(engine::Scene& s) {
  // The row is created without a parent because it is the product of a template builder; the code
  // that takes a row from the template places it.
  engine::GameObject* root = s.CreateObject("MonthlyEventItem");
  root->SetRectSize(Vector2{L::kRowW, L::kRowH});
  auto* row = root->AddComponent<MonthlyEventItem>();
  // Created before the frame so that it lies behind it. The edge is 0.15 larger than the row, so
  // 0.075 of it shows on each side.
  engine::GameObject* now = Node(s, "NowMarks", root);
  Picture(s, "Edge", now, "event/row_now", Vector3{}, Vector2{L::kRowW + 0.15f, L::kRowH + 0.15f});
  now->SetActive(false);
  engine::GameObject* frame = Node(s, "Frame", root);
  // Frame and content have separate canvas groups, so the row can treat the texts and the medal
  // differently. The tick and the "now" tag hang on the root, outside both groups, and are not
  // affected by either.
  row->FrameCanvas = frame->AddComponent<engine::CanvasGroup>();
  // The face catches the pointer, so the rows can be swiped between pages.
  Picture(s, "Face", frame, "event/row_face", Vector3{}, Vector2{L::kRowW, L::kRowH}, true);
  row->tTextEvent = Label(s, "Month", frame, Vector3{0.75f, 0.3f, 0.0f}, Vector2{3.7f, 0.45f},
                          28.0f, C::kInk, TextAlignment::Left);
  engine::Text* name = Label(s, "EventName", frame, Vector3{0.75f, -0.25f, 0.0f},
                             Vector2{3.7f, 0.6f}, 22.0f, C::kSoftInk, TextAlignment::Left);
  // The localizing component sits on the label's own object and writes to that label, which the
  // row also holds as its description.
  name->gameObject().AddComponent<View_LocalizedText>()->localizedText = name;
  row->tTextDesc = name;
  engine::GameObject* content = Node(s, "Content", root);
  row->contentCanvas = content->AddComponent<engine::CanvasGroup>();
  row->medalImage = Medal(s, content, Vector3{-2.0f, 0.0f, 0.0f}, 1.15f);
  row->completeIcon =
      &Picture(s, "Tick", root, "event/tick", Vector3{-1.5f, -0.4f, 0.0f}, Vector2{0.5f, 0.5f})
           ->gameObject();
  engine::GameObject* tag = &Picture(s, "NowTag", root, "event/now_tag",
                                     Vector3{1.85f, 0.72f, 0.0f}, Vector2{1.6f, 0.38f})
                                 ->gameObject();
  TermLabel(s, "Text", tag, Vector3{}, Vector2{1.5f, 0.3f}, 17.0f, C::kLight, "Event_ThisMonth");
  // The look component gets the row together with the two "now" marks, which stay out of the row
  // component itself.
  auto* look = root->AddComponent<MedalRowLook>();
  look->_row = row;
  look->_nowMarks = now;
  look->_nowTag = tag;
  return row;
}

// The medal menu's panel: title, back, the paged grid of rows with its page arrows.
void BuildMedalMenu(engine::Scene& s, engine::GameObject* menus, StallScene& scene, UIMenu& menu,
                    MonthlyEventMenu& medals, MonthlyEventTemplates& templates) {
  engine::GameObject* panel = Node(s, "MedalMenu", menus);
  Picture(s, "Backdrop", panel, "event/menu_bg", Vector3{}, Vector2{12.8f, 7.2f}, true);
  Picture(s, "Band", panel, "event/menu_band", Vector3{0.0f, -0.35f, 0.0f}, Vector2{12.8f, 5.6f});
  Picture(s, "Header", panel, "menu/card_header", Vector3{0.0f, 3.05f, 0.0f}, Vector2{4.6f, 0.72f});
  TermLabel(s, "Title", panel, Vector3{0.0f, 3.05f, 0.0f}, Vector2{4.4f, 0.6f}, 32.0f, C::kLight,
            "Event_Title");
  TermLabel(s, "Hint", panel, Vector3{0.0f, 2.45f, 0.0f}, Vector2{11.0f, 0.36f}, 20.0f, C::kCream,
            "Event_Hint");
  // Back asks for the stage selection through RequestScene and does not switch this panel off
  // itself, so the change of screen is handled in one place.
  engine::GameObject* back = Tappable(
      s, "BackButton", panel, "event/back_button", Vector3{-5.75f, 3.05f, 0.0f},
      Vector2{0.8f, 0.8f}, [] { RequestScene(GAME_SCENE::STAGE_SELECTION, "sfxButtonBack"); });

  // The grid is 2 * 5.6 + 0.35 = 11.55 wide. The viewport's origin is the centre of the left
  // column, -5.775 + 2.8 = -2.975, which puts the right column at 2.975 and centres the pair on
  // the screen.
  const float gridW = L::kColumns * L::kRowW + (L::kColumns - 1) * L::kGapX;
  engine::GameObject* viewport =
      Node(s, "Pages", panel, Vector3{-gridW * 0.5f + L::kRowW * 0.5f, L::kTopRowY, 0.0f});
  auto* pages = viewport->AddComponent<engine::PagedScrollView>();
  engine::GameObject* container = Node(s, "Rows", viewport);
  pages->content = &container->transform();
  // A page is as wide as the screen, so the neighbouring pages lie outside the view.
  pages->pageWidth = 12.8f;
  // Six rows make a page. This must equal the layout's columns times rows per page, or the page
  // count no longer fits where the rows stand; both sides use the same constants for that reason.
  pages->itemsPerPage = L::kColumns * L::kRowsPerPage;
  auto* layout = container->AddComponent<RowGridLayout>();
  layout->columns = L::kColumns;
  layout->rowsPerPage = L::kRowsPerPage;
  layout->pageWidth = pages->pageWidth;
  layout->cellSize = Vector2{L::kRowW, L::kRowH};
  layout->spacing = Vector2{L::kGapX, L::kGapY};

  engine::GameObject* previous =
      Tappable(s, "PreviousPage", panel, "event/page_back", Vector3{-6.05f, 0.05f, 0.0f},
               Vector2{0.62f, 0.62f}, [pages] { pages->PreviousPage(); });
  engine::GameObject* next =
      Tappable(s, "NextPage", panel, "event/page_button", Vector3{6.05f, 0.05f, 0.0f},
               Vector2{0.62f, 0.62f}, [pages] { pages->NextPage(); });
  engine::Text* pageText = Label(s, "Page", panel, Vector3{0.0f, -3.0f, 0.0f}, Vector2{2.0f, 0.4f},
                                 22.0f, C::kCream, TextAlignment::Center);
  pageText->text.reserve(16);
  // This text stands on the same spot as the page number, so the two must not be visible together;
  // the look component below receives both.
  engine::GameObject* none = &TermLabel(s, "NoEvent", panel, Vector3{0.0f, -3.0f, 0.0f},
                                        Vector2{8.0f, 0.4f}, 22.0f, kGold, "Event_None")
                                  ->gameObject();

  templates.medalRow.SetBuilder([](engine::Scene& sc) { return BuildMedalRow(sc); });
  medals.MonthlyEventItemContainer = container;
  // The menu keeps the address of the template, not a copy, so the template object has to stay in
  // place for as long as the menu can create rows.
  medals.MonthlyEventItemPrefab = &templates.medalRow;

  auto* look = panel->AddComponent<MedalMenuLook>();
  look->_pages = pages;
  look->_menu = &medals;
  look->_pageText = pageText;
  look->_previous = previous;
  look->_next = next;
  look->_noEvent = none;

  menu._inMedalMenu = panel;
  scene.medalPanel = panel;
  scene.medalBackButton = back;
  scene.medalNextButton = next;
  scene.medalPages = pages;
}

// The quest bar in play: it hangs under the event point's target, which the points fly to.
void BuildInGameBar(engine::Scene& s, StallScene& scene) {
  // The HUD and the stage manager are read once, now; setting them in the scene later would not
  // move the bar.
  engine::GameObject* hud = scene.inGameUI.Get();
  const StageManager* stage = scene.stageManager.Get();
  const engine::Transform* target =
      stage != nullptr ? stage->_eventIconAttractorTarget.Get() : nullptr;
  // Under the header, below the target (kept on screen at the right edge).
  constexpr float kHalfWidth = 1.25f;
  // Used when there is no stage manager or it has no target.
  Vector3 at{3.5f, 2.4f, 0.0f};
  if (target != nullptr) {
    at = target->position() + Vector3{0.0f, -0.78f, 0.0f};
    // The limit is 6.4 - 0.15 - 1.25 = 5.0. A target at x = 5.6 gives a bar centred at 5.0, whose
    // right edge at 6.25 keeps 0.15 from the screen's edge.
    at.x = std::min(at.x, 6.4f - 0.15f - kHalfWidth);
  }
  engine::GameObject* root = Node(s, "MonthlyQuestBar", hud, at);
  auto* bar = root->AddComponent<MonthlyQuestInGameUI>();
  engine::GameObject* shown = Node(s, "Event", root);
  Picture(s, "Pill", shown, "event/hud_pill", Vector3{}, Vector2{2.5f, 0.56f});
  bar->eventIcon = Medal(s, shown, Vector3{-0.98f, 0.0f, 0.0f}, 0.44f);
  const Bar b = QuestBar(s, shown, -0.62f, 1.05f, 0.07f, 0.14f, 0.2f);
  bar->fillGoalProgress = b.fill;
  bar->minPos = b.minPos;
  bar->maxPos = b.maxPos;
  bar->CursorArrow = b.marker;
  // The marker carries the month's icon instead of the plain arrow.
  if (engine::Transform* glide = b.marker->childCount() > 0 ? b.marker->GetChild(0) : nullptr) {
    engine::GameObject* arrow =
        glide->childCount() > 0 ? &glide->GetChild(0)->gameObject() : nullptr;
    // The plain arrow is only switched off, so it stays Glide's first child. The icon is added
    // beside it and glides in the same way.
    if (arrow != nullptr) arrow->SetActive(false);
    bar->eventIconCursor = Picture(s, "Icon", &glide->gameObject(), "event/medal_january",
                                   Vector3{0.0f, 0.2f, 0.0f}, Vector2{0.24f, 0.24f});
  }
  bar->tProgress = Label(s, "Progress", shown, Vector3{0.21f, -0.14f, 0.0f}, Vector2{1.7f, 0.22f},
                         15.0f, C::kCream, TextAlignment::Center, "0/300");
  bar->tProgress->text.reserve(16);
  bar->_eventShown = shown;
  engine::GameObject* none = Node(s, "NoEvent", root);
  Picture(s, "Pill", none, "event/hud_pill", Vector3{}, Vector2{2.5f, 0.4f});
  TermLabel(s, "Text", none, Vector3{}, Vector2{2.4f, 0.3f}, 13.0f, C::kCream, "Event_None");
  none->SetActive(false);
  bar->_noEventShown = none;
  scene.inGameQuestBar = bar;
}

}  // namespace

// The order of the steps matters: the components must exist before the builders fill their fields,
// and the templates must exist before the medal menu takes an address from them.
void BuildMonthlyEvents(engine::Scene& s, engine::GameObject* menus, StallScene& scene,
                        UIMenu& menu) {
  // Held on the heap by a shared pointer, so the address given to the medal menu stays valid when
  // ownership passes to the scene at the end.
  auto templates = std::make_shared<MonthlyEventTemplates>();
  // Always active: the controller counts points in play, while its panels are hidden.
  engine::GameObject* go = Node(s, "MonthlyEvents", nullptr);
  auto* events = go->AddComponent<MonthlyEventController>();
  auto* quest = go->AddComponent<MonthlyQuest>();
  auto* medals = go->AddComponent<MonthlyEventMenu>();
  // The months are read here, once, while the scene is being built.
  events->listMonthlyEventData = MonthlyEventList::Read(MonthlyEventList::DefaultFile());

  BuildQuestWidget(s, scene, menu, *quest);
  BuildMedalMenu(s, menus, scene, menu, *medals, *templates);
  BuildInGameBar(s, scene);

  scene.monthlyEvents = events;
  scene.monthlyQuest = quest;
  scene.medalMenu = medals;
  // The scene takes over the templates; the local pointer is empty afterwards, so nothing below
  // may use it.
  scene.monthlyTemplates = std::move(templates);
}

}  // namespace app
