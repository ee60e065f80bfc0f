// The episode list (a card per story episode with its savings share or its padlock, and
// the event episode's card) and the offer to open a locked episode for diamonds.
#include "app/build_episodes.h"

#include <array>
#include <cstddef>

#include "app/episode_looks.h"
#include "app/menu_parts.h"
#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "app/screen_looks.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "screens/episode_item.h"
#include "screens/ui_episode_selection.h"
#include "screens/ui_menu.h"

namespace app {

namespace {

using engine::TextAlignment;
using engine::Vector2;
using engine::Vector3;
using C = MenuColors;

constexpr Vector2 kCardSize{3.6f, 4.5f};

// The title and note are terms handed to TermLabel, not the text to show; name becomes the name of
// the card's node.
struct CardLook {
  const char* name;
  const char* face;
  const char* picture;
  const char* title;
  const char* note;
  float x;
};
// The order counts: the first two places double as the episode ids 0 and 1, and the third is taken
// by number for the event card.
constexpr std::array<CardLook, 3> kCards = {
    CardLook{"Episode1", "episodes/card_1", "savings/goal_1", "Episodes_1", "Episodes_1_Note",
             -4.1f},
    CardLook{"Episode2", "episodes/card_2", "savings/goal_2", "Episodes_2", "Episodes_2_Note",
             0.0f},
    CardLook{"EventEpisode", "episodes/card_event", "episodes/event", "Episodes_Event",
             "Episodes_Event_Note", 4.1f}};

// A card's face, picture, title and note; the button is the face.
engine::GameObject* Card(engine::Scene& s, engine::GameObject* panel, const CardLook& look,
                         engine::Action onClick) {
  // The rest hangs under the face, so positions are relative to the card's centre. The face is
  // returned so that the caller can add what only its kind of card has.
  engine::GameObject* card = Tappable(s, look.name, panel, look.face, Vector3{look.x, -0.1f, 0.0f},
                                      kCardSize, std::move(onClick));
  Picture(s, "Glow", card, "savings/glow", Vector3{0.0f, 1.0f, 0.0f}, Vector2{2.2f, 2.2f});
  Picture(s, "Picture", card, look.picture, Vector3{0.0f, 1.0f, 0.0f}, Vector2{1.5f, 1.5f});
  TermLabel(s, "Title", card, Vector3{0.0f, -0.25f, 0.0f}, Vector2{3.3f, 0.5f}, 28.0f, C::kInk,
            look.title);
  TermLabel(s, "Note", card, Vector3{0.0f, -0.8f, 0.0f}, Vector2{3.3f, 0.6f}, 17.0f, C::kSoftInk,
            look.note);
  return card;
}

}  // namespace

// Fills the selection's item list, the menu's panel reference and the scene record. Unlike the
// unlock offer, the panel is not switched off here.
void BuildEpisodeSelection(engine::Scene& s, engine::GameObject* menus, StallScene& scene,
                           UIMenu& menu, UIEpisodeSelection& selection) {
  engine::GameObject* panel = Node(s, "EpisodeSelection", menus);
  Picture(s, "Backdrop", panel, "episodes/bg", Vector3{}, Vector2{12.8f, 7.2f}, true);
  Picture(s, "TitlePlate", panel, "map/title_plate", Vector3{0.0f, 2.95f, 0.0f},
          Vector2{4.6f, 0.7f});
  TermLabel(s, "Title", panel, Vector3{0.0f, 2.95f, 0.0f}, Vector2{4.4f, 0.55f}, 32.0f, C::kInk,
            "Episodes_Title");

  // The button actions keep a copy of this pointer, so the selection has to live as long as the
  // cards do.
  UIEpisodeSelection* episodes = &selection;
  for (std::size_t e = 0; e < 2; ++e) {
    // Copied into the action, so each card keeps its own number: the card "Episode2" is built with
    // e = 1 and calls SelectEpisode(1).
    const int id = static_cast<int>(e);
    engine::GameObject* face =
        Card(s, panel, kCards[e], [episodes, id] { episodes->SelectEpisode(id); });
    auto* item = face->AddComponent<EpisodeItem>();
    item->_id = id;
    item->_buttonEpisode = face->GetComponent<engine::Button>();

    // Open: the savings share.
    engine::GameObject* open = Node(s, "ProgressBar", face, Vector3{0.0f, -1.55f, 0.0f});
    TermLabel(s, "Caption", open, Vector3{0.0f, 0.35f, 0.0f}, Vector2{3.2f, 0.3f}, 16.0f,
              C::kSoftInk, "Episodes_Savings");
    Picture(s, "Back", open, "savings/bar_back", Vector3{0.0f, -0.1f, 0.0f}, Vector2{3.0f, 0.42f});
    engine::Image* fill = Picture(s, "Fill", open, "savings/bar_fill", Vector3{0.0f, -0.1f, 0.0f},
                                  Vector2{3.0f, 0.42f});
    // The fill has the size and place of the bar's back, so an amount of 1 covers it exactly and
    // 0.5 covers half its width. It starts empty, in step with the "0%" text.
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    item->_progress = fill;
    item->_tProgress = Label(s, "Share", open, Vector3{0.0f, -0.1f, 0.0f}, Vector2{2.0f, 0.36f},
                             20.0f, C::kInk, TextAlignment::Center, "0%");
    item->_progressBar = open;

    // Locked: the padlock and the price, and what opens it without paying.
    engine::GameObject* locked = Node(s, "UnlockBar", face, Vector3{0.0f, -1.55f, 0.0f});
    Picture(s, "Padlock", locked, "episodes/padlock", Vector3{-1.05f, -0.05f, 0.0f},
            Vector2{0.6f, 0.6f});
    Label(s, "Price", locked, Vector3{0.35f, 0.05f, 0.0f}, Vector2{2.0f, 0.45f}, 26.0f, C::kInk,
          TextAlignment::Center, "100 💎");
    TermLabel(s, "Hint", locked, Vector3{0.0f, -0.45f, 0.0f}, Vector2{3.3f, 0.3f}, 14.0f,
              C::kSoftInk, "Episodes_Locked_Hint");
    // This group and the savings bar stand at the same spot, -1.55 below the card's centre, so
    // they would overlap if both were on. A card starts out with the savings bar showing.
    locked->SetActive(false);
    item->_unlockBar = locked;

    face->AddComponent<EpisodeCardLook>()->_item = item;
    // Added in id order, so with a list that was empty before, an item's index equals its id.
    selection._episodeItems.emplace_back(item);
    scene.episodeCards[e] = face;
  }
  // The event card gets no EpisodeItem, so it is not in the selection's list and has neither
  // savings bar nor padlock. Its press goes to a call of its own, without an id.
  engine::GameObject* event =
      Card(s, panel, kCards[2], [episodes] { episodes->SelectEventEpisode(); });
  TermLabel(s, "Stages", event, Vector3{0.0f, -1.55f, 0.0f}, Vector2{3.2f, 0.4f}, 20.0f, C::kInk,
            "Episodes_Event_Stages");
  scene.episodeCards[2] = event;

  engine::GameObject* back = CaptionButton(
      s, "BackButton", panel, "menu/button_off", Vector3{-4.9f, -3.0f, 0.0f}, Vector2{2.2f, 0.7f},
      "Savings_Back", 24.0f, [] { RequestScene(GAME_SCENE::TITLE_SCREEN, "sfxButtonBack"); });
  menu._UIEpisodeSelect = panel;
  scene.episodePanel = panel;
  scene.episodeBackButton = back;
}

// The scene's episode selection must be set before this runs: it is read once here, and if it is
// null then, the buy button stays without effect.
void BuildUnlockOffer(engine::Scene& s, engine::GameObject* popups, StallScene& scene,
                      UIMenu& menu) {
  UIEpisodeSelection* episodes = scene.episodeSelection.Get();
  constexpr Vector2 kCard{6.4f, 3.8f};
  PopupParts parts = PopupCard(s, "UnlockEpisode", popups, kCard, "Episodes_Unlock_Title");
  Picture(s, "Padlock", parts.card, "episodes/padlock", Vector3{-2.3f, 0.45f, 0.0f},
          Vector2{0.9f, 0.9f});
  TermLabel(s, "Note", parts.card, Vector3{0.55f, 0.45f, 0.0f}, Vector2{4.4f, 1.1f}, 22.0f, C::kInk,
            "Episodes_Unlock_Note");
  // The offered episode is asked for at the moment of the press, not while building, so this one
  // popup serves whichever episode is on offer.
  engine::GameObject* buy = Tappable(s, "BuyButton", parts.card, "menu/button_green",
                                     Vector3{0.0f, -1.0f, 0.0f}, Vector2{2.8f, 0.8f}, [episodes] {
                                       if (episodes != nullptr)
                                         episodes->UnlockEpisode(episodes->offeredEpisode());
                                     });
  // This price is fixed text, as on the locked cards, while the look below takes kUnlockPrice. A
  // change of price has to touch all three places.
  Label(s, "Price", buy, Vector3{}, Vector2{2.6f, 0.55f}, 28.0f, C::kLight, TextAlignment::Center,
        "100 💎");
  auto* afford = buy->AddComponent<DiamondPriceLook>();
  afford->_face = buy->GetComponent<engine::Image>();
  afford->_price = UIEpisodeSelection::kUnlockPrice;
  // Closing asks for the HIDE popup instead of switching the panel off directly.
  engine::GameObject* close =
      CloseButton(s, parts.card, kCard, [] { RequestPopup(POPUP_DIALOG::HIDE); });
  parts.panel->SetActive(false);
  menu._UIUnlockEpisode = parts.panel;
  // Ties the popup's id to its panel and close button, so all three must belong to the same popup.
  scene.popupCloses.push_back(
      StallScene::PopupClose{POPUP_DIALOG::UNLOCK_EPISODE_NOW, parts.panel, close});
  scene.unlockEpisodePanel = parts.panel;
  scene.unlockEpisodeBuyButton = buy;
}

}  // namespace app
