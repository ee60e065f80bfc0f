/*
 * Builds two menu panels, the stage result and the review prompt, as node trees under the given
 * menus node, and hands their live parts to the components that drive them. UIGameResult receives
 * the texts, bar, markers and buttons of the result, and taps come back to it through the button
 * callbacks. StallScene is the shared registry: the builders read the managers from it and write
 * their panels and buttons back. BuildResult has to run before BuildReview, because the review's
 * Later button copies scene.gameResult while it is being built.
 */
#include "app/build_result.h"

#include <array>
#include <memory>
#include <string>

#include "app/event_printer.h"
#include "app/menu_parts.h"
#include "app/result_looks.h"
#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "core/audio_manager.h"
#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "screens/ui_game_result.h"
#include "screens/ui_menu.h"
#include "services/support_manager.h"
#include "stage/stage_manager.h"

namespace app {

namespace {

using engine::TextAlignment;
using engine::Vector2;
using engine::Vector3;
using C = MenuColors;

// The Show state's length and the time of its finish event both come from this value, so they
// can't drift apart when it is tuned.
constexpr float kShowSeconds = 0.6f;  // the card's show; its end starts the count-up
constexpr float kBarY = 0.2f;
// The two ends are in the card's space, and the bar's centre and width are derived from them: here
// centre 0 and width 5. The end markers use the same numbers, so the cursor's range matches the
// drawn bar.
constexpr float kBarLeft = -2.5f;
constexpr float kBarRight = 2.5f;

engine::Text* ResultText(engine::Scene& s, const char* name, engine::GameObject* parent, Vector3 at,
                         Vector2 size, float fontSize, engine::Color color,
                         TextAlignment alignment = TextAlignment::Center) {
  engine::Text* text = Label(s, name, parent, at, size, fontSize, color, alignment);
  // Up to 24 characters fit the reserved capacity; a longer string would make the buffer grow on
  // the heap during the animation.
  text->text.reserve(24);  // rewritten every frame of the count-up without reaching the heap
  return text;
}

// One of the result's stars: its place (dim), and the star that pops with its sound.
engine::Animator* BuildStar(engine::Scene& s, engine::GameObject* card, int id, Vector3 at) {
  // The dim star and the lit one share a position and a size. The dim one is made first, so the
  // lit one lies over it.
  Picture(s, "StarPlace", card, "catalog/star_off", at, Vector2{0.85f, 0.85f});
  engine::Image* star = Picture(s, "Star", card, "catalog/star_on", at, Vector2{0.85f, 0.85f});
  engine::GameObject& go = star->gameObject();
  // Off is the resting state before the star is earned. The Pop trigger starts the 0.35 s pop, and
  // its exit transition leads to On, which loops, so a popped star stays lit with no further
  // trigger.
  auto* anim = go.AddComponent<engine::Animator>();
  anim->AddState("Off", 1.0f, true);
  anim->AddState("Pop", 0.35f, false);
  anim->AddState("On", 1.0f, true);
  anim->AddTransition("", "Pop", "Pop");
  anim->AddExitTransition("Pop", "On");
  anim->AddEvent("Pop", 0.05f, "PlaySound");
  // The id is the star's index, 0 to 2, and matches its slot in ResultStarsLook's array.
  go.AddComponent<StarAnimation>()->_starId = id;
  go.AddComponent<StarPopLook>()->_anim = anim;
  return anim;
}

}  // namespace

// The stage manager and the event printer may be absent, in which case their wiring is skipped and
// the panel is still built and registered.
void BuildResult(engine::Scene& s, engine::GameObject* menus, StallScene& scene, UIMenu& menu) {
  engine::GameObject* panel = Node(s, "Result", menus);
  Picture(s, "Dim", panel, "menu/dim", Vector3{}, Vector2{12.8f, 7.2f}, true);
  auto* anim = panel->AddComponent<engine::Animator>();
  // Show, Win and Lose play once and each exits to Shown, which loops. The card therefore comes to
  // rest in the same state whichever of the three was played.
  anim->AddState("UIResultAnimIdle", 1.0f, true);
  anim->AddState("Show", kShowSeconds, false);
  anim->AddState("Shown", 1.0f, true);
  anim->AddState("Win", 1.6f, false);
  anim->AddState("Lose", 0.8f, false);
  anim->AddTransition("", "Show", "PlayShow");
  anim->AddTransition("", "Win", "PlayWin");
  anim->AddTransition("", "Lose", "PlayLose");
  anim->AddExitTransition("Show", "Shown");
  anim->AddExitTransition("Win", "Shown");
  anim->AddExitTransition("Lose", "Shown");
  // The event sits at the full length of Show, so the handler runs when the card has finished
  // arriving and not while it is still moving.
  anim->AddEvent("Show", kShowSeconds, "ShowAnimationFinish");
  auto* result = panel->AddComponent<UIGameResult>();
  result->_anim = anim;

  // Confetti around the card after a win.
  engine::GameObject* confetti = Node(s, "Confetti", panel);
  auto* fall = confetti->AddComponent<ConfettiLook>();
  constexpr const char* kPieces[] = {"result/confetti_a", "result/confetti_b", "result/confetti_c"};
  // The index modulo 3 cycles through the three sprites, so 27 pieces give nine of each.
  for (int i = 0; i < 27; ++i) {
    fall->_pieces.emplace_back(
        &Picture(s, "Piece", confetti, kPieces[i % 3], Vector3{}, Vector2{0.32f, 0.32f})
             ->gameObject());
  }
  // Prepare comes after the loop because _pieces is complete only then; pieces added later would
  // not have been there when it ran.
  fall->Prepare();
  confetti->SetActive(false);
  result->_confeti = confetti;

  constexpr Vector2 kCard{7.4f, 5.4f};
  engine::GameObject* card = Node(s, "Card", panel, Vector3{0.0f, -0.1f, 0.0f});
  // The edge is 0.1 larger than the face in both directions, 7.5 by 5.5, which leaves a rim of
  // 0.05 on each side.
  Picture(s, "Edge", card, "menu/card_edge", Vector3{}, Vector2{kCard.x + 0.1f, kCard.y + 0.1f},
          true);
  Picture(s, "Face", card, "menu/card", Vector3{}, kCard);
  // Half the card's height is 2.7, so the header is centred on the top edge and half of it stands
  // above the card. The level text uses the same point.
  Picture(s, "Header", card, "menu/card_header", Vector3{0.0f, kCard.y * 0.5f, 0.0f},
          Vector2{4.2f, 0.74f});
  result->_tStage = ResultText(s, "Level", card, Vector3{0.0f, kCard.y * 0.5f, 0.0f},
                               Vector2{4.0f, 0.6f}, 34.0f, C::kLight);
  // The card look, the stars look and UIGameResult share the panel's one animator, so they follow
  // the same states.
  auto* cardLook = panel->AddComponent<ResultCardLook>();
  cardLook->_anim = anim;
  cardLook->_card = card;

  // The stars the stage earned, the stage's difficulty.
  auto* stars = panel->AddComponent<ResultStarsLook>();
  stars->_result = result;
  stars->_anim = anim;
  for (int i = 0; i < 3; ++i) {
    // Gives x = -1.1, 0 and 1.1. The middle star is also set higher, at 1.85 against 1.7, which
    // makes a shallow arc.
    const float x = -1.1f + 1.1f * static_cast<float>(i);
    stars->_stars[static_cast<std::size_t>(i)] =
        BuildStar(s, card, i, Vector3{x, i == 1 ? 1.85f : 1.7f, 0.0f});
  }
  // The difficulty icon and its text are not kept by UIGameResult; they go to the stage manager at
  // the end of this function.
  engine::Image* difficulty = Picture(s, "DifficultyIcon", card, "stage/difficulty_easy",
                                      Vector3{-0.9f, 1.0f, 0.0f}, Vector2{0.45f, 0.45f});
  engine::Text* difficultyText = Label(s, "Difficulty", card, Vector3{0.35f, 1.0f, 0.0f},
                                       Vector2{2.0f, 0.45f}, 26.0f, C::kInk, TextAlignment::Left);

  // The goal: its icon, the bar counted up to the reached value, the cursor riding it.
  engine::Image* goalIcon = Picture(s, "GoalIcon", card, "stage/goal_coin",
                                    Vector3{kBarLeft - 0.55f, kBarY, 0.0f}, Vector2{0.55f, 0.55f});
  const Vector3 barAt{(kBarLeft + kBarRight) * 0.5f, kBarY, 0.0f};
  const Vector2 barSize{kBarRight - kBarLeft, 0.26f};
  Picture(s, "BarBack", card, "result/bar_back", barAt, barSize);
  engine::Image* bar = Picture(s, "Bar", card, "result/bar_fill", barAt, barSize);
  // With a horizontal fill the picture keeps its full size and only the share drawn changes, so
  // progress is shown by fillAmount from 0 to 1.
  bar->fillMethod = engine::FillMethod::Horizontal;
  bar->fillAmount = 0.0f;
  result->fillGoalProgress = bar;
  // The two ends are empty nodes used as positions. UIGameResult gets their transforms, as it does
  // the reached mark's and the cursor's, so all four share the card as parent and can be compared
  // in local coordinates.
  result->minPos = &Node(s, "BarStart", card, Vector3{kBarLeft, kBarY, 0.0f})->transform();
  result->maxPos = &Node(s, "BarEnd", card, Vector3{kBarRight, kBarY, 0.0f})->transform();
  result->curGoalPos = &Picture(s, "Reached", card, "result/reached",
                                Vector3{kBarLeft, kBarY + 0.32f, 0.0f}, Vector2{0.3f, 0.3f})
                            ->transform();
  // The cursor is a bare node with the knob and the small goal icon as children, so moving its
  // transform carries both.
  engine::GameObject* cursor = Node(s, "Cursor", card, Vector3{kBarLeft, kBarY, 0.0f});
  Picture(s, "Knob", cursor, "result/cursor", Vector3{}, Vector2{0.42f, 0.42f});
  engine::Image* riding =
      Picture(s, "GoalIcon", cursor, "stage/goal_coin", Vector3{}, Vector2{0.3f, 0.3f});
  result->CursorArrow = &cursor->transform();
  // The box's right edge is at -0.15 + 1.2 = 1.05 and the goal's left edge at 2.3 - 1.0 = 1.3.
  // With this text aligned right and the goal aligned left, both numbers stay close to the slash
  // at 1.15 however many digits they have.
  result->_tcurPoint = ResultText(s, "Reached", card, Vector3{-0.15f, -0.35f, 0.0f},
                                  Vector2{2.4f, 0.5f}, 34.0f, C::kInk, TextAlignment::Right);
  Label(s, "Slash", card, Vector3{1.15f, -0.35f, 0.0f}, Vector2{0.3f, 0.5f}, 34.0f, C::kSoftInk,
        TextAlignment::Center, "/");
  result->_tgoalPoints = ResultText(s, "Goal", card, Vector3{2.3f, -0.35f, 0.0f},
                                    Vector2{2.0f, 0.5f}, 28.0f, C::kSoftInk, TextAlignment::Left);
  result->_bonusReward = Node(s, "Bonus", card, Vector3{0.0f, -0.35f, 0.0f});

  // Twice the coins for a rewarded ad: a strip of its own between the value and the buttons.
  engine::GameObject* offer = Node(s, "DoubleCoin", card, Vector3{0.0f, -1.15f, 0.0f});
  Picture(s, "Strip", offer, "result/double_strip", Vector3{}, Vector2{6.8f, 0.86f});
  Picture(s, "Coins", offer, "menu/coin", Vector3{-3.0f, 0.0f, 0.0f}, Vector2{0.42f, 0.42f});
  result->_tCoinBefore = ResultText(s, "Before", offer, Vector3{-1.95f, 0.0f, 0.0f},
                                    Vector2{1.6f, 0.45f}, 26.0f, C::kInk);
  Label(s, "Arrow", offer, Vector3{-0.95f, 0.0f, 0.0f}, Vector2{0.4f, 0.45f}, 26.0f, C::kSoftInk,
        TextAlignment::Center, "▶");
  result->_tCoinAfter =
      ResultText(s, "After", offer, Vector3{0.05f, 0.0f, 0.0f}, Vector2{1.6f, 0.45f}, 28.0f,
                 engine::Color{0.1f, 0.45f, 0.2f, 1.0f});
  // The callbacks below copy this pointer. The buttons are descendants of the panel that holds the
  // component, so both belong to the same tree.
  UIGameResult* panelResult = result;
  engine::GameObject* watch =
      Tappable(s, "WatchButton", offer, "menu/button_blue", Vector3{2.0f, 0.0f, 0.0f},
               Vector2{2.0f, 0.64f}, [panelResult] { panelResult->ShowRewardedAds(); });
  Picture(s, "Tv", watch, "menu/tv", Vector3{-0.7f, 0.0f, 0.0f}, Vector2{0.38f, 0.38f});
  TermLabel(s, "Caption", watch, Vector3{0.2f, 0.0f, 0.0f}, Vector2{1.4f, 0.5f}, 20.0f, C::kLight,
            "Result_Double");
  engine::GameObject* noThanks =
      Tappable(s, "CloseButton", offer, "menu/close_button", Vector3{3.3f, 0.3f, 0.0f},
               Vector2{0.46f, 0.46f}, [panelResult] { panelResult->BackFromDoubleADS(); });
  // The offer starts hidden. Its strip, texts and both buttons are children of this node, so one
  // switch shows or hides them together.
  offer->SetActive(false);
  result->_doubleCoinReward = offer;

  // Back to the stage path, and Next: the next stage after a win, the shop after a loss.
  engine::GameObject* back =
      Tappable(s, "BackButton", card, "menu/button_off", Vector3{-1.9f, -2.15f, 0.0f},
               Vector2{2.3f, 0.8f}, [panelResult] { panelResult->BackButton(); });
  TermLabel(s, "Caption", back, Vector3{}, Vector2{2.2f, 0.6f}, 24.0f, C::kLight, "Result_Back");
  engine::GameObject* next =
      Tappable(s, "NextButton", card, "result/next", Vector3{1.6f, -2.15f, 0.0f},
               Vector2{2.8f, 0.86f}, [panelResult] { panelResult->ButtonNext(); });
  // This is a plain label without a fixed term, and UIGameResult holds it, because the button's
  // meaning depends on the result. The image and the two sprite names are handed over for the same
  // reason.
  result->_tLanjut = Label(s, "Caption", next, Vector3{}, Vector2{2.6f, 0.64f}, 32.0f, C::kLight);
  result->ImageButtonNext = next->GetComponent<engine::Image>();
  result->spriteNext = "result/next";
  result->spriteRetry = "result/retry";
  result->_buttonBackResult = back;
  result->_buttonNextResult = next;

  if (StageManager* stage = scene.stageManager.Get()) {
    stage->resultGoalIcon = goalIcon;
    stage->resultGoalIconProgress = riding;
    stage->_tDifficultyStageResult = difficultyText;
    stage->_imageDificultyIconStageResult = difficulty;
  }
  if (EventPrinter* printer = scene.eventPrinter.Get()) printer->_result = result;
  menu._gameResult = panel;
  // BuildReview copies this reference, so it has to be set before that function runs.
  scene.gameResult = result;
  scene.resultPanel = panel;
  scene.resultNextButton = next;
  scene.resultBackButton = back;
  scene.doubleCoinPanel = offer;
  scene.doubleCoinWatchButton = watch;
  scene.doubleCoinCloseButton = noThanks;
}

// Expects scene.supportManager and scene.gameResult to be filled already, since both are copied
// into the button callbacks here and later changes to the scene's fields would not reach them.
void BuildReview(engine::Scene& s, engine::GameObject* menus, StallScene& scene, UIMenu& menu) {
  constexpr Vector2 kCard{6.6f, 4.6f};
  PopupParts parts = PopupCard(s, "Review", menus, kCard, "Review_Title");
  Picture(s, "Stars", parts.card, "review/stars", Vector3{0.0f, 1.35f, 0.0f}, Vector2{2.2f, 0.7f});
  TermLabel(s, "Note", parts.card, Vector3{0.0f, 0.45f, 0.0f}, Vector2{6.0f, 1.0f}, 26.0f, C::kInk,
            "Review_Note");
  // The support component's handlers: each changes the screen itself.
  const engine::Ref<SupportManager> support = scene.supportManager;
  // Makes a callback from a sound and a SupportManager method. The inner lambda captures by value
  // because it outlives this call, and it resolves the reference at each press. The sound plays
  // first, so a press is heard even when the component is gone and just a warning is logged.
  auto press = [support](const char* sound, void (SupportManager::*handler)()) {
    return [support, sound, handler] {
      AudioManager::Play(sound);
      if (SupportManager* manager = support.Get()) {
        (manager->*handler)();
      } else {
        engine::Log::Warning("Review: no support component for its buttons");
      }
    };
  };
  engine::GameObject* rate = CaptionButton(
      s, "RateButton", parts.card, "menu/button_gold", Vector3{1.5f, -0.55f, 0.0f},
      Vector2{2.6f, 0.8f}, "Review_Rate", 26.0f, press("sfxButtonOK", &SupportManager::OnRateUs));
  // Later goes to the result component and not to the support component. If the reference is
  // empty, the press plays its sound and does nothing more.
  const engine::Ref<UIGameResult> result = scene.gameResult;
  engine::GameObject* later =
      CaptionButton(s, "LaterButton", parts.card, "menu/button_off", Vector3{-1.5f, -0.55f, 0.0f},
                    Vector2{2.6f, 0.8f}, "Review_Later", 26.0f, [result] {
                      AudioManager::Play("sfxButtonBack");
                      if (UIGameResult* r = result.Get()) r->BackToResultScreen();
                    });
  engine::GameObject* feedback =
      CaptionButton(s, "FeedbackButton", parts.card, "menu/button_blue",
                    Vector3{-1.5f, -1.6f, 0.0f}, Vector2{2.6f, 0.66f}, "Review_Feedback", 22.0f,
                    press("sfxButtonOK", &SupportManager::SendEmail));
  engine::GameObject* mail =
      CaptionButton(s, "MailButton", parts.card, "menu/button_blue", Vector3{1.5f, -1.6f, 0.0f},
                    Vector2{2.6f, 0.66f}, "Review_Mail", 22.0f,
                    press("sfxButtonOK", &SupportManager::KirimEmail));
  menu._review = parts.panel;
  scene.reviewPanel = parts.panel;
  scene.reviewRateButton = rate;
  scene.reviewLaterButton = later;
  scene.reviewFeedbackButton = feedback;
  scene.reviewMailButton = mail;
}

}  // namespace app
