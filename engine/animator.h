#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {

// State machine stand-in: named states with lengths, trigger transitions (from a state or
// from any state), exit transitions when a non-looping state ends, bools and ints, and
// events at set times within a state that call OnAnimationEvent(handlerName) on every
// component of this object. Advances at the animator phase on game time.
// A state entered this frame counts its time from the next frame; its events at time 0
// fire when it is entered. Deactivating the object resets it to the default state and
// clears its parameters.
class Animator final : public Component {
  // What a frame's advance reads, side by side just after the component's own fields, with the
  // current state's length, loop and event count copied from its entry: an animator whose
  // state holds still or loops on without events costs one cache line a frame.
  int current_ = -1;
  float stateTime_ = 0.0f;
  int triggersSet_ = 0;      // triggers waiting for a transition: none, no transition is looked at
  std::uint32_t epoch_ = 0;  // changes on every state entry or reset
  float currentLength_ = 0.0f;
  int currentEvents_ = 0;
  bool currentLoops_ = false;
  bool justEntered_ = false;
  bool registered_ = false;
  // What a frame's advance does, worked out again whenever the state, its events, the
  // triggers or the registration change.
  enum class Mode : std::uint8_t {
    Off,    // no state or not registered: nothing
    Whole,  // triggers waiting or a state just entered
    Count,  // a looping state without events: only its time counts
    Step,   // the rest
  };
  Mode mode_ = Mode::Off;
  void Remode() {
    if (current_ < 0 || !registered_) {
      mode_ = Mode::Off;
    } else if (triggersSet_ > 0 || justEntered_) {
      mode_ = Mode::Whole;
    } else if (currentLoops_ && currentLength_ > 0.0f && currentEvents_ == 0) {
      mode_ = Mode::Count;
    } else {
      mode_ = Mode::Step;
    }
  }

 public:
  float speed = 1.0f;

  // Built by the scene assembly. The first state added is the default.
  void AddState(std::string name, float lengthSeconds, bool loop);
  void AddTransition(std::string from /* "" = any state */, std::string to, std::string trigger);
  void AddExitTransition(std::string from, std::string to);
  void AddEvent(std::string state, float timeSeconds, std::string handlerName);

  // Triggers stay set until a transition consumes them (or ResetTrigger).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  // Enters the state at once (time 0); unknown state: warning, nothing changes.
  void Play(std::string_view state);
  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  // For looks that ask every frame: names found once as indices (states never change once
  // built; an int parameter gets its index when first set, -1 before).
  int StateIndex(std::string_view name) const { return FindState(name); }
  bool IsInState(int state) const { return state >= 0 && current_ == state; }
  int IntegerIndex(std::string_view name) const { return FindParamIndex(name, Param::Type::Int); }
  int GetInteger(int param) const {
    return param >= 0 ? params_[static_cast<std::size_t>(param)].i : 0;
  }
  float normalizedTime() const;  // time in state / length (keeps growing over loops)
  float stateTime() const { return stateTime_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Called by the engine at the animator phase. A state that loops on without events only
  // counts its time, inline; one that holds still or has ended does a little more; the rest
  // (triggers waiting, a state just entered) takes the whole step.
  // The advance of an animator that calls nothing (off, or only counting the time of a state
  // that loops on without events); false, with nothing done, when there is more to do.
  bool AdvanceQuiet(float dt) {
    if (mode_ == Mode::Count) {
      stateTime_ += dt * speed;
      return true;
    }
    return mode_ == Mode::Off;
  }
  void Advance(float dt) {
    if (AdvanceQuiet(dt)) return;
    if (mode_ == Mode::Whole) {
      AdvanceWhole(dt);
      return;
    }
    const float prev = stateTime_;
    stateTime_ += dt * speed;
    const float now = stateTime_;
    if (now <= prev) return;
    const float length = currentLength_;
    if (currentLoops_ && length > 0.0f) {
      if (currentEvents_ == 0) return;
    } else if (!(prev < length || (length == 0.0f && prev == 0.0f))) {
      return;
    }
    AdvanceFrom(prev, now);
  }

 private:
  void AdvanceWhole(float dt);
  // What follows a step of the state's time from prev to now: events, loops, the way out.
  void AdvanceFrom(float prev, float now);
  struct State {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    int events = 0;  // how many animation events it has: most have none
  };
  struct Transition {
    int from = -1;  // -1 any state
    int to = 0;
    std::string trigger;  // empty: exit transition
    int param = -1;       // the trigger's slot in params_ (which only grows)
  };
  struct Event {
    int state = 0;
    float time = 0.0f;
    const std::string* handler = nullptr;  // in handlers_
  };
  struct Param {
    std::string name;
    enum class Type { Trigger, Bool, Int, Float } type = Type::Trigger;
    bool b = false;
    int i = 0;
    float f = 0.0f;
  };

  int FindState(std::string_view name) const;
  int FindParamIndex(std::string_view name, Param::Type type) const;
  Param* FindParam(std::string_view name, Param::Type type);
  const Param* FindParam(std::string_view name, Param::Type type) const;
  Param& GetOrAddParam(std::string_view name, Param::Type type);
  void Enter(int state);
  void CopyCurrentState();
  void FireEvents(float from, float to, bool includeFrom);
  void ResetToDefault();

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<Event> events_;
  // Handler names stay put while events are added (a deque never moves what it holds), so a
  // firing event passes its name without copying it.
  std::deque<std::string> handlers_;
  std::vector<Param> params_;
  mutable int lastParam_ = -1;  // the parameter found last: looks ask for the same one again
};

}  // namespace engine
