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

  // How a step writes its value, worked out whenever the kind, axes or loops change: a move
  // on every axis, not incremental, has a path of its own for each place it writes.
  enum class Path : std::uint8_t {
    Position,       // the world position
    LocalPosition,  // the local position
    Scale,          // the local scale
    Punch,          // a punch of scale or place
    General,        // every other kind: through Apply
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
    bool relative = false;
    bool linked = false;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    ObjectId subject;    // what it writes to (Transform, Graphic, CanvasGroup)
    double start[2]{};   // the game clock and the real one when it was made: unscaled picks
    double delay = 0.0;  // a float's value, kept as the double a step takes off
    // Elapsed time at which it ends: duration * loops, -inf with no duration, +inf forever.
    double finishAfter = 0.0;
    float duration = 0.0f;
    float from[4]{};
    // The end value. From the start on, every kind but a punch keeps here what it adds to
    // from: to - from, worked out once, the difference each step would work out again.
    float to[4]{};
    int loops = 1;
    ObjectId target;  // GameObject that DOKill finds it by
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
  void Step(Data& d, std::uint32_t index, const double* clocks);
  void Finish(std::uint32_t index, bool complete);
  void Release(std::uint32_t index);
  // Each target keeps its tweens linked, so killing them costs what that target has.
  void Link(std::uint32_t index);
  void Unlink(std::uint32_t index);

  // A curve's value at a progress seen before: tweens made on the frame clock step through the
  // same progress over and over (every coin's flight), and a curve is a pure function of it.
  struct CurvePoint {
    std::uint64_t key = ~std::uint64_t{0};  // the curve and the progress's bits; none at first
    float value = 0.0f;
  };
  static constexpr std::size_t kCurvePoints = 256;
  float Curve(Ease ease, float t);

  // Slots never move: a setter may add tweens while one is applied.
  StableSlots<Data> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint64_t> live_;     // one bit a slot: a frame's walk skips the free ones
  std::vector<std::uint32_t> killing_;  // scratch: one target's tweens, in slot order
  int active_ = 0;
  int depth_ = 0;
  CurvePoint curvePoints_[kCurvePoints];
};

}  // namespace engine
