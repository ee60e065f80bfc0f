#pragma once

#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/single_instance.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

class MicroAchievementDataClass;

// The savings screen of a story episode: the goal's bar, the ladder of smaller targets on
// the way to it, and the confirmation in which coins go from the episode's wallet into the
// savings. Reaching the goal shows the episode's ending. It sits on the router's object,
// which stays active, so a deposit's animation runs on after its panel closes.
class UIAchievement : public engine::Component {
 public:
  static inline engine::SingleInstance<UIAchievement> Instance;
  static constexpr int kRungsPerEpisode = 70;  // each episode's ladder in the table

  int _achievementTargetId = 0;
  engine::Ref<engine::Image> _progressBar;
  engine::Ref<engine::Text> _progressText;
  engine::Ref<engine::Text> _tProgressPercentage;
  engine::Ref<engine::GameObject> _confirmTabung;
  engine::Ref<engine::Image> _progressBarMicro;
  engine::Ref<engine::Text> _progressTextMicro;
  engine::Ref<engine::Text> _textMicroTitle;
  engine::Ref<engine::Text> _textMicroTitle2;
  std::array<engine::Ref<engine::GameObject>, 2> _ending;
  engine::Ref<engine::Text> _tJumlahTabung;
  engine::Ref<engine::Animator> _animAchieve;
  engine::Ref<engine::Text> _tAchievementBuff;
  engine::Ref<engine::Text> _tAchievementBuff2;
  engine::Ref<engine::GameObject> _bonusGo;
  engine::Ref<engine::Text> _tRandomCoin;
  int _microtargetId = 0;
  float _randomRewards = 10000.0f;
  float _savingValue = 1000.0f;
  float _savingMultiply = 1.0f;
  engine::Ref<engine::Text> _textMultiplier;
  engine::Ref<engine::Text> _tSaving;
  engine::Ref<engine::Button> _bSaving;
  std::array<engine::Ref<engine::GameObject>, 2> _AchievementImages;
  std::array<engine::Ref<engine::GameObject>, 2> _SavingImages;
  std::array<engine::Ref<engine::GameObject>, 2> _AchievementTitle;

  void UpdateProgressBar(bool checkEnding);
  // The episode's savings progress reloaded from the store, over its goal (1 when full,
  // 0 without a goal).
  float GetMissionProgress(int episodeId);
  void OpenTabungConfirm();
  void HideConfirmation();
  void ChangeMultiplier();
  void ButtonTabung();
  void UpdateSavingButton();
  void CheckButtonSaving();
  void CheckTargetMicroAchievement();
  void ReportAchievementComplete();
  void ButtonRequestVideoAds();
  // May be called on any thread: the coins are paid on the main thread.
  void HandleShowRewardedVideoAdsResult(bool result);

  bool animating() const { return _animating; }

  // The rungs of an episode's ladder around progress p: the target (the first rung above
  // p, or the episode's last once p is past them all) and the one reached before it, as
  // table rows (-1: none). Only the episode's own rows count, and a rung that is not above
  // the one before it (or not a number) is skipped.
  struct Rungs {
    int target = -1;
    int reached = -1;
  };
  static Rungs FindRungs(const std::vector<MicroAchievementDataClass>& rows, int episode, float p);
  // A stored progress as play reads it: not a number, infinite or negative reads 0.
  static float SaneProgress(float stored);
  // The episode's goal, or 0 (with a warning once) when its row is missing or unusable.
  static float GoalOf(int episode);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine PerformUpdateMicroProgress(float before, float after, float moved);
  engine::Routine PlayCoinSounds();
  // Shows rungs of the current row for progress p; returns the base and target goals.
  void ShowRungs(float p, float& g0, float& g1);
  void ShowGoal(float p, float goal);

  bool _animating = false;
};
