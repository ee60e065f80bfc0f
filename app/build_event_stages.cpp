// The event episode's list over the stage selection: 40 stage buttons on two pages, the
// share of stages open, the reward to claim once, the promotion, and the way back to the
// episode list.
#include "app/build_event_stages.h"

#include <array>
#include <cstddef>

#include "app/menu_parts.h"
#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "app/screen_looks.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/paged_scroll_view.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "screens/stage_button.h"
#include "screens/ui_stage_event.h"

namespace app {

namespace {

using engine::TextAlignment;
using engine::Vector2;
using engine::Vector3;
using C = MenuColors;

constexpr int kColumns = 5;
constexpr int kRows = 4;
// 5 * 4 = 20 buttons fill a page, so the forty stages take two. The spacing in BuildEventStages is
// laid out for this grid.
constexpr int kPerPage = kColumns * kRows;
constexpr float kButton = 0.95f;

// An event stage button: its face and number, its stars below, a padlock while locked.
StageButton* EventButton(engine::Scene& s, engine::GameObject* page, Vector3 at) {
  // Returns the button unnumbered: the label gets no text here, and the caller only places the
  // button in its list.
  engine::GameObject* root = Node(s, "EventStage", page, at);
  root->SetRectSize(Vector2{kButton, kButton});
  auto* face = root->AddComponent<engine::Image>();
  face->sprite = "catalog/stage_event";
  auto* press = root->AddComponent<engine::Button>();
  auto* button = root->AddComponent<StageButton>();
  button->_isEventButton = true;
  // The action points at a component on the same object as the button that runs it, so the two
  // belong to one node.
  press->onClick.AddListener([button] { button->OnStageButtonPressed(); });
  button->_buttonImage = face;
  Picture(s, "Rim", root, "map/button_rim", Vector3{}, Vector2{kButton * 0.84f, kButton * 0.84f});
  button->_tStage =
      Label(s, "Number", root, Vector3{0.0f, 0.02f, 0.0f}, Vector2{0.9f, 0.55f}, 32.0f, C::kLight);
  for (std::size_t k = 0; k < button->_stars.size(); ++k) {
    // Steps of 0.26 from -0.26 give -0.26, 0 and 0.26 for k = 0, 1, 2, a row centred under the
    // face for three stars. Another count would need a new start value.
    const Vector3 spot{-0.26f + 0.26f * static_cast<float>(k), -0.54f, 0.0f};
    Picture(s, "StarOff", root, "catalog/star_off", spot, Vector2{0.22f, 0.22f});
    engine::GameObject* star =
        &Picture(s, "Star", root, "catalog/star_on", spot, Vector2{0.22f, 0.22f})->gameObject();
    // The lit star covers an unlit one at the same spot and starts hidden, so a new button shows
    // no stars earned.
    star->SetActive(false);
    button->_stars[k] = star;
  }
  engine::GameObject* padlock = &Picture(s, "Padlock", root, "episodes/padlock",
                                         Vector3{0.28f, 0.28f, 0.0f}, Vector2{0.42f, 0.42f})
                                     ->gameObject();
  // Unlike the lit stars, the padlock is left on, so a button looks locked until something turns
  // it off.
  button->_padlock = padlock;
  root->AddComponent<StageButtonLook>()->_button = press;
  return button;
}

}  // namespace

// The stage selection panel must be in the scene record by now, because the event list is hung
// under it.
void BuildEventStages(engine::Scene& s, StallScene& scene, UIStageEvent& list) {
  engine::GameObject* select = scene.stageSelectPanel.Get();
  engine::GameObject* panel = Node(s, "EventStages", select);
  Picture(s, "Backdrop", panel, "events/bg", Vector3{}, Vector2{12.8f, 7.2f}, true);
  Picture(s, "TitlePlate", panel, "map/title_plate", Vector3{-4.4f, 3.15f, 0.0f},
          Vector2{3.6f, 0.62f});
  TermLabel(s, "Title", panel, Vector3{-4.4f, 3.15f, 0.0f}, Vector2{3.4f, 0.5f}, 28.0f, C::kInk,
            "Events_Title");

  // How many of the forty are open.
  engine::GameObject* progress = Node(s, "Progress", panel, Vector3{-0.6f, 3.15f, 0.0f});
  Picture(s, "Back", progress, "savings/bar_back", Vector3{}, Vector2{3.2f, 0.42f});
  engine::Image* fill =
      Picture(s, "Fill", progress, "events/bar_fill", Vector3{}, Vector2{3.2f, 0.42f});
  // Same size as the bar's back, so the amount, from 0 to 1, is the share of the bar that is
  // covered.
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillAmount = 0.0f;
  list._iEventProgress = fill;
  list._tEventProgress = Label(s, "Count", progress, Vector3{}, Vector2{2.0f, 0.36f}, 22.0f,
                               C::kInk, TextAlignment::Center, "1/40");
  TermLabel(s, "Caption", progress, Vector3{0.0f, -0.38f, 0.0f}, Vector2{3.2f, 0.28f}, 15.0f,
            C::kCream, "Events_Open");

  // Two pages of twenty, swiped or turned with the arrows.
  engine::GameObject* viewport = Node(s, "Pages", panel);
  // Lies behind the grid and reaches past it: the faces end at 4.0 + 0.475 = 4.475 sideways, the
  // area at 5.2. So the gaps between buttons are covered too, while the arrows, from 5.4 outwards,
  // stay clear of it.
  Picture(s, "Drag", viewport, "map/drag_area", Vector3{0.0f, 0.0f, 0.0f}, Vector2{10.4f, 4.9f},
          true);
  auto* pages = viewport->AddComponent<engine::PagedScrollView>();
  engine::GameObject* content = Node(s, "Content", viewport);
  // The pages hang under the content node, so moving that one node moves them together while the
  // drag area stays put.
  pages->content = &content->transform();
  // One page is as wide as the backdrop, which keeps the neighbour out of sight: the second page's
  // leftmost face begins at 12.8 - 4.475 = 8.325, beyond the screen edge at 6.4.
  pages->pageWidth = 12.8f;
  // Whole-number division, 40 / 20 = 2, so the stage count must stay a multiple of kPerPage; a
  // remainder would get no buttons.
  for (int p = 0; p < UIStageEvent::kStageCount / kPerPage; ++p) {
    engine::GameObject* page =
        Node(s, "Page", content, Vector3{pages->pageWidth * static_cast<float>(p), 0.0f, 0.0f});
    for (int i = 0; i < kPerPage; ++i) {
      // Runs row by row from the top left. For i = 7 the column is 2 and the row 1, which gives x
      // = 0 and y = 0.55.
      const Vector3 at{-4.0f + 2.0f * static_cast<float>(i % kColumns),
                       1.75f - 1.2f * static_cast<float>(i / kColumns), 0.0f};
      // The order of adding gives the list index, p * 20 + i if the list was empty: place 7 on the
      // second page is index 27. Changing the loops would change which button stands for which
      // index.
      list._lsStageButton.emplace_back(EventButton(s, page, at));
    }
  }
  list._stageButtonContainer = &content->transform();
  engine::PagedScrollView* view = pages;
  engine::GameObject* previous =
      Tappable(s, "PreviousPage", panel, "map/page_arrow", Vector3{-5.7f, 0.0f, 0.0f},
               Vector2{0.6f, 0.6f}, [view] { view->PreviousPage(); });
  Label(s, "Arrow", previous, Vector3{}, Vector2{0.6f, 0.6f}, 26.0f, C::kLight,
        TextAlignment::Center, "◀");
  engine::GameObject* next =
      Tappable(s, "NextPage", panel, "map/page_arrow", Vector3{5.7f, 0.0f, 0.0f},
               Vector2{0.6f, 0.6f}, [view] { view->NextPage(); });
  Label(s, "Arrow", next, Vector3{}, Vector2{0.6f, 0.6f}, 26.0f, C::kLight, TextAlignment::Center,
        "▶");

  // Held by the claim and promotion actions, so the list component must outlive these buttons.
  UIStageEvent* events = &list;
  engine::GameObject* back =
      CaptionButton(s, "EpisodesButton", panel, "menu/button_off", Vector3{-4.7f, -3.0f, 0.0f},
                    Vector2{2.6f, 0.7f}, "Events_Episodes", 22.0f,
                    [] { RequestScene(GAME_SCENE::EPISODE_SELECTION, "sfxButtonBack"); });
  engine::GameObject* claim =
      Tappable(s, "ClaimButton", panel, "menu/button_gold", Vector3{0.0f, -3.0f, 0.0f},
               Vector2{3.2f, 0.75f}, [events] { events->ButtonClaimedRewardPressed(); });
  // A plain label, not a term caption like its neighbours, kept in _tClaim so that the list can
  // reach its text.
  list._tClaim = Label(s, "Caption", claim, Vector3{}, Vector2{3.0f, 0.5f}, 24.0f, C::kInk,
                       TextAlignment::Center, "Claim 100 💎");
  list._claimButton = claim->GetComponent<engine::Button>();
  // The look needs nothing but a button, so the claim button shares it with the stage buttons.
  claim->AddComponent<StageButtonLook>()->_button = list._claimButton;
  engine::GameObject* promo = CaptionButton(
      s, "PromotionButton", panel, "menu/button_blue", Vector3{4.5f, -3.0f, 0.0f},
      Vector2{2.6f, 0.7f}, "Select_Promo", 22.0f, [events] { events->ShowSalePromoUI(); });

  // Hidden only after the whole panel is wired; unlike the episode list, it starts switched off.
  panel->SetActive(false);
  list._eventPanel = panel;
  scene.eventStagesPanel = panel;
  scene.eventStagePages = viewport;
  scene.eventEpisodesButton = back;
  scene.eventPreviousPage = previous;
  scene.eventNextPage = next;
  scene.eventClaimButton = claim;
  scene.eventPromotionButton = promo;
}

}  // namespace app
