/*
 * Runs a state machine on a clock, firing events and taking transitions as time passes. Apart from
 * the first state added, state changes go through Enter, which restarts the clock and raises
 * epoch_. The copied state fields and the mode are caches, to be refreshed after a change to what
 * they are worked out from. Event handlers may call back in here, so the code that fires them
 * stops once epoch_ has changed or the animator is unregistered. States must be added before the
 * transitions and events that name them.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/engine_impl.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine {
namespace {
const std::string kNone;
}

void Animator::AddState(std::string name, float lengthSeconds, bool loop) {
  states_.push_back({std::move(name), lengthSeconds < 0.0f ? 0.0f : lengthSeconds, loop});
  if (current_ < 0) {
    current_ = 0;
    justEntered_ = true;
  }
  CopyCurrentState();
  Remode();
}

void Animator::CopyCurrentState() {
  if (current_ < 0) return;
  const State& st = states_[static_cast<std::size_t>(current_)];
  currentLength_ = st.length;
  currentLoops_ = st.loop;
  currentEvents_ = st.events;
}

void Animator::AddTransition(std::string from, std::string to, std::string trigger) {
  const int f = from.empty() ? -1 : FindState(from);
  const int t = FindState(to);
  // FindState also gives -1 for an unknown name, so -1 may stand for any state only when from is
  // empty. An empty trigger is refused because it marks an exit transition.
  if ((f < 0 && !from.empty()) || t < 0 || trigger.empty()) {
    Log::Warning("Animator: transition " + from + " -> " + to + " names an unknown state");
    return;
  }
  const int param =
      static_cast<int>(&GetOrAddParam(trigger, Param::Type::Trigger) - params_.data());
  transitions_.push_back({f, t, std::move(trigger), param});
}

void Animator::AddExitTransition(std::string from, std::string to) {
  const int f = FindState(from);
  const int t = FindState(to);
  if (f < 0 || t < 0) {
    Log::Warning("Animator: exit transition " + from + " -> " + to + " names an unknown state");
    return;
  }
  transitions_.push_back({f, t, {}, -1});
}

void Animator::AddEvent(std::string state, float timeSeconds, std::string handlerName) {
  const int s = FindState(state);
  if (s < 0) {
    Log::Warning("Animator: event " + handlerName + " on unknown state " + state);
    return;
  }
  handlers_.push_back(std::move(handlerName));
  events_.push_back({s, timeSeconds < 0.0f ? 0.0f : timeSeconds, &handlers_.back()});
  // The count lets a state without events skip the search in FireEvents; the copy is refreshed in
  // case s is the current state.
  ++states_[static_cast<std::size_t>(s)].events;
  CopyCurrentState();
  Remode();
}

int Animator::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {
// Short names: compared in place, as a call to compare them costs more than the compare.
template <class P>
bool Names(const P& p, std::string_view name, int type) {
  if (static_cast<int>(p.type) != type || p.name.size() != name.size()) return false;
  const char* a = p.name.data();
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (a[i] != name[i]) return false;
  }
  return true;
}
}  // namespace

int Animator::FindParamIndex(std::string_view name, Param::Type type) const {
  // (name, type) names one parameter at most, so the last one found may be asked first.
  const int t = static_cast<int>(type);
  if (lastParam_ >= 0 && Names(params_[static_cast<std::size_t>(lastParam_)], name, t)) {
    return lastParam_;
  }
  // A handful of short names: comparing them costs less than hashing the one asked for.
  for (std::size_t i = 0; i < params_.size(); ++i) {
    if (Names(params_[i], name, t)) {
      lastParam_ = static_cast<int>(i);
      return lastParam_;
    }
  }
  return -1;
}

// The pointer is good only until a parameter is added, which may move the whole vector.
Animator::Param* Animator::FindParam(std::string_view name, Param::Type type) {
  const int i = FindParamIndex(name, type);
  return i < 0 ? nullptr : &params_[static_cast<std::size_t>(i)];
}

const Animator::Param* Animator::FindParam(std::string_view name, Param::Type type) const {
  return const_cast<Animator*>(this)->FindParam(name, type);
}

Animator::Param& Animator::GetOrAddParam(std::string_view name, Param::Type type) {
  if (Param* p = FindParam(name, type)) return *p;
  Param p;
  p.name.assign(name);
  p.type = type;
  params_.push_back(std::move(p));
  return params_.back();
}

void Animator::SetTrigger(std::string_view name) {
  Param& p = GetOrAddParam(name, Param::Type::Trigger);
  // Counted only when it goes from clear to set. Setting it twice still counts 1, matching the
  // single decrement when it is consumed or reset.
  if (!p.b) ++triggersSet_;
  p.b = true;
  Remode();
}

void Animator::ResetTrigger(std::string_view name) {
  Param* p = FindParam(name, Param::Type::Trigger);
  if (p && p->b) --triggersSet_;
  if (p) p->b = false;
  Remode();
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const Param* p = FindParam(name, Param::Type::Trigger);
  return p && p->b;
}

void Animator::SetBool(std::string_view name, bool value) {
  GetOrAddParam(name, Param::Type::Bool).b = value;
}

bool Animator::GetBool(std::string_view name) const {
  const Param* p = FindParam(name, Param::Type::Bool);
  return p && p->b;
}

void Animator::SetInteger(std::string_view name, int value) {
  GetOrAddParam(name, Param::Type::Int).i = value;
}

int Animator::GetInteger(std::string_view name) const {
  const Param* p = FindParam(name, Param::Type::Int);
  return p ? p->i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  GetOrAddParam(name, Param::Type::Float).f = value;
}

float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name, Param::Type::Float);
  return p ? p->f : 0.0f;
}

void Animator::Play(std::string_view state) {
  const int s = FindState(state);
  if (s < 0) {
    Log::Warning("Animator::Play: unknown state \"" + std::string(state) + "\"");
    return;
  }
  Enter(s);
}

// Entering the current state again restarts it and still raises epoch_, which a comparison of
// current_ would miss.
void Animator::Enter(int state) {
  current_ = state;
  CopyCurrentState();
  stateTime_ = 0.0f;
  justEntered_ = true;
  ++epoch_;
  Remode();
}

const std::string& Animator::currentStateName() const {
  return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : kNone;
}

float Animator::normalizedTime() const {
  if (current_ < 0) return 0.0f;
  const float len = states_[static_cast<std::size_t>(current_)].length;
  // 3 s into a 2 s loop gives 1.5; a state of length 0 counts as finished and gives 1.
  return len > 0.0f ? stateTime_ / len : 1.0f;
}

void Animator::Awake() {
  if (current_ < 0 && !states_.empty()) Enter(0);
}

void Animator::OnEnable() {
  if (registered_) return;
  gameObject().scene().engine().impl().animators.push_back(this);
  registered_ = true;
  Remode();
}

void Animator::OnDisable() {
  if (registered_) {
    Engine::Impl& im = gameObject().scene().engine().impl();
    for (Animator*& a : im.animators) {
      // Nulled, not erased, so the other animators keep their places in the list; the dirty flag
      // records that there are holes.
      if (a == this) a = nullptr;
    }
    im.animatorsDirty = true;
    registered_ = false;
  }
  ResetToDefault();
  Remode();
}

void Animator::ResetToDefault() {
  for (Param& p : params_) {
    p.b = false;
    p.i = 0;
    p.f = 0.0f;
  }
  triggersSet_ = 0;
  if (!states_.empty()) {
    Enter(0);
  } else {
    ++epoch_;
  }
  Remode();
}

// Fires the current state's events with times in (from, to] (or [from, to] with includeFrom).
void Animator::FireEvents(float from, float to, bool includeFrom) {
  const std::uint32_t epoch = epoch_;
  const int state = current_;
  if (currentEvents_ == 0) return;
  // Events fire in the order they were added, not by time, when several fall within one call.
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const Event& e = events_[i];
    if (e.state != state) continue;
    const bool inside =
        includeFrom ? (e.time >= from && e.time <= to) : (e.time > from && e.time <= to);
    if (!inside) continue;
    const std::string_view handler = *e.handler;
    GameObject& go = gameObject();
    for (std::size_t k = 0; k < go.componentCount(); ++k) {
      go.GetComponentAt(k)->OnAnimationEvent(handler);
      if (epoch_ != epoch || !registered_) return;  // the handler moved or stopped us
    }
  }
}

void Animator::AdvanceWhole(float dt) {
  // Triggers: the first matching transition consumes its trigger.
  for (std::size_t i = 0; triggersSet_ > 0 && i < transitions_.size(); ++i) {
    const Transition& tr = transitions_[i];
    if (tr.trigger.empty() || (tr.from != -1 && tr.from != current_)) continue;
    Param* p = &params_[static_cast<std::size_t>(tr.param)];
    if (!p->b) continue;
    p->b = false;
    --triggersSet_;
    Enter(tr.to);
    // One triggered transition a frame at most: other triggers stay set and are looked at again
    // next frame.
    break;
  }
  if (justEntered_) {
    // Cleared before the events fire, so that a handler calling Play can set it again for the next
    // frame.
    justEntered_ = false;
    Remode();
    FireEvents(0.0f, 0.0f, true);
    return;  // time in the state counts from the next frame
  }
  Remode();
  const float prev = stateTime_;
  stateTime_ += dt * speed;
  const float now = stateTime_;
  // When the time stood still or ran back, as with speed 0, no event fires and no exit is taken.
  if (now <= prev) return;
  AdvanceFrom(prev, now);
}

void Animator::AdvanceFrom(float prev, float now) {
  const float length = currentLength_;
  // A looping state of length 0 has no loops to walk and would divide by 0 below, so it is handled
  // like one that ends.
  if (currentLoops_ && length > 0.0f) {
    if (currentEvents_ == 0) return;  // nothing fires as the loops go by
    // Walk loop by loop; an event at 0 fires as each new loop begins.
    float base = std::floor(prev / length) * length;
    // With length 2, a step from 1.5 to 2.5 fires (1.5, 2], then the events at 0, then (0, 0.5].
    float from = prev - base;
    const std::uint32_t epoch = epoch_;
    while (base < now) {
      const float to = std::min(now - base, length);
      FireEvents(from, to, false);
      if (epoch_ != epoch || !registered_) return;
      if (now - base >= length) {
        base += length;
        from = 0.0f;
        // With length 2, a step ending exactly at 2 fires the events at 0 now. The next step
        // starts with from at 0, which is excluded, so they don't fire twice.
        FireEvents(0.0f, 0.0f, true);
        if (epoch_ != epoch || !registered_) return;
        if (now - base <= 0.0f) break;
      } else {
        break;
      }
    }
    return;
  }
  const float end = length;
  // With length 1, a step from 0.9 to 1.1 fires what is left up to 1 and takes the exit; later
  // steps start past the end and do nothing, so a state without an exit just holds. A state of
  // length 0 gets its one chance while prev is still 0.
  if (prev < end || (end == 0.0f && prev == 0.0f)) {
    const std::uint32_t epoch = epoch_;
    if (prev < end) FireEvents(prev, std::min(now, end), false);
    if (epoch_ != epoch || !registered_) return;
    if (now >= end) {
      for (const Transition& tr : transitions_) {
        if (tr.trigger.empty() && tr.from == current_) {
          // Time beyond the end is dropped: the next state starts at 0.
          Enter(tr.to);
          break;
        }
      }
    }
  }
}

}  // namespace engine
