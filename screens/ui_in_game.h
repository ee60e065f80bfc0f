#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/single_instance.h"
#include "engine/transform.h"

namespace engine {
class Animator;
class Image;
class Text;
class TweenAnimation;
}  // namespace engine

// The in-stage HUD: the intro card at each stage start, the header (value, goal, bar,
// timer), the topping and drink icons of the stage, the pause panel's buttons and the
// stall's look per episode. Pause and resume set the screen state directly (no
// screen-change event), so no other panel reacts to them.
class UIInGame : public engine::Component {
 public:
  static constexpr int kIconCount = 7;

  static inline engine::SingleInstance<UIInGame> Instance;

  // The intro card.
  engine::Ref<engine::Animator> _animTransition;  // its object is the card
  engine::Ref<engine::Text> _tStageTransition_GameMode;
  engine::Ref<engine::Text> _tStageTransition_Goal;
  engine::Ref<engine::Text> _tStageTransition_TimeLimit;
  engine::Ref<engine::Text> _tStageTransition;  // a card text the HUD leaves as the scene set it

  // The header.
  engine::Ref<engine::Text> _tGold;
  engine::Ref<engine::Text> _tGoal;
  engine::Ref<engine::Text> _tTime;
  engine::Ref<engine::Image> _goalProgress;
  engine::Ref<engine::Transform> minPos;
  engine::Ref<engine::Transform> maxPos;
  engine::Ref<engine::Transform> CursorArrow;
  engine::Ref<engine::TweenAnimation> dgGoalIcon;
  engine::Ref<engine::GameObject> _headerFrameUI;
  engine::Ref<engine::Transform> _headerFramePosition;  // the marker the header moves to

  // Index = topping index or drink index.
  std::array<engine::Ref<engine::GameObject>, kIconCount> _topping;
  std::array<engine::Ref<engine::GameObject>, kIconCount> _drinks;

  // The stall's look and the HUD's frame per episode (index = episode).
  std::vector<engine::Ref<engine::GameObject>> _IngameSets;
  std::vector<engine::Ref<engine::GameObject>> _IngameFrameSets;

  // The pause panel (shown over the stage while paused).
  engine::Ref<engine::GameObject> _gamePause;

  // The pause button and the back key in play. Acts only while a stage is in play.
  void ButtonPause();
  void ButtonResume();
  // Ends the stage (its coins banked, no result) and opens the stage selection.
  void ButtonHome();
  void ButtonShowExitInGame();
  void ButtonCancelExitInGame();
  void ButtonExit();
  void ButtonShowCredits();
  void ButtonHideCredits();
  // Shows the stall set and frame of episode `gamesetId` only.
  void SetupInGameSet(int gamesetId);

  // The timer's text: whole seconds (halves away from zero) of the value held to
  // 0..100000, as minutes ":" seconds, each at least two digits; "-" without a limit.
  static std::size_t FormatTimer(float seconds, bool timed, char* out, std::size_t size);
  // The time limit in its shortest general form ("120", "90.5").
  static std::size_t FormatTimeLimit(float seconds, char* out, std::size_t size);
  // The share of the goal reached, 0..1; a goal of 0 (or less) counts as reached.
  static float GoalShare(double value, double maxValue);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameStart();
  void OnUpdateUITime(float value);
  [[gnu::noinline]] void ShowTime(float value, bool timed);
  void OnUpdateUIGoal(double value, double maxValue);
  void OnUpdateUICoin(double value);
  void OnActivateStarGoal(int starId);

  long long _shownSeconds = -2;  // -1: "-" is shown
};
