#include "app/build_stage.h"

#include <memory>
#include <string>

#include "app/build_hud.h"
#include "app/scene_assembly.h"
#include "app/scene_parts.h"
#include "core/game_enums.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "stage/particle_icon.h"
#include "stage/stage_manager.h"

namespace app {

namespace {

using engine::Vector2;
using engine::Vector3;

// Where the stage's own things stand, in world units.
struct StageLayout {
  static constexpr float kBannerY = 0.9f;  // success and failure banners, above the counter
  static constexpr Vector2 kBannerSize{6.4f, 1.7f};
  static constexpr float kIconTravelSeconds = 1.0f;
};

// A display's animator: idle until its trigger plays the reveal.
engine::Animator* DisplayAnimator(engine::GameObject* display, const char* trigger) {
  auto* anim = display->AddComponent<engine::Animator>();
  anim->AddState("Idle", 0.0f, true);
  anim->AddState("Reveal", 0.5f, false);
  anim->AddState("Shown", 0.0f, true);
  anim->AddTransition("", "Reveal", trigger);
  anim->AddExitTransition("Reveal", "Shown");
  return anim;
}

// The stage's banners sit above every area of the view built after the stage (the
// customers, the kitchen), so they move to the end of the view's draw order once built.
class DrawAboveAreas : public engine::Component {
 protected:
  void Awake() override { transform().SetAsLastSibling(); }
};

ParticleIcon* BuildFailureIcon(engine::Scene& scene, const char* sprite) {
  return FlyingIcon(scene, "FailureIcon", PARTICLE_ICON_TYPE::PENALTY, sprite, Vector2{0.5f, 0.5f},
                    StageLayout::kIconTravelSeconds, &ParticleIcon::AnimationFinish);
}

// What the intro card sends to the header: the stage's penalty and its time limit.
ParticleIcon* BuildIntroIcon(engine::Scene& scene, PARTICLE_ICON_TYPE type, const char* sprite) {
  return FlyingIcon(scene, "IntroIcon", type, sprite, Vector2{0.45f, 0.45f},
                    StageLayout::kIconTravelSeconds, &ParticleIcon::AnimationFinish);
}

}  // namespace

void BuildStage(engine::Engine& engine, StallScene& scene) {
  engine::Scene& s = engine.scene();
  auto templates = std::make_shared<StageTemplates>();
  templates->failureTrashBin.SetBuilder(
      [](engine::Scene& sc) { return BuildFailureIcon(sc, "stage/penalty_bin"); });
  templates->failureAngryCustomer.SetBuilder(
      [](engine::Scene& sc) { return BuildFailureIcon(sc, "stage/penalty_angry"); });
  templates->failureTimesUp.SetBuilder(
      [](engine::Scene& sc) { return BuildFailureIcon(sc, "stage/penalty_time"); });
  templates->introPenaltyBin.SetBuilder([](engine::Scene& sc) {
    return BuildIntroIcon(sc, PARTICLE_ICON_TYPE::PENALTY, "stage/penalty_bin");
  });
  templates->introPenaltyAngry.SetBuilder([](engine::Scene& sc) {
    return BuildIntroIcon(sc, PARTICLE_ICON_TYPE::PENALTY, "stage/penalty_angry");
  });
  templates->introTime.SetBuilder([](engine::Scene& sc) {
    return BuildIntroIcon(sc, PARTICLE_ICON_TYPE::TIME, "hud/time_target");
  });

  // The manager stays outside the stage view: it starts a stage while the view is hidden.
  auto* stage = Node(s, "StageManager", nullptr)->AddComponent<StageManager>();
  engine::GameObject* view = scene.inGame.Get();

  stage->_goalIcon = {"stage/goal_coin", "stage/goal_serve"};
  stage->_penaltyIcon = {"stage/penalty_bin", "stage/penalty_angry", "stage/penalty_time"};
  stage->_imageDifficulties = {"stage/difficulty_easy", "stage/difficulty_medium",
                               "stage/difficulty_hard", "stage/difficulty_intense",
                               "stage/difficulty_full"};

  // The banners sit above every area of the view built after the stage (customers, kitchen).
  engine::GameObject* displays = Node(s, "StageDisplays", view);
  displays->AddComponent<DrawAboveAreas>();

  // Success display: a banner with a cheer and the goal icon.
  engine::GameObject* success =
      Node(s, "SuccessDisplay", displays, Vector3{0.0f, StageLayout::kBannerY, 0.0f});
  Picture(s, "Banner", success, "stage/success_banner", Vector3{}, StageLayout::kBannerSize);
  stage->_successGoalIcon1 = Picture(s, "GoalIcon", success, "stage/goal_coin",
                                     Vector3{-2.4f, 0.0f, 0.0f}, Vector2{0.9f, 0.9f});
  stage->_tSuccessText =
      Label(s, "Cheer", success, Vector3{0.4f, 0.0f, 0.0f}, Vector2{4.6f, 1.0f}, 64.0f);
  stage->successTextRandom = {"Hebat!", "Mantap!", "Luar Biasa!", "Sempurna!"};
  stage->_successMissionAnim = DisplayAnimator(success, "triggerSuccess");
  success->SetActive(false);

  // Failure display: a banner with the cause's icon and reason; the cause's icon also
  // flies from there to the penalty target.
  engine::GameObject* failure =
      Node(s, "FailureDisplay", displays, Vector3{0.0f, StageLayout::kBannerY, 0.0f});
  Picture(s, "Banner", failure, "stage/failure_banner", Vector3{}, StageLayout::kBannerSize);
  stage->_failureImage = Picture(s, "CauseIcon", failure, "stage/penalty_time",
                                 Vector3{-2.4f, 0.0f, 0.0f}, Vector2{0.9f, 0.9f});
  stage->_tFailReason =
      Label(s, "Reason", failure, Vector3{0.4f, 0.0f, 0.0f}, Vector2{4.6f, 1.0f}, 56.0f);
  stage->_penaltyParticleFailureSpawnPosition =
      &Node(s, "IconFrom", failure, Vector3{-2.4f, 0.0f, 0.0f})->transform();
  stage->_penaltyParticleFailureTrashBin = &templates->failureTrashBin;
  stage->_penaltyParticleFailureAngryCustomer = &templates->failureAngryCustomer;
  stage->_penaltyParticleFailureTimesUp = &templates->failureTimesUp;
  stage->_failureMissionAnim = DisplayAnimator(failure, "triggerFail");
  failure->SetActive(false);

  scene.stageManager = stage;
  scene.stageTemplates = std::move(templates);
  scene.successDisplay = success;
  scene.failureDisplay = failure;
  BuildHud(engine, scene);
}

}  // namespace app
