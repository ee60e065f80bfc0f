#pragma once

#include <cstdint>
#include <vector>

#include "engine/action.h"
#include "engine/ease.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/stable_slots.h"
#include "engine/tween.h"

namespace engine {

// Storage and stepping of every tween of an engine: slots with generations, reused through
// a free list, so steady play makes no heap allocations.
class TweenRunner {
 public:
  static constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};

  enum class Kind : std::uint8_t {
    Position,
    LocalPosition,
    Scale,
    LocalRotation,
    PunchScale,
    PunchPosition,
    GraphicAlpha,
    GraphicColor,
    GroupAlpha,
    Fill,
    Value,
    Delay
  };

  // How a step writes its value, worked out whenever the kind, axes or loops change.
  enum class Path : std::uint8_t {
    Move,     // a world or local move or a scale on every axis, not incremental
    Punch,    // a punch of scale or place
    General,  // every other kind: through Apply
  };

  // What a frame's step reads comes first, so a running tween costs one or two cache lines.
  struct Data {
    std::uint32_t generation = 1;
    bool alive = false;
    bool started = false;  // past its delay, start value read
    Kind kind = Kind::Value;
    Path path = Path::General;
    bool unscaled = false;
    std::uint8_t axes = 7;  // bit 0 x, 1 y, 2 z (moves on one axis)
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    ObjectId subject;  // what it writes to (Transform, Graphic, CanvasGroup)
    double startGame = 0.0;
    double startReal = 0.0;
    float delay = 0.0f;
    float duration = 0.0f;
    // Elapsed time at which it ends: duration * loops, -inf with no duration, +inf forever.
    double finishAfter = 0.0;
    float from[4]{};
    float to[4]{};
    int loops = 1;
    ObjectId target;  // GameObject that DOKill finds it by
    bool relative = false;
    bool fromSet = false;  // DOValue: start value given
    bool linked = false;
    int vibrato = 10;
    float elasticity = 1.0f;
    std::uint32_t prevOfTarget = kNoSlot;  // the target's other live tweens
    std::uint32_t nextOfTarget = kNoSlot;
    Action onComplete;
    Action1<float> setter;
  };
  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;
  // subject: what it writes to (may be null for values and delays); now: the engine's clock.
  Tween Create(Kind kind, const Object* subject, ObjectId target, const float* to, float duration,
               double gameNow, double realNow);
  Data* Get(Tween t);
  const Data* Get(Tween t) const;
  void Advance(double gameTime, double realTime);
  void Kill(Tween t, bool complete);
  int KillTarget(ObjectId target, bool complete);
  void SetTarget(Tween t, ObjectId target);
  // Works out the path and the end time again: call after changing kind, axes, duration or loops.
  static void Plan(Data& d);
  int activeCount() const { return active_; }
  void Clear();

 private:
  bool Apply(Data& d, float t, int loopIndex, bool finished);  // false: subject is gone
  bool ReadStart(Data& d);
  void Step(std::uint32_t index, double gameNow, double realNow);
  void Finish(std::uint32_t index, bool complete);
  void Release(std::uint32_t index);
  // Each target keeps its tweens linked, so killing them costs what that target has.
  void Link(std::uint32_t index);
  void Unlink(std::uint32_t index);

  // Slots never move: a setter may add tweens while one is applied.
  StableSlots<Data> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint64_t> live_;     // one bit a slot: a frame's walk skips the free ones
  std::vector<std::uint32_t> killing_;  // scratch: one target's tweens, in slot order
  int active_ = 0;
  int depth_ = 0;
};

}  // namespace engine
