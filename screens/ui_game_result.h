#pragma once

#include <string>

#include "core/game_enums.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/transform.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

// The result over the frozen stage: whether it was won, the reached value counted up on a
// bar, and the way on (the next stage's confirm, the review prompt or the promotion after a
// win; the shop after a loss). It records the outcome in two steps: the difficulty step when
// it opens, and after a win, at the end of the count-up (or when left before it), the
// stage's records, the stage number, the stage's coin reward, the win count and a life.
// After a win it offers to double the coins for a rewarded ad.
class UIGameResult : public engine::Component {
 public:
  // Scene references.
  engine::Ref<engine::Animator> _anim;
  engine::Ref<engine::Text> _tStage;
  engine::Ref<engine::Text> _tLanjut;
  engine::Ref<engine::Text> _tgoalPoints;
  engine::Ref<engine::Text> _tcurPoint;
  engine::Ref<engine::Text> _tCoinBefore;
  engine::Ref<engine::Text> _tCoinAfter;
  engine::Ref<engine::GameObject> _confeti;
  engine::Ref<engine::GameObject> _doubleCoinReward;
  engine::Ref<engine::GameObject> _bonusReward;
  engine::Ref<engine::GameObject> _buttonBackResult;
  engine::Ref<engine::GameObject> _buttonNextResult;
  engine::Ref<engine::Image> fillGoalProgress;
  engine::Ref<engine::Transform> minPos;
  engine::Ref<engine::Transform> maxPos;
  engine::Ref<engine::Transform> curGoalPos;
  engine::Ref<engine::Transform> CursorArrow;
  engine::Ref<engine::Image> ImageButtonNext;
  std::string spriteNext;
  std::string spriteRetry;

  // State.
  float _curPoint = 0.0f;
  float _pointGoal = 0.0f;
  float _coinCollected = 0.0f;
  int _goldReward = 0;  // the stage's coin reward, as its confirm showed it
  float _t = 10.0f;     // the count-up's progress: 10 idle, 0 to 1 counting, 1 or more done
  float _count = 0.0f;
  int _showDoubleCoin = 0;
  GAME_STATS _stats = GAME_STATS::LOSE;

  void UpdateResult();
  bool IsPlayerWin() const;
  // The show animation's end: the count-up starts.
  void ShowAnimationFinish();
  void ButtonNext();
  void BackButton();
  bool CheckAds();
  void ShowRewardedAds();
  void BackFromDoubleADS();
  // May be called on any thread: the coins are paid on the main thread.
  void HandleShowRewardedVideoAdsResult(bool result);
  void GetRewards();
  void BackToResultScreen();
  void ShowVideoAds();
  void ShowPromo();

  // The stars a stage's coins earn against its three targets: at least one.
  static int StarsFor(float coins, int star1, int star2, int star3);

  // What this result has recorded, for the screens' lines and the looks.
  int stagePlayed() const { return _stagePlayed; }
  int starsEarned() const { return _starsEarned; }
  bool outcomeRecorded() const { return _outcomeRecorded; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnAnimationEvent(std::string_view handlerName) override;

 private:
  void OnRewardedAdsFinish(REWARDEDADS_TYPE type);
  // The win's records, stage number, reward, win count and life; once per result.
  void RecordWin();
  void FinishCountUp();
  engine::Routine yieldGetRewards();
  void PayDoubleCoins();

  int stageCompleteCount = 0;  // Next presses past the double-coin offer, over all results
  int _stagePlayed = 0;        // the 1-based stage number of the result
  int _starsEarned = 0;
  bool _opened = false;           // this showing was filled for a result
  bool _winPending = false;       // a win whose count-up step has not run yet
  bool _outcomeRecorded = false;  // both steps of this result have run
  bool _doubleCoinDue = false;    // a watched ad whose coins are not paid yet
};

// One star of the result: its animation event plays the star's sound.
class StarAnimation : public engine::Component {
 public:
  int _starId = 0;

  void PlaySound();

 protected:
  void OnAnimationEvent(std::string_view handlerName) override;
};
