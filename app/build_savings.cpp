// The savings board (one panel for both story episodes, wearing the selected one's
// colours), its deposit confirmation, and the two episodes' ending panels.
#include "app/build_savings.h"

#include <array>
#include <cstddef>

#include "app/menu_parts.h"
#include "app/savings_looks.h"
#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "app/screen_looks.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "screens/ui_achievement.h"
#include "screens/ui_intro.h"
#include "screens/ui_menu.h"

namespace app {

namespace {

using engine::TextAlignment;
using engine::Vector2;
using engine::Vector3;
using C = MenuColors;

// Heights in the panel's space. The goal and ladder cards have no slack between them: the goal's
// edge reaches down to 1.55 - 0.875 = 0.675 and the ladder's up to -0.15 + 0.85 = 0.7, so moving
// one means moving the other.
constexpr float kGoalY = 1.55f;
constexpr float kLadderY = -0.15f;
constexpr float kWalletY = -1.3f;  // the wallet, under the picture
constexpr float kOpenY = -1.65f;
constexpr float kRowY = -2.75f;

// Makes a trough and a fill of the same size at the same place, trough first so the fill lies over
// it. It returns the fill alone, empty at the start; the caller shows progress by setting its
// fillAmount.
engine::Image* Bar(engine::Scene& s, engine::GameObject* parent, const char* name, Vector3 at,
                   Vector2 size, const char* back, const char* fill) {
  Picture(s, std::string(name) + "Back", parent, back, at, size);
  engine::Image* bar = Picture(s, name, parent, fill, at, size);
  bar->fillMethod = engine::FillMethod::Horizontal;
  bar->fillAmount = 0.0f;
  return bar;
}

// Each episode's own look: its backdrop, its picture of what is saved for, its jar.
struct EpisodeLook {
  const char* backdrop;
  const char* picture;
  const char* jar;
  const char* title;
};
// The index is the episode's slot, 0 for the first and 1 for the second. BuildSavings uses it for
// its parallel arrays and BuildEndings takes its backdrops from here, so the order must stay the
// same in all of them.
constexpr std::array<EpisodeLook, 2> kLooks = {
    EpisodeLook{"savings/bg_1", "savings/goal_1", "savings/jar_1", "Savings_Title_1"},
    EpisodeLook{"savings/bg_2", "savings/goal_2", "savings/jar_2", "Savings_Title_2"}};

// Builds the deposit card inside the savings panel and gives its changing parts to the savings
// component. The caller runs it last, so the dim and the card lie over the rest of the board.
void BuildConfirm(engine::Scene& s, engine::GameObject* panel, StallScene& scene,
                  UIAchievement& savings) {
  // The callbacks copy this pointer and run long after this function has returned, so the savings
  // component has to live as long as the buttons do.
  UIAchievement* a = &savings;
  engine::GameObject* confirm = Node(s, "DepositConfirm", panel);
  // A light dim: the ladder and the wallet stay in sight while the coins move.
  Picture(s, "Dim", confirm, "savings/dim", Vector3{}, Vector2{12.8f, 7.2f}, true);
  constexpr Vector2 kCard{8.2f, 1.9f};
  // The card is 1.9 high, so its top is at -2.45 + 0.95 = -1.5. The ladder's lower edge is at
  // -1.0, which keeps the ladder clear of the card.
  engine::GameObject* card = Node(s, "Card", confirm, Vector3{1.3f, -2.45f, 0.0f});
  Picture(s, "Edge", card, "menu/card_edge", Vector3{}, Vector2{kCard.x + 0.1f, kCard.y + 0.1f});
  Picture(s, "Face", card, "menu/card", Vector3{}, kCard);
  // Added to the card and not to the confirm node, so the dim behind it is not part of the card's
  // entrance.
  card->AddComponent<PopIn>();
  TermLabel(s, "Title", card, Vector3{-1.9f, 0.6f, 0.0f}, Vector2{4.0f, 0.4f}, 22.0f, C::kInk,
            "Savings_Deposit_Title");
  // A second description label: the ladder has its own in _tAchievementBuff, and the savings
  // component holds both.
  savings._tAchievementBuff2 = Label(s, "Description", card, Vector3{1.9f, 0.6f, 0.0f},
                                     Vector2{4.0f, 0.34f}, 16.0f, C::kSoftInk);

  // The step: the multiplier's button and the coins one press moves.
  engine::GameObject* multiplier =
      Tappable(s, "MultiplierButton", card, "menu/button_blue", Vector3{-3.0f, -0.2f, 0.0f},
               Vector2{1.6f, 0.8f}, [a] { a->ChangeMultiplier(); });
  // The multiplier and the step amount are separate labels held by the savings component, so a
  // change of multiplier has to be reflected in both.
  savings._textMultiplier = Label(s, "Caption", multiplier, Vector3{}, Vector2{1.6f, 0.6f}, 28.0f,
                                  C::kLight, TextAlignment::Center, "1x");
  TermLabel(s, "StepCaption", card, Vector3{-1.2f, 0.15f, 0.0f}, Vector2{2.0f, 0.3f}, 15.0f,
            C::kSoftInk, "Savings_Step");
  Picture(s, "StepCoin", card, "menu/coin", Vector3{-1.95f, -0.3f, 0.0f}, Vector2{0.4f, 0.4f});
  savings._tSaving = Label(s, "Step", card, Vector3{-0.85f, -0.3f, 0.0f}, Vector2{1.7f, 0.45f},
                           26.0f, C::kInk, TextAlignment::Left, "1,000");

  engine::GameObject* deposit =
      Tappable(s, "DepositButton", card, "menu/button_green", Vector3{0.9f, -0.2f, 0.0f},
               Vector2{2.2f, 0.8f}, [a] { a->ButtonTabung(); });
  TermLabel(s, "Caption", deposit, Vector3{}, Vector2{2.3f, 0.6f}, 28.0f, C::kLight,
            "Savings_Deposit");
  // The look and _bSaving refer to the same button component, so the look follows the state the
  // savings component sets on it.
  auto* press = deposit->GetComponent<engine::Button>();
  deposit->AddComponent<StageButtonLook>()->_button = press;
  savings._bSaving = press;

  // The bonus: coins for a rewarded ad, shown only while one is ready.
  engine::GameObject* bonus = Node(s, "Bonus", card, Vector3{3.1f, -0.2f, 0.0f});
  engine::GameObject* watch = Tappable(s, "WatchButton", bonus, "menu/button_gold", Vector3{},
                                       Vector2{1.8f, 0.8f}, [a] { a->ButtonRequestVideoAds(); });
  TermLabel(s, "Caption", watch, Vector3{0.0f, 0.18f, 0.0f}, Vector2{1.8f, 0.3f}, 15.0f, C::kInk,
            "Savings_Bonus");
  savings._tRandomCoin = Label(s, "Amount", watch, Vector3{0.0f, -0.17f, 0.0f},
                               Vector2{1.8f, 0.36f}, 22.0f, C::kInk, TextAlignment::Center, "+0");
  savings._bonusGo = bonus;

  // Closing goes through the savings component, so it learns that the confirmation was left;
  // nothing here switches the node directly.
  engine::GameObject* close = CloseButton(s, card, kCard, [a] { a->HideConfirmation(); });
  savings._confirmTabung = confirm;
  scene.savingsConfirm = confirm;
  scene.savingsMultiplierButton = multiplier;
  scene.savingsDepositButton = deposit;
  scene.savingsBonusButton = watch;
  scene.savingsCloseButton = close;
}

}  // namespace

// The component is passed in because it lives on another node than the panel; this function fills
// its fields and leaves its creation to the caller.
void BuildSavings(engine::Scene& s, engine::GameObject* menus, StallScene& scene, UIMenu& menu,
                  UIAchievement& savings) {
  engine::GameObject* panel = Node(s, "Savings", menus);
  // Builds both episodes' parts at the same positions and stores them under the same index in
  // three arrays, so the savings component can switch an episode as a set. The shared cards are
  // made after this loop and therefore lie over both backdrops.
  for (std::size_t e = 0; e < kLooks.size(); ++e) {
    const EpisodeLook& look = kLooks[e];
    // Sky, glow and goal picture hang under one node, so one switch covers the whole backdrop.
    engine::GameObject* backdrop = Node(s, "Backdrop", panel);
    Picture(s, "Sky", backdrop, look.backdrop, Vector3{}, Vector2{12.8f, 7.2f}, true);
    Picture(s, "Glow", backdrop, "savings/glow", Vector3{-4.1f, 1.1f, 0.0f}, Vector2{3.0f, 3.0f});
    Picture(s, "Goal", backdrop, look.picture, Vector3{-4.1f, 1.1f, 0.0f}, Vector2{2.0f, 2.0f});
    savings._AchievementImages[e] = backdrop;
    // The jar stands just left of the wallet: its right edge is at -5.75 + 0.4 = -5.35, and the
    // wallet's pill begins at -3.75 - 1.5 = -5.25.
    engine::GameObject* jar = Node(s, "Jar", panel, Vector3{-5.75f, kWalletY - 0.05f, 0.0f});
    Picture(s, "Jar", jar, look.jar, Vector3{}, Vector2{0.8f, 0.8f});
    savings._SavingImages[e] = jar;
    engine::GameObject* title = Node(s, "Title", panel, Vector3{-3.6f, 3.15f, 0.0f});
    Picture(s, "Plate", title, "map/title_plate", Vector3{}, Vector2{4.6f, 0.66f});
    TermLabel(s, "Text", title, Vector3{}, Vector2{4.4f, 0.52f}, 30.0f, C::kInk, look.title);
    savings._AchievementTitle[e] = title;
  }

  // The goal: progress over goal and the share done, over its bar.
  engine::GameObject* goal = Node(s, "Goal", panel, Vector3{1.3f, kGoalY, 0.0f});
  Picture(s, "Edge", goal, "menu/card_edge", Vector3{}, Vector2{8.3f, 1.75f});
  Picture(s, "Face", goal, "menu/card", Vector3{}, Vector2{8.2f, 1.65f});
  // The alignment is set on the returned text, since this call passes none.
  TermLabel(s, "Caption", goal, Vector3{-2.6f, 0.5f, 0.0f}, Vector2{2.8f, 0.36f}, 20.0f,
            C::kSoftInk, "Savings_Goal")
      ->alignment = TextAlignment::Left;
  savings._progressBar = Bar(s, goal, "Bar", Vector3{0.0f, -0.2f, 0.0f}, Vector2{7.4f, 0.62f},
                             "savings/bar_back", "savings/bar_fill");
  // The progress text shares the bar's centre and is made after it, so it is read on top of the
  // fill.
  savings._progressText = Label(s, "Progress", goal, Vector3{0.0f, -0.2f, 0.0f},
                                Vector2{5.6f, 0.5f}, 28.0f, C::kInk, TextAlignment::Center);
  savings._tProgressPercentage = Label(s, "Share", goal, Vector3{2.9f, 0.5f, 0.0f},
                                       Vector2{1.8f, 0.4f}, 26.0f, C::kInk, TextAlignment::Right);

  // The ladder: the rung reached, the next one, the coins between them.
  engine::GameObject* ladder = Node(s, "Ladder", panel, Vector3{1.3f, kLadderY, 0.0f});
  // Achieve plays once for 0.8 s and returns to Idle by itself. The triggerIdle transition starts
  // from Idle, so it doesn't cut a running Achieve short.
  auto* anim = ladder->AddComponent<engine::Animator>();
  anim->AddState("Idle", 1.0f, true);
  anim->AddState("Achieve", 0.8f, false);
  anim->AddTransition("", "Achieve", "triggerAchieve");
  anim->AddTransition("Idle", "Idle", "triggerIdle");
  anim->AddExitTransition("Achieve", "Idle");
  // The bounce look and the savings component share this animator: one fires the triggers and the
  // other follows the states.
  auto* bounce = ladder->AddComponent<BounceLook>();
  bounce->_anim = anim;
  savings._animAchieve = anim;
  Picture(s, "Edge", ladder, "menu/card_edge", Vector3{}, Vector2{8.3f, 1.7f});
  Picture(s, "Face", ladder, "savings/ladder_card", Vector3{}, Vector2{8.2f, 1.6f});
  Picture(s, "Reached", ladder, "savings/rung_done", Vector3{-3.55f, 0.35f, 0.0f},
          Vector2{0.42f, 0.42f});
  savings._textMicroTitle = Label(s, "ReachedName", ladder, Vector3{-1.95f, 0.35f, 0.0f},
                                  Vector2{2.8f, 0.36f}, 20.0f, C::kInk, TextAlignment::Left);
  Picture(s, "Next", ladder, "savings/rung_next", Vector3{0.45f, 0.35f, 0.0f},
          Vector2{0.42f, 0.42f});
  TermLabel(s, "NextCaption", ladder, Vector3{1.45f, 0.35f, 0.0f}, Vector2{1.5f, 0.32f}, 17.0f,
            C::kSoftInk, "Savings_Next")
      ->alignment = TextAlignment::Left;
  savings._textMicroTitle2 = Label(s, "NextName", ladder, Vector3{2.75f, 0.35f, 0.0f},
                                   Vector2{2.6f, 0.36f}, 20.0f, C::kInk, TextAlignment::Left);
  // This bar has its own fill sprite and its own field, so progress between two rungs is kept
  // apart from progress to the whole goal above.
  savings._progressBarMicro = Bar(s, ladder, "Bar", Vector3{0.0f, -0.15f, 0.0f},
                                  Vector2{7.4f, 0.42f}, "savings/bar_back", "savings/micro_fill");
  savings._progressTextMicro = Label(s, "Coins", ladder, Vector3{0.0f, -0.15f, 0.0f},
                                     Vector2{5.0f, 0.38f}, 22.0f, C::kInk, TextAlignment::Center);
  savings._tAchievementBuff = Label(s, "Description", ladder, Vector3{0.0f, -0.58f, 0.0f},
                                    Vector2{7.4f, 0.32f}, 18.0f, C::kSoftInk);

  // The wallet, counting down as a deposit glides.
  engine::GameObject* wallet = Node(s, "Wallet", panel, Vector3{-3.75f, kWalletY, 0.0f});
  Picture(s, "Pill", wallet, "menu/pill", Vector3{}, Vector2{3.0f, 0.7f});
  Picture(s, "Coin", wallet, "menu/coin", Vector3{-1.15f, 0.0f, 0.0f}, Vector2{0.45f, 0.45f});
  TermLabel(s, "Caption", wallet, Vector3{0.0f, 0.55f, 0.0f}, Vector2{3.0f, 0.32f}, 17.0f, C::kInk,
            "Savings_Wallet");
  // Aligned right, so the last digit keeps its place while the amount counts down and loses
  // digits.
  savings._tJumlahTabung = Label(s, "Amount", wallet, Vector3{0.2f, 0.0f, 0.0f},
                                 Vector2{2.3f, 0.5f}, 28.0f, C::kCream, TextAlignment::Right);

  UIAchievement* a = &savings;
  engine::GameObject* open =
      CaptionButton(s, "SaveButton", panel, "menu/button_green", Vector3{2.6f, kOpenY, 0.0f},
                    Vector2{3.0f, 0.85f}, "Savings_Open", 28.0f, [a] { a->OpenTabungConfirm(); });
  // This callback captures nothing: it asks for the stage selection through RequestScene and
  // passes the sound along, without going through the savings component.
  engine::GameObject* back = CaptionButton(
      s, "BackButton", panel, "menu/button_off", Vector3{-4.9f, kRowY, 0.0f}, Vector2{2.2f, 0.7f},
      "Savings_Back", 24.0f, [] { RequestScene(GAME_SCENE::STAGE_SELECTION, "sfxButtonBack"); });
  // Built after the board's other parts so that it covers them, including the Save button that
  // opens it.
  BuildConfirm(s, panel, scene, savings);

  // Both router slots hold the same panel. Code that shows one slot and then hides the other would
  // hide the panel it has just shown.
  menu._achievement = panel;
  menu._achievement_ep2 = panel;
  scene.savingsPanel = panel;
  scene.savingsOpenButton = open;
  scene.savingsBackButton = back;
  scene.savingsLadder = ladder;
}

// Uses the same savings component as the board, and stores the panels in it and in the scene under
// the episode's index.
void BuildEndings(engine::Scene& s, engine::GameObject* menus, StallScene& scene,
                  UIAchievement& savings) {
  // These arrays, kLooks and the loop below share the index and the length 2; another episode
  // needs an entry in each of them.
  constexpr std::array<const char*, 2> kTerms = {"Savings_Ending_1", "Savings_Ending_2"};
  constexpr std::array<const char*, 2> kPictures = {"savings/goal_1", "savings/goal_2"};
  for (std::size_t e = 0; e < 2; ++e) {
    engine::GameObject* panel = Node(s, e == 0 ? "Ending" : "EndingEpisode2", menus);
    // Added before the backdrop because the tap callback captures it.
    auto* intro = panel->AddComponent<UIIntro>();
    // A tap anywhere ends it early.
    Tappable(s, "Backdrop", panel, kLooks[e].backdrop, Vector3{}, Vector2{12.8f, 7.2f},
             [intro] { intro->EndEndingAnimation(); });
    Picture(s, "Glow", panel, "savings/glow", Vector3{0.0f, 1.0f, 0.0f}, Vector2{4.4f, 4.4f});
    Picture(s, "Picture", panel, kPictures[e], Vector3{0.0f, 1.0f, 0.0f}, Vector2{2.6f, 2.6f});
    // The two pieces of confetti mirror each other at x = -3.6 and 3.6.
    Picture(s, "Confetti", panel, "savings/confetti", Vector3{-3.6f, 1.8f, 0.0f},
            Vector2{1.2f, 1.2f});
    Picture(s, "Confetti", panel, "savings/confetti", Vector3{3.6f, 1.8f, 0.0f},
            Vector2{1.2f, 1.2f});
    engine::GameObject* card = Node(s, "Card", panel, Vector3{0.0f, -1.6f, 0.0f});
    Picture(s, "Face", card, "menu/story_card", Vector3{}, Vector2{9.0f, 2.0f});
    TermLabel(s, "Text", card, Vector3{}, Vector2{8.4f, 1.7f}, 30.0f, C::kInk, kTerms[e]);
    TermLabel(s, "Hint", panel, Vector3{0.0f, -3.1f, 0.0f}, Vector2{6.0f, 0.36f}, 18.0f, C::kInk,
              "Savings_Ending_Tap");
    // The event is placed at 4.0 s, the full length of Show, and carries the name of the method a
    // tap calls. An ending left alone therefore finishes the same way as one that is tapped away.
    auto* anim = panel->AddComponent<engine::Animator>();
    anim->AddState("Show", 4.0f, false);
    // A resting state with no length of its own, so the panel has somewhere to stay after Show and
    // Show's event isn't reached again.
    anim->AddState("End", 0.0f, true);
    anim->AddEvent("Show", 4.0f, "EndEndingAnimation");
    anim->AddExitTransition("Show", "End");
    // Starts hidden, since no router slot is given this panel here; the savings component has to
    // show it.
    panel->SetActive(false);
    savings._ending[e] = panel;
    scene.endingPanels[e] = panel;
  }
}

}  // namespace app
