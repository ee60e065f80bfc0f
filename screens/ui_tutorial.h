#pragma once

#include <string>

#include "core/game_enums.h"
#include "engine/animator.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/transform.h"

class TutorialHand;

enum class TUTORIAL_GESTURE { TAP = 0, DRAG_DROP = 1, SWIPE = 2 };

// A hand over the stage view that shows the serving steps: it carries a picture from a
// station to the bowl (1 s still, 2 s on the way, 1 s at the end, over again), from the
// bowl to the customer, and taps the customer's coin, while only the current step's
// station takes touches. Nothing in play starts it; every stage start puts the stations'
// touches back and hides the hand.
class UITutorial : public engine::Component {
 public:
  engine::Ref<TutorialHand> _tutorialHand;
  engine::Ref<engine::Transform> _mt;  // the hand's position, taken at creation
  TUTORIAL_GESTURE _gestures = TUTORIAL_GESTURE::TAP;
  engine::Ref<engine::Animator> _anim;  // triggers "SetDrag", "SetEndDrag", "SetTap"
  float _longWait = 1.0f;
  float _shortWait = 0.01f;
  float _t = 0.0f;
  int _tutorialId = 0;

  engine::Ref<engine::GameObject> _styrofoam;
  engine::Ref<engine::Image> _foodContainer;
  engine::Ref<engine::Transform> _mangkok;
  engine::Ref<engine::Image> _kuahKaldu;
  engine::Ref<engine::Image> _kecap;
  engine::Ref<engine::Image> _ayam;
  engine::Ref<engine::Image> _trashBin;
  engine::Ref<engine::Transform> _customer;
  engine::Ref<engine::Transform> _coinTap;

  std::string _sendokPulzen;
  std::string _kuahKalduImage;
  std::string _BotolKecapImage;
  std::string _AyamSuwirImage;
  std::string _foodImage;

  ACTION_TYPE _startAction = ACTION_TYPE::NULL_;
  ACTION_TYPE _stopAction = ACTION_TYPE::NULL_;
  engine::Ref<engine::Transform> _startDragPos;
  engine::Ref<engine::Transform> _endDragPos;
  engine::Ref<engine::GameObject> _tutorialBlocker;
  bool _tutorialWait = true;

  void SetTutoria_DragPulzen();
  void SetTutoria_DragKuah();
  void SetTutoria_DragKecap();
  void SetTutoria_DragAyam();
  void SetTutoria_DragToCustomer();
  void SetTutoria_CollectCoin();
  void EndTutorial();

  void StartDragGesture(engine::Transform* target, engine::Transform* endTarget);
  void StartTapGesture(engine::Transform* target);
  void OnEndDrag();

  // The first moves of a tutorial stage, and the pause between two steps.
  engine::Routine StartTutorial();
  engine::Routine NextTutorial();

  // The step shown now ("SetTutoria_DragKuah", ...); null when none.
  const char* currentStep() const { return _currentStep; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Touches {
    bool pot, broth, sauce, chicken;  // the four stations a step switches
    bool keepOthers;                  // only the one station is switched on
  };
  void Step(const char* name, Touches touches, ACTION_TYPE start, ACTION_TYPE stop,
            const std::string* picture, engine::Transform* from, engine::Transform* to);
  void StopHand();
  void SetAllTouches(bool accept);
  void ShowHand(bool shown);
  void OnGameStart();
  void OnUpdateAction(ACTION_TYPE action);
  engine::Routine DragRoutine();
  engine::Routine DropRoutine();

  engine::RoutineHandle _gesture;  // the gesture's loop, one at a time
  const char* _currentStep = nullptr;
};
