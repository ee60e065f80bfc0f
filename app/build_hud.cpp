/*
 * Builds the in-stage HUD as a tree of objects and hands its pieces to the code that drives them
 * in play. BuildHud creates the UIInGame component first, then passes it through the builders of
 * the header, the intro card and the pause panel, which fill its fields. Pieces the stage needs
 * also go to the stage manager, if there is one, and to the StallScene record. Taps reach UIInGame
 * through pointers captured here. The stage manager, stage templates, stall sets and stage view
 * are read from the scene during the build, so they must be set before it to be wired.
 */
#include "app/build_hud.h"

#include <string>

#include "app/build_stage.h"
#include "app/hud_looks.h"
#include "app/menu_parts.h"
#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "core/game_enums.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/tween_animation.h"
#include "engine/ui.h"
#include "screens/ui_in_game.h"
#include "stage/particle_icon.h"
#include "stage/stage_manager.h"
#include "stage/stage_transition_animation_listener.h"

namespace app {

namespace {

using engine::TextAlignment;
using engine::Vector2;
using engine::Vector3;
using C = MenuColors;
using L = HudLayout;

constexpr float kIntroSeconds = 2.0f;  // the card's whole show, within the start's 2 s

// An icon that a flying icon lands on: it bounces on each landing.
engine::Image* Target(engine::Scene& s, engine::GameObject* parent, const char* name,
                      const char* sprite, Vector3 at, float size) {
  engine::Image* image = Picture(s, name, parent, sprite, at, Vector2{size, size});
  auto* bounce = image->gameObject().AddComponent<engine::TweenAnimation>();
  bounce->kind = engine::TweenAnimation::Kind::PunchScale;
  bounce->punch = Vector3{0.3f, 0.3f, 0.0f};
  bounce->duration = 0.35f;
  return image;
}

engine::Text* HudText(engine::Scene& s, const char* name, engine::GameObject* parent, Vector3 at,
                      Vector2 size, float fontSize, TextAlignment alignment) {
  engine::Text* text = Label(s, name, parent, at, size, fontSize, C::kCream, alignment);
  text->text.reserve(24);  // rewritten in play without reaching the heap
  return text;
}

// The header: the goal (value, goal, bar) on the left, time, extra time, penalty, the
// event target and pause on the right, on a frame per episode.
engine::GameObject* BuildHeader(engine::Scene& s, engine::GameObject* hud, StallScene& scene,
                                UIInGame& ui, StageManager* stage) {
  engine::GameObject* header = Node(s, "Header", hud, Vector3{0.0f, L::kHeaderY, 0.0f});
  // The order is the index order of _IngameFrameSets: 0 and 1 for the two episodes, 2 for the
  // event. A new frame belongs at the end, or the existing indices shift.
  constexpr const char* kFrames[] = {"hud/frame_episode_1", "hud/frame_episode_2",
                                     "hud/frame_event"};
  for (const char* sprite : kFrames) {
    engine::GameObject* frame = Node(s, "Frame", header);
    // Each frame is one picture drawn twice. With centres at -3.93 and 3.93 and a width of 4.75,
    // the right panel spans 1.555 to 6.305, which stays inside the screen's half width of 6.4 and
    // leaves the middle 3.11 units open.
    for (float side : {-1.0f, 1.0f}) {
      Picture(s, "Panel", frame, sprite, Vector3{side * L::kPanelX, 0.0f, 0.0f},
              Vector2{L::kPanelW, L::kHeaderH});
    }
    // The list is empty only on the first pass, so the first frame starts shown and the other two
    // hidden. The test has to come before the frame is added to the list; after it, none would be
    // shown.
    frame->SetActive(ui._IngameFrameSets.empty());
    ui._IngameFrameSets.emplace_back(frame);
  }

  // Left: the goal's icon (where the goal icons and the coins land), the value against the
  // goal, and the bar with its cursor.
  engine::Image* goalIcon =
      Target(s, header, "GoalIcon", "stage/goal_coin", Vector3{-5.9f, 0.0f, 0.0f}, 0.58f);
  ui.dgGoalIcon = goalIcon->gameObject().GetComponent<engine::TweenAnimation>();
  ui._tGold = HudText(s, "Value", header, Vector3{-4.5f, 0.17f, 0.0f}, Vector2{1.9f, 0.36f}, 26.0f,
                      TextAlignment::Right);
  Label(s, "Slash", header, Vector3{-3.45f, 0.17f, 0.0f}, Vector2{0.2f, 0.36f}, 26.0f, C::kCream,
        TextAlignment::Center, "/");
  ui._tGoal = HudText(s, "Goal", header, Vector3{-2.4f, 0.17f, 0.0f}, Vector2{1.9f, 0.36f}, 26.0f,
                      TextAlignment::Left);
  constexpr float kBarLeft = -5.45f;
  constexpr float kBarRight = -1.75f;
  constexpr float kBarY = -0.2f;
  // Back and fill share a centre and size worked out from the two ends: (-5.45 - 1.75) / 2 = -3.6
  // for the centre and 3.7 for the width. Changing an end constant moves the pictures, the end
  // markers and the cursor's start together.
  const Vector3 barAt{(kBarLeft + kBarRight) * 0.5f, kBarY, 0.0f};
  const Vector2 barSize{kBarRight - kBarLeft, 0.16f};
  Picture(s, "BarBack", header, "hud/bar_back", barAt, barSize);
  engine::Image* bar = Picture(s, "Bar", header, "hud/bar_fill", barAt, barSize);
  bar->fillMethod = engine::FillMethod::Horizontal;
  bar->fillAmount = 0.0f;
  ui._goalProgress = bar;
  ui.minPos = &Node(s, "BarStart", header, Vector3{kBarLeft, kBarY, 0.0f})->transform();
  ui.maxPos = &Node(s, "BarEnd", header, Vector3{kBarRight, kBarY, 0.0f})->transform();
  ui.CursorArrow = &Picture(s, "Cursor", header, "hud/bar_cursor", Vector3{kBarLeft, kBarY, 0.0f},
                            Vector2{0.26f, 0.26f})
                        ->transform();

  // Right: the clock (where the time icons land), extra time in the timed stages, the
  // penalty (where the penalty icons land), the monthly event's target, pause.
  engine::Image* timeIcon =
      Target(s, header, "TimeIcon", "hud/time_target", Vector3{1.95f, 0.0f, 0.0f}, 0.5f);
  ui._tTime = HudText(s, "Time", header, Vector3{2.9f, 0.0f, 0.0f}, Vector2{1.4f, 0.5f}, 34.0f,
                      TextAlignment::Center);
  engine::GameObject* addTime =
      Tappable(s, "AddTimeButton", header, "hud/add_time", Vector3{4.05f, 0.0f, 0.0f},
               Vector2{0.95f, 0.52f}, [] { RequestPopup(POPUP_DIALOG::ADDTIME, "sfxButtonOK"); });
  Label(s, "Caption", addTime, Vector3{}, Vector2{0.9f, 0.42f}, 20.0f, C::kLight,
        TextAlignment::Center, "+30 s");
  addTime->SetActive(false);
  // The watcher sits on the header and not on the button, because the button starts inactive and
  // something that stays active has to switch it on.
  header->AddComponent<TimedStageOnly>()->_target = addTime;
  engine::Image* penaltyIcon =
      Target(s, header, "PenaltyIcon", "stage/penalty_bin", Vector3{4.85f, 0.0f, 0.0f}, 0.5f);
  penaltyIcon->gameObject().SetActive(false);
  engine::Image* eventIcon =
      Target(s, header, "EventIcon", "hud/event_target", Vector3{5.4f, 0.0f, 0.0f}, 0.42f);
  // The handler runs long after this function returns, so it keeps its own copy of the pointer.
  // The component lives on an ancestor of the button, which ties their lifetimes together.
  UIInGame* hudUi = &ui;
  engine::GameObject* pause =
      Tappable(s, "PauseButton", header, "hud/pause_button", Vector3{5.95f, 0.0f, 0.0f},
               Vector2{0.62f, 0.62f}, [hudUi] { hudUi->ButtonPause(); });
  Picture(s, "Icon", pause, "hud/pause_icon", Vector3{}, Vector2{0.4f, 0.4f});

  // Only these links depend on a stage manager; the header is complete without one. The goal icon
  // is both coin collector and goal target, so coins and goal icons land on the same spot.
  if (stage != nullptr) {
    stage->IngameGoalIcon = goalIcon;
    stage->IngamepenaltyIcon = penaltyIcon;
    stage->_coinCollector = &goalIcon->transform();
    stage->_goalIconAttractorTarget = &goalIcon->transform();
    stage->_timeIconAttractorTarget = &timeIcon->transform();
    stage->_penaltyIconAttractorTarget = &penaltyIcon->transform();
    stage->_eventIconAttractorTarget = &eventIcon->transform();
  }
  scene.coinCollector = &goalIcon->transform();
  scene.addTimeButton = addTime;
  scene.pauseButton = pause;
  return header;
}

// The intro card: level, difficulty, goal, time limit and penalty. Its events send the goal,
// time and penalty icons off to the header.
void BuildIntroCard(engine::Scene& s, engine::GameObject* hud, StallScene& scene, UIInGame& ui,
                    StageManager* stage) {
  engine::GameObject* root = Node(s, "IntroCard", hud, Vector3{0.0f, L::kIntroY, 0.0f});
  auto* group = root->AddComponent<engine::CanvasGroup>();
  // Zero alpha only hides the card. The raycast flag is what keeps the unseen card from swallowing
  // taps meant for the stall under it.
  group->alpha = 0.0f;
  group->blocksRaycasts = false;
  auto* anim = root->AddComponent<engine::Animator>();
  anim->AddState("Hidden", 1.0f, true);
  // SetIntro starts this one-shot state, and the exit transition falls back to the looping Hidden
  // state when it ends, so the same card can play again without being rebuilt.
  anim->AddState("Intro", kIntroSeconds, false);
  anim->AddTransition("", "Intro", "SetIntro");
  anim->AddExitTransition("Intro", "Hidden");
  // The icons leave one after another, 0.25 apart: goal, time, penalty. Events are fired by name,
  // so these strings must stay in step with the listener added to this root below.
  anim->AddEvent("Intro", 0.45f, "SpawnParticleGoal");
  anim->AddEvent("Intro", 0.7f, "SpawnTimeRestrictionParticleIcon");
  anim->AddEvent("Intro", 0.95f, "SpawnPenaltyParticleIcon");
  ui._animTransition = anim;

  engine::GameObject* card = Node(s, "Card", root);
  Picture(s, "Edge", card, "menu/card_edge", Vector3{}, Vector2{6.1f, 3.2f});
  Picture(s, "Face", card, "menu/card", Vector3{}, Vector2{6.0f, 3.1f});
  Picture(s, "Header", card, "menu/card_header", Vector3{0.0f, 1.55f, 0.0f}, Vector2{3.4f, 0.72f});
  ui._tStageTransition_GameMode =
      Label(s, "Level", card, Vector3{0.0f, 1.55f, 0.0f}, Vector2{3.2f, 0.6f}, 34.0f, C::kLight);
  ui._tStageTransition = TermLabel(s, "Note", card, Vector3{0.0f, 0.95f, 0.0f}, Vector2{5.6f, 0.4f},
                                   22.0f, C::kSoftInk, "Hud_Intro_Note");
  engine::Image* difficulty = Picture(s, "DifficultyIcon", card, "stage/difficulty_easy",
                                      Vector3{-0.95f, 0.45f, 0.0f}, Vector2{0.5f, 0.5f});
  engine::Text* difficultyText = Label(s, "Difficulty", card, Vector3{0.35f, 0.45f, 0.0f},
                                       Vector2{2.2f, 0.5f}, 30.0f, C::kInk, TextAlignment::Left);

  // Three columns: goal, time, penalty, each an icon over its value.
  struct Column {
    const char* term;
    float x;
  };
  // Only the captions come from this table. The icons and values below repeat the x values -1.95,
  // 0 and 1.95 by hand, so moving a column means changing both places.
  constexpr Column kColumns[] = {{"Hud_Goal", -1.95f}, {"Hud_Time", 0.0f}, {"Hud_Penalty", 1.95f}};
  for (const Column& c : kColumns) {
    TermLabel(s, "Caption", card, Vector3{c.x, -0.2f, 0.0f}, Vector2{1.8f, 0.34f}, 20.0f,
              C::kSoftInk, c.term);
  }
  engine::Image* goalIcon = Picture(s, "GoalIcon", card, "stage/goal_coin",
                                    Vector3{-1.95f, -0.68f, 0.0f}, Vector2{0.55f, 0.55f});
  ui._tStageTransition_Goal = Label(s, "GoalValue", card, Vector3{-1.95f, -1.2f, 0.0f},
                                    Vector2{1.9f, 0.42f}, 28.0f, C::kInk);
  engine::Image* timeIcon = Picture(s, "TimeIcon", card, "hud/time_target",
                                    Vector3{0.0f, -0.68f, 0.0f}, Vector2{0.55f, 0.55f});
  ui._tStageTransition_TimeLimit =
      Label(s, "TimeValue", card, Vector3{0.0f, -1.2f, 0.0f}, Vector2{1.9f, 0.42f}, 28.0f, C::kInk);
  engine::Image* penaltyIcon = Picture(s, "PenaltyIcon", card, "stage/penalty_bin",
                                       Vector3{1.95f, -0.68f, 0.0f}, Vector2{0.55f, 0.55f});
  // The rule hangs under the penalty icon, so it hides and shows with it. Its y is relative to the
  // icon: -0.68 - 0.52 = -1.2, level with the goal and time values.
  TermLabel(s, "PenaltyRule", &penaltyIcon->gameObject(), Vector3{0.0f, -0.52f, 0.0f},
            Vector2{1.9f, 0.42f}, 22.0f, C::kInk, "Hud_Penalty_Loses");
  penaltyIcon->gameObject().SetActive(false);
  engine::GameObject* noPenalty =
      &TermLabel(s, "NoPenalty", card, Vector3{1.95f, -0.9f, 0.0f}, Vector2{1.9f, 0.42f}, 22.0f,
                 C::kInk, "Hud_Penalty_None")
           ->gameObject();
  // The watcher is on the root, which stays active whichever of the two is shown. It reads the
  // penalty icon's state, so code that switches the icon need not know about the text.
  auto* either = root->AddComponent<ShownWhenOtherHidden>();
  either->_other = &penaltyIcon->gameObject();
  either->_target = noPenalty;

  // The goal's sparkle, one per goal kind.
  std::array<engine::Ref<engine::GameObject>, 2> bursts;
  // The index is the goal kind: 0 gets the coin burst, 1 the serve burst. Both lie exactly over
  // the goal icon and share one name, so the array position is what tells them apart.
  for (std::size_t k = 0; k < bursts.size(); ++k) {
    engine::GameObject* burst = Node(s, "GoalBurst", card, Vector3{-1.95f, -0.68f, 0.0f});
    burst->SetRectSize(Vector2{1.1f, 1.1f});
    auto* particles = burst->AddComponent<engine::ParticleSystem>();
    particles->sprite = k == 0 ? "hud/burst_coin" : "hud/burst_serve";
    particles->duration = 0.6f;
    burst->AddComponent<BurstOnShow>()->_particles = particles;
    burst->SetActive(false);
    bursts[k] = burst;
  }

  auto* listener = root->AddComponent<StageTransitionAnimationListener>();
  // These are addresses inside the scene's template set, not copies, so the set must outlive the
  // listener. Without templates the three prefabs stay unset and the rest of the card is still
  // built.
  if (const StageTemplates* t = scene.stageTemplates.get()) {
    listener->particlePenaltyRecycleBin = &t->introPenaltyBin;
    listener->particlePenaltyAngryCustomer = &t->introPenaltyAngry;
    listener->particlePenaltyTimeRestrict = &t->introTime;
  }
  listener->particlePenaltySpawnPosition = &penaltyIcon->transform();
  listener->particleTimeRestrictionSpawnPosition = &timeIcon->transform();
  listener->particleGoals = bursts;

  auto* look = root->AddComponent<IntroCardLook>();
  look->_anim = anim;
  look->_group = group;
  look->_card = card;
  // The same constant sets the length of the Intro state, so look and animator stay in step when
  // it is changed.
  look->_seconds = kIntroSeconds;

  if (stage != nullptr) {
    stage->stageTransitionGoalIcon = goalIcon;
    stage->StageTransitionpenaltyIcon = penaltyIcon;
    stage->_tDifficultyStageTransition = difficultyText;
    stage->_imageDificultyIconStageTransition = difficulty;
  }
  scene.introCard = root;
}

// The pause panel: a dim over the whole stage that takes every tap, and the card with
// resume, the stage path, leaving the stage and the credits.
void BuildPausePanel(engine::Scene& s, StallScene& scene, UIInGame& ui) {
  constexpr Vector2 kCard{5.6f, 4.6f};
  // The panel gets no parent and so stands beside the HUD, not under it. Its buttons hold a raw
  // pointer to UIInGame, which has to live as long as they do.
  PopupParts parts = PopupCard(s, "PausePanel", nullptr, kCard, "Hud_Paused");
  UIInGame* hud = &ui;
  struct Choice {
    const char* name;
    const char* sprite;
    const char* term;
    float y;
    void (UIInGame::*press)();
  };
  // A step of 0.9 between buttons 0.72 high leaves gaps of 0.18. The credits button ends at -1.7 -
  // 0.25 = -1.95, above the card's lower edge at -2.3. Row order matters: the results are handed
  // to the scene by index, and the array for them has room for exactly three.
  constexpr Choice kChoices[] = {
      {"ResumeButton", "menu/button_green", "Hud_Resume", 1.0f, &UIInGame::ButtonResume},
      {"HomeButton", "menu/button_blue", "Hud_Home", 0.1f, &UIInGame::ButtonHome},
      {"LeaveButton", "menu/button_red", "Hud_Leave", -0.8f, &UIInGame::ButtonShowExitInGame}};
  engine::GameObject* made[3] = {};
  int i = 0;
  for (const Choice& c : kChoices) {
    // Copied out of the table row, since the handler is called after both the row and the table
    // are gone.
    const auto press = c.press;
    made[i++] =
        CaptionButton(s, c.name, parts.card, c.sprite, Vector3{0.0f, c.y, 0.0f},
                      Vector2{3.6f, 0.72f}, c.term, 26.0f, [hud, press] { (hud->*press)(); });
  }
  engine::GameObject* credits = CaptionButton(
      s, "CreditsButton", parts.card, "menu/button_off", Vector3{0.0f, -1.7f, 0.0f},
      Vector2{2.2f, 0.5f}, "Menu_Credits_Title", 20.0f, [hud] { hud->ButtonShowCredits(); });
  // Left on: its texts wake with the scene (and follow the language from then on); the
  // router hides the panel when it wakes.
  ui._gamePause = parts.panel;
  scene.gamePause = parts.panel;
  scene.pauseDim = parts.dim;
  scene.pauseResumeButton = made[0];
  scene.homeButton = made[1];
  scene.leaveButton = made[2];
  scene.creditsButton = credits;
}

}  // namespace

// The three builders write into the same component, and the HUD is published to the scene last.
// BuildKitchen looks for it there to register its stations, so this has to run before
// BuildKitchen.
void BuildHud(engine::Engine& engine, StallScene& scene) {
  engine::Scene& s = engine.scene();
  StageManager* stage = scene.stageManager.Get();
  engine::GameObject* hudGo = Node(s, "InGameHud", nullptr);
  auto* hud = hudGo->AddComponent<UIInGame>();
  for (const engine::Ref<engine::GameObject>& set : scene.stallSets)
    hud->_IngameSets.push_back(set);

  // The header stands where the stage view's marker says.
  engine::GameObject* view = scene.inGame.Get();
  hud->_headerFramePosition =
      &Node(s, "HeaderPlace", view, Vector3{0.0f, L::kHeaderY, 0.0f})->transform();
  hud->_headerFrameUI = BuildHeader(s, hudGo, scene, *hud, stage);
  BuildIntroCard(s, hudGo, scene, *hud, stage);
  BuildPausePanel(s, scene, *hud);

  scene.inGameHud = hud;
  scene.inGameUI = hudGo;
}

}  // namespace app
